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

// Asks `question` (Yes/No) before hanging up the telephone call of the member on termID
// and hangs it up on Yes. The box runs its own event loop, in which the member may leave
// or the table be rebuilt: nothing is sent when the terminal is gone by the answer or now
// belongs to another contact.
void confirmHangUp(QWidget* parent, const QString& title, const QString& question, short termID);

} // namespace memberui
