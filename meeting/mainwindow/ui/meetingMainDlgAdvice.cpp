// Advice around the meeting: the machine check before the first login, the hints after
// it, the modules' warnings, the offer of full screen and the automatic end and exit.
#include "meeting/mainwindow/ui/meetingMainDlg.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/CNoticeMgr.h"
#include "meeting/core/modules/MemberPanelSource.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/NoticeBannerControl.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/mainwindow/ui/processDUI.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/widgets/AutoMeetConfirmDlgs.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <ice/Control/Notice.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <new>

namespace {

// Help ids that PopupInfoDat takes to pick the pop-up; 34 is used when audio devices are missing
// and 37 for the wifi advice.
constexpr int kHelpNoAudioDevice = 34;
constexpr int kHelpWifi = 37;
constexpr int kWifiAdviceMax = 3;
// The intervals are in milliseconds: ten minutes between two wifi pop-ups, ten seconds between
// checks.
constexpr int kWifiAdviceGapMs = 600000;
constexpr int kAdviceRetryMs = 10000;
constexpr int kWeakWifiWarningsMax = 2;
// Twenty minutes: a host whose last activity is more recent than this keeps the meeting from
// ending automatically.
constexpr qint64 kHostActiveMs = 1200000;
constexpr qint64 kFullScreenOfferIdleMs = 60000;
// 20 MiB (20 * 1024 * 1024), the size of each trial allocation before the login.
constexpr int kLowMemoryBlockBytes = 20971520;

// Run-wide: the sequences run once per run although every re-login calls them.
int g_afterLoginStep = 0;
// Counts the pop-ups shown, not the checks made, so checks on a good network use up none of the
// three.
int g_wifiAdviceCount = 0;
int g_weakWifiWarnings = 0;
bool g_weakWifiBoxOpen = false;
// A QPointer turns null by itself when the box is destroyed, which lets slot_diskFull warn again
// without any reset code.
QPointer<ZTMsgBox> g_diskFullBox;

QString meetingWord()
{
    return UIBusinessMgr::instance().meetingText();
}

} // namespace

// One failing value is enough: 1 processor with 8192 MiB is too weak, while 2 processors with
// exactly 800 MiB pass.
bool meetingMainDlg::isMachineTooWeak(int processorCount, uint64_t totalPhysicalMiB)
{
    return processorCount < 2 || totalPhysicalMiB < 800;
}

// Nothing found here stops the login: each check only informs or offers, and every path ends in
// slot_DoLogin.
void meetingMainDlg::checkMachineAndLogin()
{
    QList<CpuInfo> cpus;
    getCpuInfoList(cpus);
    MemInfo memory;
    getMemoryInfo(memory);
    if (isMachineTooWeak(cpus.size(), memory.physTotal))
        ZTMsgBox::warning(
            this, tr("warning"),
            tr("Your machine performance is too low, it will affect the normal use of video, audio, "
               "recording and other functions.\n(Minimum requirements: dual-core 1.6GHz cpu, 1GB RAM)"),
            ZTMsgBox::Ok);
    // Programs that would take the meeting's bandwidth are offered to be ended before the
    // login; with none running nothing shows.
    checkBandwidthPrograms(mainEnv().runningProcesses ? mainEnv().runningProcesses()
                                                      : QList<RunningProcess>());
    // Free memory is probed by allocating up to three times and stopping at the first failure. The
    // nothrow form matters, since plain new would throw instead of giving the null that is tested.
    // Each block is released at the end of its pass, so the probe leaves nothing allocated.
    bool lowMemory = false;
    for (int i = 0; i < 3 && !lowMemory; ++i) {
        std::unique_ptr<char[]> block(new (std::nothrow) char[kLowMemoryBlockBytes]);
        lowMemory = !block;
    }
    if (lowMemory)
        ZTMsgBox::critical(
            this, tr("warning"),
            tr("Your little remaining memory may cause the %1 does not work, we recommend exiting "
               "unnecessary procedures.")
                .arg(meetingWord()),
            ZTMsgBox::Ok);
    slot_DoLogin();
}

