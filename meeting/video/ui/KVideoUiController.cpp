/*
 * Creates the video windows on first request and links the video module with the tiles that
 * display its pictures. Tiles register under their terminal id; the set of registered ids is sent
 * to the VideoMgr as the subscription, and arriving frames are handed back to the tiles with the
 * same terminal and camera. The window getters go through init(), which can do its work only once
 * a QApplication exists, so callers must expect null before that. It also lists open cameras and
 * sorts members for the other video windows.
 */
#include "meeting/video/ui/KVideoUiController.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/video/ui/KMainVideo.h"
#include "meeting/video/ui/KMainVideoSetDlg.h"
#include "meeting/video/ui/KVideoTabWidget.h"
#include "meeting/video/ui/KVideoThumbnail.h"
#include "meeting/video/ui/KVideoWall.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/kvideoui.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <set>

using namespace videoui;

namespace {
// Ids of actions looked up in ActionMgr. The first two share one slot, which tells them apart by
// the sender.
constexpr int kEnableVideoFeatureAction = 42;
constexpr int kDisableVideoFeatureAction = 43;
constexpr int kPrimaryVideoAction = 54;
} // namespace

KVideoUiController::KVideoUiController() = default;

KVideoUiController::~KVideoUiController()
{
    // Done before the windows are deleted, so current() no longer returns this object while they
    // go down. The test leaves alone another instance that has taken its place.
    if (KVideoUiControl::instance() == this)
        KVideoUiControl::setInstance(nullptr);
    // The windows go with the controller; their tiles unregister while they are deleted.
    delete m_tabWidget.data();
    delete m_mainVideo.data();
    delete m_thumbnail.data();
}

// Null when no control is set or when the one set is of another class.
KVideoUiController* KVideoUiController::current()
{
    return dynamic_cast<KVideoUiController*>(KVideoUiControl::instance());
}

// Runs its body once. Without a QApplication it returns before setting the flag, because widgets
// and pixmaps can't be made yet, and a later call tries again.
void KVideoUiController::init()
{
    if (m_initDone || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Set before anything is built: registerTile() and the getters call init() themselves, and a
    // nested call must return at once instead of making a second tab widget.
    m_initDone = true;
    m_asking = false;
    // Must be true before the first tile registers; otherwise scheduleSubscription() would never
    // start its timer.
    m_refreshArmed = true;
    m_defaultPixmap = std::make_unique<QPixmap>(":/Res/VideoBack.jpg");
    m_tabWidget = new KVideoTabWidget(nullptr);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_loginSuccess, this, &KVideoUiController::ss_loginSuccess,
                Qt::UniqueConnection);
    for (int id : {kEnableVideoFeatureAction, kDisableVideoFeatureAction})
        if (QAction* a = ActionMgr::instance().getAction(id))
            connect(a, &QAction::triggered, this, &KVideoUiController::on_ocv_video, Qt::UniqueConnection);
    if (QAction* a = ActionMgr::instance().getAction(kPrimaryVideoAction))
        connect(a, &QAction::triggered, this, &KVideoUiController::ss_mainVideoSet, Qt::UniqueConnection);
    if (VideoMgr* v = video()) {
        connect(v, &VideoMgr::s_refuseOpenVideo, this, &KVideoUiController::ss_refuseOpenVideo,
                Qt::UniqueConnection);
        connect(v, &VideoMgr::s_memberVideoData, this, &KVideoUiController::ss_memberVideoData,
                Qt::UniqueConnection);
    }
    if (CMemberMgr* m = members())
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &KVideoUiController::ss_actorTypeChanged,
                Qt::UniqueConnection);
    if (VideoMgr* v = video()) {
        connect(v, &VideoMgr::s_notifyOpenVideo, this, &KVideoUiController::ss_notifyOpenVideo,
                Qt::UniqueConnection);
        connect(v, &VideoMgr::s_notifyEnableVideo, this, &KVideoUiController::ss_notifyEnableVideo,
                Qt::UniqueConnection);
        connect(v, &VideoMgr::s_openDevRslt, this, &KVideoUiController::ss_openDevRslt);
    }
}

QWidget* KVideoUiController::videoTabWidget()
{
    return tabWidget();
}

KVideoTabWidget* KVideoUiController::tabWidget()
{
    init();
    return m_tabWidget;
}

KVideoWall* KVideoUiController::videoWall()
{
    // The tab widget is null while init() can't run, or during a nested call before it is stored.
    KVideoTabWidget* tabs = tabWidget();
    return tabs ? tabs->videoWall() : nullptr;
}

void KVideoUiController::setVideoTabFullScreen(bool full)
{
    if (KVideoTabWidget* tabs = tabWidget())
        tabs->setFullScreen(full);
}

QWidget* KVideoUiController::createVideoUI(int kind, QWidget* parent, short termId, signed char camId)
{
    init();
    auto* tile = new KVideoUI(kind, parent);
    tile->setTermCam(termId, camId);
    // A tile without a parent would appear as a window of its own, so showing it is left to the
    // caller.
    if (parent)
        tile->show();
    return tile;
}

