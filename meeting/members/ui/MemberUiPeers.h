// How the member widgets reach the member module: the registry's module 1 in a run, a
// table of the test's own making in tests.
#pragma once

class AudioMgr;
class CToolTip;
class QString;
class QWidget;
class CMemberMgr;

namespace memberui {

// The member module, or null while none exists.
CMemberMgr* members();
// Replaces the lookup (null restores the registry's module).
void setMembersForTest(CMemberMgr* members);
// The audio module, or null while none exists; likewise replaceable.
AudioMgr* audio();
void setAudioForTest(AudioMgr* audio);

// Shows a short warning at a widget with the tip's look made brief: 2.5 s, a small
// arrow. Nothing without an anchor.
void showShortTip(CToolTip& tip, QWidget* anchor, const QString& text);

} // namespace memberui