// Runs one step of the hint sequence per call and then schedules itself for the next. A step that
// showed something returns a delay, so that the hints don't pile up. For example, a temporary
// account tip waits 10 s, working audio devices add 0 ms, a muted speaker waits 6 s, and the last
// step starts the recurring pop-ups.
void meetingMainDlg::slot_popAfterLoginSuccess()
{
    int delayMs = 0;
    // The counter moves on before the step runs and is never reset, so a call after the last step
    // falls into the default case and does nothing.
    switch (g_afterLoginStep++) {
    case 0: {
        const bool tipped = tipTemporaryAccount();
        bool suggested = false;
        // The flag is kept in the settings file, so the suggestion to choose a device is not
        // repeated once it was made.
        if (getAppDataSaveFile()->getInt(AppData::meetingmicsugg, 0) == 0) {
            QStringList mics, speakers;
            if (mainEnv().audioDevices)
                mainEnv().audioDevices(mics, speakers);
            // Both tests mean two or more devices: only then is there something to choose between.
            if (mics.size() > 1 || speakers.size() >= 2) {
                systemSettingDlg::showDlg(this, 0, 1);
                getAppDataSaveFile()->setInt(AppData::meetingmicsugg, 1);
                suggested = true;
            }
        }
        delayMs = tipped || suggested ? 10000 : 0;
        break;
    }
    case 1:
        delayMs = checkAudioDevices() ? 10000 : 0;
        break;
    case 2:
        delayMs = checkSpeakerMuted() ? 6000 : 0;
        break;
    case 3:
        // The last step hands over to the timers and returns, which skips the scheduling below and
        // ends the sequence.
        PopupInfoControl::instance()->startAutoPop();
        connect(m_adviceTimer, &QTimer::timeout, this, &meetingMainDlg::slot_PopWifiNet,
                Qt::UniqueConnection);
        m_adviceTimer->start(kAdviceRetryMs);
        return;
    default:
        return;
    }
    // Even a delay of 0 goes through the event loop, so the next step starts after this call has
    // returned.
    QTimer::singleShot(delayMs, this, &meetingMainDlg::slot_popAfterLoginSuccess);
}

// With no hook, no muted speaker or no member panel there is no prompt, and the false result lets
// the sequence go on without a pause.
bool meetingMainDlg::checkSpeakerMuted()
{
    const QString speaker = mainEnv().mutedSpeaker ? mainEnv().mutedSpeaker() : QString();
    MemberPanelSource* panel = MemberPanelSource::instance();
    if (speaker.isEmpty() || !panel)
        return false;
    panel->showMutePrompt(speaker, this);
    return true;
}

// The box is opened with show(), not exec(), so the call returns at once and the caller spaces the
// next hint by its delay.
bool meetingMainDlg::tipTemporaryAccount()
{
    if (!mainEnv().isMemberTypeChanged || !mainEnv().isMemberTypeChanged())
        return false;
    const QString nick =
        mainEnv().nickname && mainEnv().myTermId ? mainEnv().nickname(mainEnv().myTermId()) : QString();
    auto* box = new ZTMsgBox(this, true);
    box->setIcon(ZTMsgBox::Information);
    box->setText(tr("Tip"),
                 tr("Your account has been used, and now you are using a temporary account, nickname is: %1")
                     .arg(nick));
    box->setStandardButtons(ZTMsgBox::Ok);
    box->show();
    return true;
}

// Returns false only when at least one microphone and one speaker are listed. A missing
// audioDevices hook leaves both lists empty and so counts as having no device at all.
bool meetingMainDlg::checkAudioDevices()
{
    QStringList mics, speakers;
    if (mainEnv().audioDevices)
        mainEnv().audioDevices(mics, speakers);
    QString text;
    if (mics.isEmpty() && speakers.isEmpty())
        text = tr("There is no microphone or headset available in your system!");
    else if (!mics.isEmpty() && speakers.isEmpty())
        text = tr("There is no headset available in your system!");
    else if (!mics.isEmpty())
        return false;
    PopupInfoDat info(this, kHelpNoAudioDevice, true);
    info.setText(text);
    PopupInfoControl::instance()->popInfo(info);
    return true;
}