KMainVideo* KVideoUiController::mainVideoArea()
{
    init();
    // Created on demand and kept. The second condition holds it back when init() had to give up
    // for lack of a QApplication.
    if (!m_mainVideo && m_initDone)
        m_mainVideo = new KMainVideo(nullptr);
    return m_mainVideo;
}

QWidget* KVideoUiController::mainVideo()
{
    return mainVideoArea();
}

QSize KVideoUiController::mainVideoSizeForWidth(int width)
{
    KMainVideo* area = mainVideoArea();
    // Without the area the base class calculates the size.
    return area ? area->sizeForWidth(width) : KVideoUiControl::mainVideoSizeForWidth(width);
}

QWidget* KVideoUiController::mainVideoFocusTile()
{
    KMainVideo* area = mainVideoArea();
    return area ? area->focusTile() : nullptr;
}

QWidget* KVideoUiController::mainVideoSecondTile()
{
    KMainVideo* area = mainVideoArea();
    return area ? area->secondTile() : nullptr;
}

QString KVideoUiController::mainVideoCaption()
{
    KMainVideo* area = mainVideoArea();
    // Terminal id 0 means the focus tile shows no member, so there is no caption.
    if (!area || area->focusTile()->termId() == 0)
        return QString();
    return area->focusTile()->displayName();
}

// Creates the main video area if needed. Qt drops both connections when the receiver is destroyed,
// so the callbacks may use it without disconnecting first.
void KVideoUiController::watchMainVideo(QObject* receiver, std::function<void()> showTypeChanged,
                                        std::function<void()> contextChanged)
{
    KMainVideo* area = mainVideoArea();
    if (!area)
        return;
    connect(area, &KMainVideo::s_MainShowTypeChanged, receiver, std::move(showTypeChanged));
    connect(area->focusTile(), &KVideoUI::s_videoContextChange, receiver, std::move(contextChanged));
}

KVideoThumbnail* KVideoUiController::thumbnailList()
{
    init();
    if (!m_thumbnail && m_initDone)
        m_thumbnail = new KVideoThumbnail(nullptr);
    return m_thumbnail;
}

QWidget* KVideoUiController::videoThumbnail()
{
    return thumbnailList();
}

void KVideoUiController::ss_mainVideoSet()
{
    KMainVideoSetDlg dlg(mainWidget());
    // Modal: the call returns when the user closes the dialog.
    dlg.exec();
}

bool KVideoUiController::isVideoPageCurrent()
{
    KVideoTabWidget* tabs = tabWidget();
    return tabs && tabs->isVideoTabCurrent();
}

void KVideoUiController::watchVideoPage(QObject* receiver, std::function<void(bool current)> changed)
{
    if (KVideoTabWidget* tabs = tabWidget())
        connect(tabs, &KVideoTabWidget::s_change2VideoTab, receiver, std::move(changed));
}

bool KVideoUiController::createDocFromTile(QWidget* tile)
{
    auto* videoTile = qobject_cast<KVideoUI*>(tile);
    // The cast also turns a null tile or another kind of widget into null. A tile that has no
    // picture yet is refused too.
    if (!videoTile || videoTile->image().isNull())
        return false;
    videoTile->OnCreateWbClicked();
    // True says that the tile was asked, not that a document came of it.
    return true;
}

bool KVideoUiController::savePictureOfTile(QWidget* tile)
{
    auto* videoTile = qobject_cast<KVideoUI*>(tile);
    if (!videoTile || videoTile->image().isNull())
        return false;
    videoTile->OnSaveAsClicked();
    return true;
}

void KVideoUiController::watchCreateDoc(QObject* receiver, std::function<void(const QString& path)> created)
{
    connect(this, &KVideoUiController::s_createDoc, receiver, std::move(created));
}

void KVideoUiController::requestCreateDoc(const QString& path)
{
    // No board takes the picture before the whiteboard is part of the run.
    if (receivers(SIGNAL(s_createDoc(QString))) == 0)
        zlog::Video.info("photo %s saved for a document board, but no board takes it",
                         path.toLocal8Bit().constData());
    emit s_createDoc(path);
}

// Files the tile under the terminal it shows at this moment. unregisterTile() looks under the
// terminal shown then, so a tile has to unregister before it changes to another one. Tiles with
// terminal id 0 aren't kept.
void KVideoUiController::registerTile(KVideoUI* tile)
{
    if (!tile || tile->termId() == 0)
        return;
    init();
    m_tiles[tile->termId()].append(tile);
    scheduleSubscription();
}

void KVideoUiController::unregisterTile(KVideoUI* tile)
{
    if (!tile || tile->termId() == 0)
        return;
    auto it = m_tiles.find(tile->termId());
    if (it != m_tiles.end()) {
        it->removeAll(tile);
        // An empty entry has to go, because ss_makeSubInfoAfterUIChange() subscribes every key
        // left in the map.
        if (it->isEmpty())
            m_tiles.erase(it);
    }
    scheduleSubscription();
}

