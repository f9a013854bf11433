#include "meeting/media/ui/MediaUiServices.h"

#include "external/hushwell/VoiceEng.h"
#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/MediaMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QStyleHints>

namespace {

// The media panel's item of the floating tool bar.
constexpr int kFloatItem = 5;

QWidget* mainWidget()
{
    fullMeetUi* ui = getFullMeetUi();
    return ui ? ui->getMainWidget() : nullptr;
}

CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

} // namespace

MediaUiServices MediaUiServices::program()
{
    MediaUiServices s;
    s.media = [] { return moduleAs<MediaMgr>(MODULE_MEDIA); };
    s.myTermId = [] {
        CMemberMgr* m = members();
        return m ? m->getMyTermID() : short(0);
    };
    s.isPresenter = [] {
        CMemberMgr* m = members();
        return m && m->isPresenter();
    };
    s.nickname = [](short termId) {
        CMemberMgr* m = members();
        return m ? m->getNickname(termId) : QString();
    };
    s.presenterWord = [] { return UIBusinessMgr::instance().presenterText(); };
    s.systemMessage = [](const QString& text) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->showSysMsg(text, 0);
    };
    s.chooseFile = [](const QString& caption, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(mainWidget(), caption, dir, filter);
    };
    s.chooseFiles = [](const QString& caption, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileNames(mainWidget(), caption, dir, filter);
    };
    s.lastDir = [] {
        fullMeetUi* ui = getFullMeetUi();
        return ui ? ui->lastSaveDir() : QString();
    };
    s.setLastDir = [](const QString& dir) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->setLastSaveDir(dir);
    };
    s.failureBox = [](const QString& title, const QString& text, bool offerStop, int countdownSeconds) {
        ZTMsgBox box(nullptr);
        box.setIcon(ZTMsgBox::Critical);
        box.addButton(ZTMsgBox::Ok);
        if (offerStop) {
            box.addButton(ZTMsgBox::Cancel);
            if (QAbstractButton* stop = box.button(ZTMsgBox::Cancel))
                stop->setText(QCoreApplication::translate("MediaShareUI", "Stop playing"));
        }
        box.setText(title, text);
        box.setDefaultButton(ZTMsgBox::Ok, countdownSeconds);
        return box.exec();
    };
    s.setMediaVolume = [](int volume) {
        if (CVoiceEng* engine = GetVoiceEng())
            engine->setMediaVolume(volume);
    };
    s.triggerAction = [](int id) {
        if (ActionSource* actions = ActionSource::current())
            if (QAction* action = actions->getAction(id))
                action->trigger();
    };
    s.showInFileManager = [](const QString& path) { showFileInExplorer(path); };
    s.listFile = [] { return getExeDir() + QStringLiteral("MediaList.ini"); };
    s.doubleClickMs = [] { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); };
    s.action = [](int id) -> QAction* {
        ActionSource* actions = ActionSource::current();
        return actions ? actions->getAction(id) : nullptr;
    };
    s.watchRoles = [](QObject* receiver, std::function<void(short termId)> changed) {
        if (CMemberMgr* m = members())
            QObject::connect(m, &CMemberMgr::s_actorTypeChanged, receiver,
                             [changed](short termId, char, char) { changed(termId); });
    };
    s.addFloatItem = [] { KFloatBar::instance()->addItem(kFloatItem, nullptr, true); };
    s.setFloatItemVisible = [](bool visible) { KFloatBar::instance()->setItemVisible(kFloatItem, visible); };
    return s;
}