// Sets its own pace by restarting m_adviceTimer: ten minutes after a pop-up, ten seconds when the
// state is above 6. Off wifi neither branch touches the timer, so its current interval stays.
void meetingMainDlg::slot_PopWifiNet()
{
    const bool wifi = mainEnv().isWifi && mainEnv().isWifi();
    // Without the hook 10 stands in, which is above the limit of 6, so no advice is given on an
    // unknown state.
    const int netState = mainEnv().netState ? mainEnv().netState() : 10;
    if (g_wifiAdviceCount < kWifiAdviceMax && wifi && netState <= 6) {
        ++g_wifiAdviceCount;
        PopupInfoDat info(this, kHelpWifi, true);
        PopupInfoControl::instance()->popInfo(info);
        m_adviceTimer->start(kWifiAdviceGapMs);
    } else if (g_wifiAdviceCount < kWifiAdviceMax && wifi) {
        m_adviceTimer->start(kAdviceRetryMs);
    }
    // The third pop-up has just restarted the timer above, so it must be stopped after that and
    // not before.
    if (g_wifiAdviceCount >= kWifiAdviceMax)
        m_adviceTimer->stop();
}

// Warns at most twice per run. The open flag is raised before the box and lowered after it, so a
// signal that arrives in between is dropped and does not use up a warning.
void meetingMainDlg::ss_locWiFiDetectBad()
{
    if (g_weakWifiWarnings >= kWeakWifiWarningsMax || g_weakWifiBoxOpen)
        return;
    ++g_weakWifiWarnings;
    g_weakWifiBoxOpen = true;
    ZTMsgBox::information(
        this, tr("Tip"),
        tr("Your wifi network signal is weak or signal interference causes the network very bad, "
           "please use the network cable!"),
        ZTMsgBox::Ok);
    g_weakWifiBoxOpen = false;
}

// One box at a time, whatever the drive: while it exists, a report for another drive is dropped
// too.
void meetingMainDlg::slot_diskFull(QString driveName)
{
    if (g_diskFullBox)
        return;
    auto* box = new ZTMsgBox(this, true);
    box->setIcon(ZTMsgBox::Warning);
    box->setText(tr("Tip"),
                 tr("Your %1 lack of space, has affected the %2 program file operations, please come as "
                    "soon as possible to free up some space!")
                     .arg(driveName, meetingWord()));
    box->setStandardButtons(ZTMsgBox::Ok);
    box->setDefaultButton(ZTMsgBox::Ok, -1);
    g_diskFullBox = box;
    box->show();
}

// A member who is not known, for instance one who has already left, gets no message. Without the
// nickname hook the message appears with an empty name.
void meetingMainDlg::ss_openMicErr(short id, QString errReason)
{
    if (!mainEnv().memberExists || !mainEnv().memberExists(id))
        return;
    const QString nick = mainEnv().nickname ? mainEnv().nickname(id) : QString();
    showSysMsg(tr("For %1 open microphone failed! (%2)").arg(nick, errReason), 0);
}

// The banner on show is closed first, even if the new notice then turns out to be empty or already
// seen. With a saved index of 3, a closable notice 3 stops here, while one that can't be closed,
// or a notice 4, is shown.
void meetingMainDlg::ss_noticeReceived()
{
    NoticeBannerControl* banners = NoticeBannerControl::instance();
    if (banners) {
        if (QWidget* banner = banners->currentNotify())
            banners->closeNotify(banner);
    }
    auto* notices = moduleAs<CNoticeMgr>(MODULE_NOTICE);
    if (!notices)
        return;
    const Conference::NoticeInfo& notice = notices->getNoticeInfo();
    CAppDataSaveFile* settings = getAppDataSaveFile();
    const int shownIndex = settings->getInt(AppData::noticeIndex, 0);
    // A closable notice the member has seen in this meeting stays dismissed, also when a
    // re-login delivers it again.
    if (shownIndex == notice.index && notice.bAllowClose) {
        zlog::Main.info("notice received index: %d again.", notice.index);
        return;
    }
    zlog::Main.info("notice received (%d)%s.", shownIndex, notice.content.c_str());
    // Leaves before the index is saved, so an empty notice does not replace the last one shown.
    if (notice.content.empty())
        return;
    if (banners) {
        QWidget* banner = banners->createNotify(isMinimized() ? nullptr : this);
        banners->setNoticeInfo(banner, notice);
        banner->show();
    } else {
        // Only the banner is skipped here: the index is still saved and the text still goes to the
        // system messages. The static flag limits the log line to one per run.
        static bool logged = false;
        if (!logged)
            zlog::Main.info("notice banner unavailable");
        logged = true;
    }
    settings->setInt(AppData::noticeIndex, notice.index);
    // Another member's text: the system messages show it as plain text.
    showSysMsg(tr("Public tips:%1").arg(QString::fromStdString(notice.content)), 0);
}