// The changes within kSubscribeDelayMs go to the video module as one set.
void KVideoUiController::scheduleSubscription()
{
    // The first change starts the timer and clears the flag; changes during the wait add no second
    // timer, yet still count because the tiles are read when it fires.
    if (m_refreshArmed) {
        m_refreshArmed = false;
        QTimer::singleShot(kSubscribeDelayMs, this, &KVideoUiController::ss_makeSubInfoAfterUIChange);
    }
}

void KVideoUiController::ss_makeSubInfoAfterUIChange()
{
    // Armed again first, so a change from here on starts a new wait.
    m_refreshArmed = true;
    std::set<short> ids;
    // Sends the complete set, not the difference. Two tiles on terminal 5 give one entry, and with
    // no tiles left the set is empty.
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        ids.insert(it.key());
    if (VideoMgr* v = video())
        v->subscribeVideos(ids);
}

void KVideoUiController::ss_memberVideoData(short id, qint8 camID)
{
    VideoMgr* v = video();
    VideoFrameData frame;
    if (!v || !v->getMemberFrame(id, camID, frame))
        return;
    const QSize size(frame.width, frame.height);
    // A copy of the list: a tile may unregister while it paints.
    const QList<KVideoUI*> tiles = m_tiles.value(id);
    for (KVideoUI* tile : tiles)
        if (tile->camId() == camID)
            tile->showFrame(frame.data, size, frame.definition);
}

// Lists one key per usable camera of the members whose video is open. The output is cleared first,
// so it is empty when there is no member module.
void KVideoUiController::videoCameraKeys(QList<VideoCamKey>& out)
{
    out.clear();
    CMemberMgr* m = members();
    if (!m)
        return;
    std::vector<short> open;
    m->getMembersByVideoStatus(open, Conference::VS_OPENED, true);
    for (short t : open) {
        const int count = m->usableCameraCount(t);
        // Camera numbers start at 1: terminal 5 with two usable cameras gives (5, 1) and (5, 2),
        // and a count of 0 gives none.
        for (int c = 1; c <= count; ++c)
            out.append(VideoCamKey{t, static_cast<qint8>(c)});
    }
}

QStringList KVideoUiController::videoCameraKeyTexts()
{
    QList<VideoCamKey> keys;
    videoCameraKeys(keys);
    QStringList texts;
    for (const VideoCamKey& k : keys)
        texts << k.text();
    return texts;
}

QStringList KVideoUiController::videoCameraKeyTextsOf(short termId)
{
    QList<VideoCamKey> keys;
    videoCameraKeys(keys);
    QStringList texts;
    for (const VideoCamKey& k : keys)
        if (k.termId == termId)
            texts << k.text();
    return texts;
}

// Splits the computer members by whether their video is open. It appends without clearing, so the
// caller passes empty lists.
void KVideoUiController::splitMembersByVideo(QList<MemberInfo*>& open, QList<MemberInfo*>& others)
{
    CMemberMgr* m = members();
    if (!m)
        return;
    const short own = m->getMyTermID();
    MemberInfo* ownMember = nullptr;
    const MembersMap computers = m->getMembersByTermType(Conference::TERM_PC, true);
    for (auto it = computers.cbegin(); it != computers.cend(); ++it) {
        if (it.key() == own) {
            // The own member is held back and appended after the loop, which puts it last in its
            // group: own terminal 4 among 2, 4 and 6, all open, gives 2, 6, 4 if the map yields
            // them in ascending order.
            ownMember = it.value();
            continue;
        }
        (m->getVideoStatus(it.key()) == Conference::VS_OPENED ? open : others).append(it.value());
    }
    if (ownMember)
        (m->getVideoStatus(own) == Conference::VS_OPENED ? open : others).append(ownMember);
}

QList<QAction*> KVideoUiController::tileSwitchActions(KVideoUI* tile)
{
    if (!tile)
        return {};
    // A wall tile gets its actions from the wall, a thumbnail from the list; other kinds get none.
    if (tile->kind() == WallTile)
        if (KVideoWall* wall = videoWall())
            return wall->switchActions(tile);
    // Tests the member instead of calling thumbnailList(), so asking for actions doesn't create
    // the list.
    if (tile->kind() == ThumbnailTile && m_thumbnail)
        return m_thumbnail->switchActions(tile);
    return {};
}

// Switches the local video feature by which action fired; the checked state passed in is ignored.
void KVideoUiController::on_ocv_video(bool)
{
    VideoMgr* v = video();
    if (!v)
        return;
    QObject* from = sender();
    // The test for a sender matters: in a direct call it is null, and would equal the result of a
    // lookup that found no action, switching the feature off.
    if (from && from == ActionMgr::instance().getAction(kDisableVideoFeatureAction))
        v->enableLocalVideoFeature(false);
    else if (from && from == ActionMgr::instance().getAction(kEnableVideoFeatureAction))
        v->enableLocalVideoFeature(true);
}

void KVideoUiController::ss_notifyEnableVideo(short, bool, short) {}

void KVideoUiController::ss_actorTypeChanged(short, char, char)
{
    refreshPrimaryVideoAction();
}

void KVideoUiController::refreshPrimaryVideoAction()
{
    ActionMgr::instance().getAction(kPrimaryVideoAction);
}
