/*
 * Polls the audio module through a one-second timer that runs only between start() and stop() and
 * while the microphone is live. Each tick checks howling, noise and a suspected loudspeaker in
 * turn, and the first two open a box only if the selector says the user is speaking. The boxes do
 * not block, so ticks go on while they are open; the pointers to them prevent duplicates until
 * slot_DlgClosed clears them.
 */
#include "meeting/members/ui/VoiceProblemReport.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/members/ui/comboxModWidget.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTMsgBox.h"

namespace {

// The loudspeaker hint comes once per run, across logins.
int g_loudspeakerHints = 0;

QWidget* mainWidget()
{
    fullMeetUi* ui = getFullMeetUi();
    return ui ? ui->getMainWidget() : nullptr;
}

} // namespace

int VoiceProblemReport::loudspeakerHints()
{
    return g_loudspeakerHints;
}

VoiceProblemReport::VoiceProblemReport(QObject* parent) : QObject(parent)
{
    // The timer is a member and a child at once. Members are destroyed before QObject deletes its
    // children, and the timer then leaves the child list, so it is not deleted twice.
    m_timer.setParent(this);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &VoiceProblemReport::slot_Timeout2Check);
    // The module is looked up once, so it must exist by now for microphone changes to reach
    // followMicrophone.
    if (AudioMgr* audio = memberui::audio())
        connect(audio, &AudioMgr::s_micLiveChanged, this, &VoiceProblemReport::followMicrophone);
}

void VoiceProblemReport::start(comboxModWidget* selector)
{
    m_selector = selector;
    m_started = true;
    m_timer.stop();
    // Needed because the microphone may already be live, in which case no change signal would
    // start the timer. m_started has to be set before it.
    followMicrophone();
}

void VoiceProblemReport::stop()
{
    m_selector = nullptr;
    m_started = false;
    m_timer.stop();
}

void VoiceProblemReport::followMicrophone()
{
    AudioMgr* audio = memberui::audio();
    const bool live = m_started && audio && audio->isMicLive();
    // A running timer is left alone: start() would begin the second anew, and frequent signals
    // could keep delaying the check.
    if (live && !m_timer.isActive())
        m_timer.start();
    else if (!live)
        m_timer.stop();
}

void VoiceProblemReport::slot_Timeout2Check()
{
    // The voice engine answers through the audio module; without one nothing is heard.
    AudioMgr* audio = memberui::audio();
    if (!audio)
        return;
    // m_selector is a QPointer, so a destroyed selector reads as null and counts as not speaking.
    const bool speaking = m_selector && m_selector->speakState() == comboxModWidget::SPEAKING;
    if (audio->isVoiceHowling()) {
        if (speaking) {
            CMemberMgr* m = memberui::members();
            if (m)
                audio->closeMicEx(m->getMyTermID());
            showHowlingBox();
        }
        // Reported whether or not the user is speaking; only the microphone closing and the box
        // depend on that.
        audio->voiceHowling(true);
    }
    if (audio->isVoiceNoisy()) {
        if (speaking)
            showNoiseBox();
        audio->voiceNoise(true);
    }
    if (audio->isLoudspeakerSuspected() && g_loudspeakerHints < 1) {
        // Counted before showing, so the hint is used up even when there is no popup control to
        // display it.
        ++g_loudspeakerHints;
        showLoudspeakerHint();
    }
}

ZTMsgBox* VoiceProblemReport::makeBox(const QString& text)
{
    auto* box = new ZTMsgBox(mainWidget(), true);
    // The signal's first argument has to be the box itself, since slot_DlgClosed compares it with
    // the stored pointers. With this as context, the connection ends when the report is destroyed.
    connect(box, &ZTMsgBox::buttonClicked, this, [this](QWidget* b, QAbstractButton*) { slot_DlgClosed(b); });
    box->setText(tr("Tip"), text);
    box->setIcon(ZTMsgBox::Warning);
    box->setStandardButtons(ZTMsgBox::Ok);
    return box;
}

void VoiceProblemReport::showHowlingBox()
{
    // Howling that lasts would otherwise open another box on every tick. The QPointer also turns
    // null if the box is deleted without a click, so the check cannot stay stuck.
    if (m_howlingBox)
        return;
    zlog::Audio.key("show voice howling dlg!");
    m_howlingBox = makeBox(tr(
        "Detected your microphone emit a whistle which has been temporarily turn off. \n\n(Possible reasons: "
        "Beside your microphone there are other participants' speakers, notebook speakers, hands-free phone. "
        "It "
        "is recommended everyone to use a headset when there are more than one participant in the same "
        "room.)"));
    m_howlingBox->show();
}

void VoiceProblemReport::showNoiseBox()
{
    if (m_noiseBox || m_noiseSuppressed)
        return;
    zlog::Audio.key("show voice noise dlg!");
    m_noiseBox = makeBox(
        tr("Detected your microphone noise is large, it will seriously affect other participants. We "
           "recommend that "
           "you stay away from the noise source, and do not use sound-absorbing strong omnidirectional "
           "microphone(such as cameras supplied microphone), use sound-absorbing weak unidirectional "
           "microphone or "
           "noise canceling microphone(eg headset)."));
    m_noiseBox->setCheckBox(tr("No longer show in this %1").arg(UIBusinessMgr::instance().meetingText()),
                            false);
    m_noiseBox->show();
}

void VoiceProblemReport::showLoudspeakerHint()
{
    zlog::Audio.detail("show Loud Speaker!");
    if (PopupInfoControl* pop = PopupInfoControl::instance()) {
        PopupInfoDat dat(mainWidget(), 46, true);
        dat.setShowTime(5);
        pop->popInfo(dat);
    }
}

void VoiceProblemReport::showMicCrowdDlg()
{
    m_micCrowdBox =
        makeBox(tr("Too many microphone opening at the same time may cause ambient noise, it is commanded "
                   "that retain the necessary number of microphones. [best environment] headphones, plug "
                   "the network cable, less open Mic."));
    m_micCrowdBox->show();
}

void VoiceProblemReport::slot_DlgClosed(QWidget* box)
{
    // A null argument would equal an empty m_noiseBox, and the branch below would then call
    // isChecked() on null.
    if (!box)
        return;
    if (box == m_howlingBox) {
        m_howlingBox = nullptr;
    } else if (box == m_noiseBox) {
        // Read before the pointer is dropped; a ticked box makes showNoiseBox return at once from
        // then on.
        m_noiseSuppressed = m_noiseBox->isChecked();
        m_noiseBox = nullptr;
    } else if (box == m_micCrowdBox) {
        m_micCrowdBox = nullptr;
    }
}
