/*
 * Binds the page's services to the running program: modules, main window, file dialogs, message
 * box and shell. The functions look up their module or window when called, not when program()
 * builds them, so one that appears later is found and one that is gone is not kept. Where it is
 * missing, a query answers with 0, false, null or an empty text, and an action does nothing or,
 * for the chat, leaves a log line. The page therefore needs no tests for missing modules beyond
 * these answers.
 */
#include "meeting/files/ui/FileShareServices.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/CIMMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/Process.h"

#include <QFileDialog>

namespace {

// The help item on the upload shortcuts.
constexpr int kHelpUploadKeys = 22;

CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

} // namespace

FileShareServices FileShareServices::program()
{
    FileShareServices s;
    s.transfer = [] { return moduleAs<CFileTransfer>(MODULE_FILE_TRANSFER); };
    s.notices = [] { return moduleAs<FileTransNotify>(MODULE_FILE_TRANS_NOTIFY); };
    s.myTermId = [] {
        CMemberMgr* m = members();
        return m ? m->getMyTermID() : short(0);
    };
    s.myActor = [] {
        CMemberMgr* m = members();
        return m ? m->getMyActor() : static_cast<unsigned char>(0);
    };
    s.isHost = [] {
        CMemberMgr* m = members();
        // Without the member module the answer is no, so a right is never granted for lack of
        // information.
        return m && m->isHost();
    };
    s.isPresenter = [] {
        CMemberMgr* m = members();
        return m && m->isPresenter();
    };
    s.hasRight = [](int right) {
        CMemberMgr* m = members();
        return m && m->hasRight(right);
    };
    s.nicknameWithHistory = [](short termId) {
        CMemberMgr* m = members();
        return m ? m->getNicknameWithHistory(termId) : QString();
    };
    s.memberNickname = [](short termId) {
        CMemberMgr* m = members();
        MemberInfo* info = m ? m->getMemberInfo(termId) : nullptr;
        // The name is copied into a QString, so no pointer to the member record leaves this
        // function; an unknown terminal gives an empty name.
        return info ? QString::fromStdString(info->member.nickname) : QString();
    };
    s.isMemberVisible = [](short termId) {
        CMemberMgr* m = members();
        return m && m->isMemberVisible(termId, true);
    };
    s.watchMembers = [](QObject* receiver, std::function<void(short)> actorChanged,
                        std::function<void()> rightsChanged) {
        CMemberMgr* m = members();
        // Nothing is connected without the member module and no later attempt follows, so this has
        // to be called once the module exists.
        if (!m)
            return;
        // The receiver is the connection's context: its destruction ends the connection, so the
        // callbacks may use it without disconnecting first.
        QObject::connect(m, &CMemberMgr::s_actorTypeChanged, receiver,
                         [actorChanged](short termId, char, char) { actorChanged(termId); });
        QObject::connect(m, qOverload<>(&CMemberMgr::s_rightChanged), receiver,
                         [rightsChanged] { rightsChanged(); });
    };
    s.systemMessage = [](const QString& text, short termId) {
        // The cast keeps the 16 bits and drops the sign: terminal -1 is passed as 65535.
        if (fullMeetUi* ui = getFullMeetUi())
            ui->showSysMsg(text, static_cast<uint16_t>(termId));
    };
    s.chatLine = [](const QString& richText) {
        if (CIMMgr* chat = moduleAs<CIMMgr>(MODULE_IM)) {
            chat->addSysMsg2IM(richText);
            return;
        }
        // One flag for the whole run, shared by all copies of the services, so the log gets this
        // line once and not for each upload.
        static bool said = false;
        if (!std::exchange(said, true))
            zlog::FileTran.info("no chat module: uploads are not announced in the chat");
    };
    s.mainWidget = []() -> QWidget* {
        fullMeetUi* ui = getFullMeetUi();
        return ui ? ui->getMainWidget() : nullptr;
    };
    s.meetingWord = [] { return UIBusinessMgr::instance().meetingText(); };
    s.lastDir = [] {
        fullMeetUi* ui = getFullMeetUi();
        return ui ? ui->lastSaveDir() : QString();
    };
    s.setLastDir = [](const QString& dir) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->setLastSaveDir(dir);
    };
    s.downloadFolder = [] {
        fullMeetUi* ui = getFullMeetUi();
        return ui ? ui->getSavePath(4) : QString();
    };
    s.chooseOpenFiles = [](QWidget* parent, const QString& caption, const QString& dir) {
        // Empty when the user cancels, as is the path from the save dialog below.
        return QFileDialog::getOpenFileNames(parent, caption, dir);
    };
    s.chooseSaveFile = [](QWidget* parent, const QString& caption, const QString& proposed) {
        return QFileDialog::getSaveFileName(parent, caption, proposed);
    };
    s.messageBox = [](QWidget* parent, int icon, const QString& title, const QString& text, int buttons,
                      int defaultButton) {
        // Plain text, so a file name with "<" or "&" in the message is shown as it is and not read
        // as markup.
        return ZTMsgBox::showMessageBox(parent, icon, title, text, buttons, defaultButton, -1, Qt::PlainText);
    };
    // The result goes back unchanged, since the operation cell compares it with 32 to detect a
    // failure.
    s.openFile = [](const QString& path) { return openWithShell(path); };
    s.showInFolder = [](const QString& path) { return showFileInExplorer(path); };
    s.uploadHelp = [](QWidget* page, QWidget* anchor) {
        PopupInfoDat info(page, kHelpUploadKeys, true);
        info.setAnchor(anchor, true, QRect(-1, -1, -1, -1));
        PopupInfoControl::instance()->popInfo(info);
    };
    return s;
}
