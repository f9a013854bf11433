// How the member widgets reach the member module: the registry's module 1 in a run, a
// table of the test's own making in tests.
#pragma once

class AudioMgr;
class CMemberMgr;

namespace memberui {

// The member module, or null while none exists.
CMemberMgr* members();
// Replaces the lookup (null restores the registry's module).
void setMembersForTest(CMemberMgr* members);
// The audio module, or null while none exists; likewise replaceable.
AudioMgr* audio();
void setAudioForTest(AudioMgr* audio);

} // namespace memberui
