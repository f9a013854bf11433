// Every way out of the meeting: the exit dialog, saving the meeting's files and the
// end of the run.
#include "meeting/mainwindow/ui/meetingMainDlg.h"

#include "external/logging/ztlog.h"
#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ChatPageSource.h"
#include "meeting/core/modules/KBoardUiControl.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/QuestionPageSource.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/mainwindow/ui/ChatAnswerUi.h"
#include "meeting/mainwindow/ui/ExitDlg.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/mainwindow/ui/settings/saveFileDlg.h"
#include "meeting/widgets/AutoMeetConfirmDlgs.h"
#include "platform/Process.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>

namespace {
// Until the portal page is opened this often it is offered again at the end of a run.
constexpr int kExitPageOffers = 10;
} // namespace

void meetingMainDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_stopping)
        return;
    // The close button and the "Leave" action leave as the other ways out do.
    leaveMeeting();
}

void meetingMainDlg::slot_StopMeet()
{
    exitMeeting(1);
}

void meetingMainDlg::ss_meetStoped()
{
    exitMeeting(2);
}

void meetingMainDlg::ss_beenKickout(short, std::string reason)
{
    if (reason == "extrude")
        exitMeeting(4);
    else if (reason == "seat")
        exitMeeting(5);
    else
        exitMeeting(3);
}

void meetingMainDlg::ss_loginOnOtherPC()
{
    exitMeeting(4);
}

void meetingMainDlg::exitMeeting(int type)
{
    zlog::Main.detail("exitMeeting(%d)", type);
    closeCountdowns();
    if (!m_loggedInOnce) {
        stopApp(false);
        return;
    }
    runExitDlg(type, QString());
}

void meetingMainDlg::runExitDlg(int type, const QString& message)
{
    DlgInfo info;
    ExitDlg::getDlgInfo(type, info);
    if (!message.isEmpty())
        info.message = message;
    ExitDlg dialog(info, this);
    dialog.exec();
}

void meetingMainDlg::stopApp(bool bDosave)
{
    zlog::Main.detail("app start stopping (bDosave:%d)!", bDosave ? 1 : 0);
    m_stopping = true;
    if (bDosave) {
        zlog::Main.detail("app start save...");
        saveMeetingFiles(this);
        zlog::Main.detail("app finished save");
    }
    emit s_AppStart2Quit();
    offerExitWebPage();
    MeetingApp::exitProcessAfter(10000);
    accept();
    // Not a quit request: Qt drops it while any top-level window refuses to close (the
    // main window ignores every close, a pop-up may be showing), and the run would only
    // end through its exit watchdog. The decision to end is taken.
    MeetingApp::endEventLoop();
}

void meetingMainDlg::saveMeetingFiles(QWidget* parent)
{
    setSaveCanceled(false);
    // The boards' steps drive this dialog; chat and questions are saved in one step.
    KBoardUiControl* boards = KBoardUiControl::instance();
    const int steps = boards ? boards->saveStepCount() : 0;
    auto* progress = new QProgressDialog(tr("Saving docs..."), tr("Cancel"), 0, steps + 1, parent,
                                         Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::CustomizeWindowHint);
    m_saveProgress = progress;
    progress->setWindowModality(Qt::WindowModal);
    progress->setValue(0);
    progress->show();
    const QString docs = getSavePath(2);
    if (isSaveCanceled())
        return;
    if (boards && steps > 0) {
        const QMetaObject::Connection forward = connect(boards, &KBoardUiControl::saveProgressForward, this,
                                                        &meetingMainDlg::onSaveProgressForward);
        boards->saveAllBoards(docs);
        disconnect(forward);
        if (isSaveCanceled())
            return;
    }
    saveChatLog();
    // The questions go with the files of members who answer them.
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    QuestionPageSource* questions = QuestionPageSource::instance();
    if (questions && members && !members->isNormalActor() && !questions->exportToFolder(getSavePath(5)))
        zlog::Main.warning("save questions failed");
    delete m_saveProgress.data();
}

void meetingMainDlg::saveChatLog()
{
    constexpr int kChatItem = 2;
    RightBar* bar = RightBar::instance();
    RightBarItem* item = bar ? bar->getItem(kChatItem) : nullptr;
    auto* panel = item ? qobject_cast<ChatAnswerUi*>(item->contentWidget()) : nullptr;
    if (!panel) {
        ztLogAssert(0, "Assert", "meetingMainDlg", __LINE__);
        return;
    }
    ChatPageSource* source = ChatPageSource::instance();
    if (source && panel->getIMUI() && !source->saveChatLog(panel->getIMUI(), getSavePath(1)))
        zlog::Main.warning("save chat log failed");
}

void meetingMainDlg::onSaveProgressForward()
{
    if (!m_saveProgress)
        return;
    m_saveProgress->setValue(m_saveProgress->value() + 1);
    if (m_saveProgress->wasCanceled()) {
        delete m_saveProgress.data();
        setSaveCanceled(true);
    }
}

void meetingMainDlg::onSaveMeetDocs()
{
    saveFileDlg::showDlg(this);
}

void meetingMainDlg::offerExitWebPage()
{
    if (!OemInfo::instance().isOEM(0))
        return;
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    MemberInfo* own = members ? members->getMemberInfo(members->getMyTermID()) : nullptr;
    if (!own)
        return;
    CAppDataSaveFile* settings = getAppDataSaveFile();
    const int shown = settings->getInt(AppData::meetingpopwebcount, 0);
    if (shown >= kExitPageOffers)
        return;
    if (own->member.contactId.type == 1) {
        settings->setInt(AppData::meetingpopwebcount, kExitPageOffers);
        return;
    }
    openUrlInBrowser(OemInfo::instance().getUrl(17));
    settings->setInt(AppData::meetingpopwebcount, shown + 1);
}