// The saved notice index is kept, so a closable notice that is delivered again after its
// withdrawal still counts as seen.
void meetingMainDlg::ss_noticeStoped()
{
    zlog::Main.info("notice withdrawn.");
    NoticeBannerControl* banners = NoticeBannerControl::instance();
    if (!banners)
        return;
    if (QWidget* banner = banners->currentNotify())
        banners->closeNotify(banner);
}

// Offers full screen only to a plain attendee whose active window is this one, so an open dialog
// holds the offer back. The last input must be more than 60000 ms ago; exactly 60000 is not
// enough.
void meetingMainDlg::slot_setFullScreen()
{
    if (!mainEnv().loginState || mainEnv().loginState() != 2)
        return;
    if (QApplication::activeWindow() != this || !isPlainAttendee())
        return;
    auto* app = qobject_cast<QMeetingApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const qint64 sinceInput = static_cast<qint64>(QMeetingApplication::tickCount() - app->lastInputTick());
    if (sinceInput <= kFullScreenOfferIdleMs)
        return;
    if (isFullScreen())
        return;
    // Once the choice is remembered, autoFullScreen decides alone: a remembered refusal makes
    // later calls do nothing, and a remembered consent switches without asking. Otherwise each
    // answer counts once.
    if (askFullScreen)
        autoFullScreen = askAutoFullScreen();
    if (autoFullScreen)
        if (QAction* full = ActionMgr::instance().getAction(ACT_FULL_SCREEN))
            full->trigger();
}

bool meetingMainDlg::askAutoFullScreen()
{
    ZTMsgBox box(this);
    box.setIcon(ZTMsgBox::Question);
    box.setText(OemInfo::instance().productName(),
                tr("You 60 seconds without operation, the application will auto full screen."));
    box.setStandardButtons(ZTMsgBox::Ok | ZTMsgBox::Cancel);
    if (QAbstractButton* ok = box.button(ZTMsgBox::Ok))
        ok->setText(tr("full screen"));
    if (QAbstractButton* cancel = box.button(ZTMsgBox::Cancel))
        cancel->setText(tr("don't full screen"));
    box.setCheckBox(tr("Remember choice in this meeting"), true);
    box.setDefaultButton(ZTMsgBox::Ok, 10);
    box.setCentredOnScreen(true);
    box.exec();
    // Read after exec() while the box still exists. The choice is remembered for a refusal as well
    // as for a consent.
    askFullScreen = !box.isChecked();
    // A box closed without any button counts as a refusal.
    return box.clickedButton() && box.standardButton(box.clickedButton()) == ZTMsgBox::Ok;
}

// A host active five minutes ago (300000 ms) cancels the automatic end silently; one idle for 25
// minutes gets the countdown, as does everyone who is not the host.
void meetingMainDlg::ss_confirmAutoEnd(int nSecond)
{
    auto* app = qobject_cast<QMeetingApplication*>(QCoreApplication::instance());
    // Without the application object the idle time is set to the limit itself, which fails the
    // test below and leads to the countdown.
    const qint64 sinceActivity =
        app ? static_cast<qint64>(QMeetingApplication::tickCount() - app->lastActivityTick()) : kHostActiveMs;
    if (mainEnv().isHost && mainEnv().isHost() && sinceActivity < kHostActiveMs) {
        if (mainEnv().cancelAutoEnd)
            mainEnv().cancelAutoEnd();
        return;
    }
    AutoStopMeetConfirmDlg::showCountdown(nSecond);
}

// The form without a time counts down three minutes.
void meetingMainDlg::ss_confirmAutoEnd()
{
    ss_confirmAutoEnd(180);
}

// Unlike ss_confirmAutoEnd, this looks at neither role nor activity.
void meetingMainDlg::slot_systemAutoExit()
{
    AutoExitMeetConfirmDlg::showDialog();
}
