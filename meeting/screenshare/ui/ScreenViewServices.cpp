#include "meeting/screenshare/ui/ScreenViewServices.h"

#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QToolButton>
#include <QWidget>

ScreenViewServices ScreenViewServices::runDefaults()
{
    ScreenViewServices s;
    s.share = [] { return moduleAs<VScreenShare>(MODULE_SCREEN_SHARE); };
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    s.sync = [] { return moduleAs<SyncMgr>(MODULE_SYNC); };
    s.showSysMsg = [](const QString& text) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->showSysMsg(text, 0);
    };
    s.messageBox = [](Box kind, const QString& title, const QString& text) {
        fullMeetUi* ui = getFullMeetUi();
        QWidget* parent = ui ? ui->getMainWidget() : nullptr;
        if (kind == Box::Critical)
            ZTMsgBox::critical(parent, title, text, ZTMsgBox::Ok, 0, -1);
        else
            ZTMsgBox::information(parent, title, text, ZTMsgBox::Ok, 0, -1);
    };
    s.triggerAction = [](int id) {
        if (ActionSource* actions = ActionSource::current())
            if (QAction* action = actions->getAction(id))
                action->trigger();
    };
    s.followsPresenter = [] {
        fullMeetUi* ui = getFullMeetUi();
        return ui && ui->isSyncWithDemo();
    };
    s.popHelp = [](int kind, QWidget* owner, QWidget* anchor, const QRect& anchorRect, int seconds) {
        PopupInfoDat dat(owner, kind, true);
        if (anchor)
            dat.setAnchor(anchor, false, anchorRect);
        if (seconds > 0)
            dat.setShowTime(seconds);
        PopupInfoControl::instance()->popInfo(dat);
    };
    s.helpActedOn = [](int kind) { PopupInfoControl::instance()->userOperated(kind); };
    s.followTip = [](const QString& text) {
        fullMeetUi* ui = getFullMeetUi();
        QWidget* main = ui ? ui->getMainWidget() : nullptr;
        auto* follow = main ? main->findChild<QToolButton*>("SyncWithDemoBtn") : nullptr;
        if (!follow || !follow->isVisible())
            return;
        ToolTipParam look;
        look.showTime = 6000;
        CToolTip::showTipNear(main, follow, text, look);
    };
    s.movePointer = [](const QPoint& global) { QCursor::setPos(global); };
    s.mainWidget = [] {
        fullMeetUi* ui = getFullMeetUi();
        return ui ? ui->getMainWidget() : nullptr;
    };
    s.bridgeTerminal = [] {
        CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
        return login && (login->isPdType2() || login->isPdType3());
    };
    s.askYesNo = [](const QString& title, const QString& text) {
        fullMeetUi* ui = getFullMeetUi();
        return ZTMsgBox::question(ui ? ui->getMainWidget() : nullptr, title, text,
                                  ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes, -1) == ZTMsgBox::Yes;
    };
    s.askChoice = [](const QString& title, const QString& text, const QString& yesText,
                     const QString& noText) {
        fullMeetUi* ui = getFullMeetUi();
        ZTMsgBox box(ui ? ui->getMainWidget() : nullptr, false);
        box.setIcon(ZTMsgBox::Information);
        box.setStandardButtons(ZTMsgBox::Yes | ZTMsgBox::No);
        box.setText(title, text);
        box.button(ZTMsgBox::Yes)->setText(yesText);
        box.button(ZTMsgBox::No)->setText(noText);
        return box.exec() == ZTMsgBox::Yes;
    };
    s.actionText = [](int id) {
        ActionSource* actions = ActionSource::current();
        QAction* action = actions ? actions->getAction(id) : nullptr;
        return action ? action->text() : QString();
    };
    s.tip = [](QWidget* anchor, const QString& text, int seconds) {
        PopupInfoControl::instance()->showTip(anchor, anchor, text, seconds);
    };
    s.ownVideoOpen = [] {
        CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        return members && members->getVideoStatus(members->getMyTermID()) == Conference::VS_OPENED;
    };
    s.setOwnVideo = [](bool on) {
        if (VideoMgr* video = moduleAs<VideoMgr>(MODULE_VIDEO)) {
            if (on)
                video->openLocalVideo();
            else
                video->closeLocalVideo();
        }
    };
    s.loggedIn = [] {
        CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
        return login && login->getLoginState() == 2;
    };
    s.imageMode = [] { return getAppDataSaveFile()->getInt(AppData::ScreenEncType, 0); };
    s.storeImageMode = [](int mode) { getAppDataSaveFile()->setInt(AppData::ScreenEncType, mode); };
    s.openMic = [](short termId) {
        if (AudioMgr* audio = moduleAs<AudioMgr>(MODULE_AUDIO))
            audio->openMic(termId);
    };
    return s;
}

short ScreenViewServices::myTermId() const
{
    CMemberMgr* m = memberModule();
    return m ? m->getMyTermID() : 0;
}

QString ScreenViewServices::nickname(short termId) const
{
    CMemberMgr* m = memberModule();
    return m ? m->getNickname(termId) : QString::number(termId);
}

bool ScreenViewServices::isPresenter() const
{
    CMemberMgr* m = memberModule();
    return m && m->isPresenter();
}
