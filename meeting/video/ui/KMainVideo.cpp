/*
 * Arranges a focus tile and a second tile, and decides whose camera each shows. Signals from the
 * login, member and video modules change the members in the tiles, while setShowMode and resizing
 * lead to relayout(), which places them. Business type 1 starts tiled with a second tile that can
 * show any member; otherwise the second tile is tied to the own camera and lies as a small picture
 * over the focus tile. Terminal id 0 means a tile has no member.
 */
#include "meeting/video/ui/KMainVideo.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SecondTimers.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/kvideoui.h"
#include "meeting/video/ui/videoUiBar.h"

#include <QAction>

using namespace videoui;

namespace {
constexpr double kSixteenByNine = 1.7777777777777777;
constexpr int kPipMargin = 2;

// Gives 0 when there is no video module.
short focusWindowTerm()
{
    WINDOW_MODE mode = Conference::WM_SPEC;
    short termId = 0;
    if (VideoMgr* v = video())
        v->getFocusWindow(mode, termId);
    return termId;
}
} // namespace

KMainVideo::KMainVideo(QWidget* parent) : QWidget(parent)
{
    setObjectName("MainVideo");
    m_showTimer.setInterval(kShowCheckMs);
    // Differs from the real modes, so the setShowMode call at the end is not taken for a repeat
    // and does the first layout.
    m_showMode = Constructing;
    const bool classes = UIBusinessMgr::instance().businessType() == 1;
    m_focusTile = new KVideoUI(KVideoUiControl::MainFocusTile, this);
    m_focusTile->setObjectName("MainVideoFocusTile");
    m_secondTile =
        new KVideoUI(classes ? KVideoUiControl::MainSecondTile : KVideoUiControl::OwnMainTile, this);
    m_secondTile->setObjectName("MainVideoSecondTile");
    connect(&m_showTimer, &QTimer::timeout, this, &KMainVideo::udpateLocalVideoShowState);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_loginSuccess, this, &KMainVideo::ss_loginSuccess);
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_memberVisibleChanged, this, &KMainVideo::ss_memberVisibleChanged);
        connect(m, &CMemberMgr::s_videoStatus, this, &KMainVideo::ss_videoStatus);
    }
    if (VideoMgr* v = video())
        connect(v, &VideoMgr::s_focusWindowChanged, this, &KMainVideo::ss_focusWindowChanged);
    connect(m_secondTile, &KVideoUI::s_switchVideo, this, &KMainVideo::ss_switchSecondVideo);
    // Comes last because the layout uses both tiles.
    setShowMode(classes ? Tiled : PictureInPicture);
}

QSize KMainVideo::sizeForWidth(int w) const
{
    // Rounded to the nearest pixel: a width of 300 gives 168.75 and so 169, or 338 when two tiles
    // are stacked.
    const int h = static_cast<int>(w / kSixteenByNine + 0.5);
    switch (m_showMode) {
    case FocusOnly:
    case PictureInPicture:
        return QSize(w, h);
    case Tiled:
        return QSize(w, 2 * h);
    default:
        return QSize(w, 0);
    }
}

void KMainVideo::setShowMode(int mode)
{
    if (mode == m_showMode)
        return;
    const int old = m_showMode;
    // Set before the resize, since the resize event lays out by the new mode. Going to Tiled
    // doubles the height, 320x180 becoming 320x360, and leaving it halves it again, so the focus
    // tile keeps its size. Between the other modes the size stays and no resize event would come,
    // hence the direct relayout.
    m_showMode = mode;
    if (mode == Tiled)
        resize(width(), 2 * height());
    else if (old == Tiled)
        resize(width(), height() / 2);
    else
        relayout();
    emit s_MainShowTypeChanged();
}

void KMainVideo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void KMainVideo::relayout()
{
    // Stopped for each layout and started again only for the small picture, the one mode that
    // needs the check.
    m_showTimer.stop();
    const int w = width();
    const int h = height();
    switch (m_showMode) {
    case FocusOnly:
        m_focusTile->setGeometry(0, 0, w, h);
        m_secondTile->hide();
        break;
    case PictureInPicture: {
        m_focusTile->setGeometry(0, 0, w, h);
        // As a child of the focus tile the small picture moves with it and is placed in its
        // coordinates. setParent hides a widget, so show() must follow.
        if (m_secondTile->parentWidget() != m_focusTile)
            m_secondTile->setParent(m_focusTile);
        // In a 320x180 area the picture is 128x72 and stands at 190,106, two pixels from the right
        // and bottom edges.
        const int sw = static_cast<int>(w / 2.5);
        const int sh = static_cast<int>(h / 2.5);
        m_secondTile->setGeometry(w - sw - kPipMargin, h - sh - kPipMargin, sw, sh);
        m_secondTile->show();
        m_secondTile->raise();
        // Hides the picture again at once if it has nothing to show, without waiting for the first
        // tick.
        udpateLocalVideoShowState();
        // On the second boundary with the other one-second checks: started at any moment, a
        // plain timer wakes the idle program once more each second.
        startOnSeconds(m_showTimer, kShowCheckMs);
        break;
    }
    case Tiled:
        m_focusTile->setGeometry(0, 0, w, h / 2);
        if (m_secondTile->parentWidget() != this)
            m_secondTile->setParent(this);
        m_secondTile->setGeometry(0, h / 2, w, h / 2);
        m_secondTile->show();
        break;
    default:
        break;
    }
}

// The small picture is shown only while its member exists, is not already in the focus tile and
// has the camera open.
void KMainVideo::udpateLocalVideoShowState()
{
    if (m_showMode != PictureInPicture)
        return;
    const short t = m_secondTile->termId();
    const bool shown = t != 0 && t != m_focusTile->termId() && videoOpen(t);
    // Asks relative to the focus tile, so a hidden main window does not look like a hidden
    // picture.
    if (m_secondTile->isVisibleTo(m_focusTile) != shown)
        m_secondTile->setVisible(shown);
}

bool KMainVideo::secondIsOwnCamera() const
{
    return m_secondTile->kind() == KVideoUiControl::OwnMainTile;
}

// Prefers the own terminal, whether or not its camera is open, unless the focus tile already shows
// it. Otherwise takes the first other visible member, in the map's order, with an open camera, or
// 0.
short KMainVideo::findSecondVideo() const
{
    const short own = myTermId();
    if (m_focusTile->termId() != own)
        return own;
    CMemberMgr* m = members();
    if (!m)
        return 0;
    const MembersMap visible = m->getMembers(true);
    for (auto it = visible.cbegin(); it != visible.cend(); ++it)
        if (it.key() != own && m->getVideoStatus(it.key()) == Conference::VS_OPENED)
            return it.key();
    return 0;
}

void KMainVideo::ss_loginSuccess()
{
    zlog::Video.info("main video focus: %d", int(focusWindowTerm()));
    m_focusTile->setTermCam(focusWindowTerm(), 1);
    if (secondIsOwnCamera()) {
        m_secondTile->setTermCam(myTermId(), 1);
    } else {
        CMemberMgr* m = members();
        // A member who is still known keeps the second tile; only an empty tile or one with an
        // unknown member is filled anew.
        if (!m || !m->getMemberInfo(m_secondTile->termId()))
            m_secondTile->setTermCam(findSecondVideo(), 1);
    }
    udpateLocalVideoShowState();
}

void KMainVideo::ss_focusWindowChanged(short termID)
{
    zlog::Video.info("main video focus: %d", int(termID));
    // The focus tile changes first because findSecondVideo() compares with it. If focus moves from
    // 5 to 7 while the second tile shows 7, that tile is emptied and then refilled, so 7 does not
    // appear twice.
    m_focusTile->setTermCam(termID, 1);
    if (!secondIsOwnCamera()) {
        if (m_secondTile->termId() == termID)
            m_secondTile->setTermCam(0, 1);
        if (m_secondTile->termId() == 0)
            m_secondTile->setTermCam(findSecondVideo(), 1);
    }
    udpateLocalVideoShowState();
}

void KMainVideo::ss_memberVisibleChanged(MembersMap mv)
{
    for (auto it = mv.cbegin(); it != mv.cend(); ++it)
        if (it.value())
            memberVisibilityChanged(it.key(), it.value()->visible);
}

void KMainVideo::memberVisibilityChanged(short t, bool visible)
{
    // The focus member concerns the first tile only, which is emptied when that member goes and
    // filled again on return.
    if (t == focusWindowTerm()) {
        m_focusTile->setTermCam(visible ? t : 0, 1);
        return;
    }
    if (secondIsOwnCamera())
        return;
    if (visible) {
        // A newcomer takes only an empty tile and does not push out the member shown there.
        if (videoOpen(t) && m_secondTile->termId() == 0)
            m_secondTile->setTermCam(t, 1);
    } else if (m_secondTile->termId() == t) {
        m_secondTile->setTermCam(findSecondVideo(), 1);
    }
}

void KMainVideo::ss_videoStatus(short, short termId, Conference::VSTATUS, Conference::VSTATUS newVs)
{
    // An opened camera fills the second tile if it is free. One that closes leaves its member in
    // the tile, and the small picture is merely hidden below.
    if (newVs == Conference::VS_OPENED && termId != m_focusTile->termId() && m_secondTile->termId() == 0 &&
        !secondIsOwnCamera())
        m_secondTile->setTermCam(termId, 1);
    udpateLocalVideoShowState();
}

QList<QAction*> KMainVideo::secondVideoActions()
{
    QList<QAction*> actions;
    KVideoUiController* c = KVideoUiController::current();
    if (!c)
        return actions;
    QList<VideoCamKey> keys;
    c->videoCameraKeys(keys);
    // Camera 1 of the focus member is already on view in the large tile, so it is not offered.
    if (m_focusTile->termId() != 0)
        keys.removeOne(VideoCamKey{m_focusTile->termId(), 1});
    for (const VideoCamKey& k : keys) {
        const QString text = cameraCaption(k.termId, k.camId);
        auto* a = new QAction(text, nullptr);
        // The key's text is what ss_switchVideoAction() reads back to set the tile.
        a->setData(k.text());
        connect(a, &QAction::triggered, this, &KMainVideo::ss_switchVideoAction);
        actions << a;
    }
    return actions;
}

void KMainVideo::ss_switchSecondVideo()
{
    if (!m_secondTile)
        return;
    MenuWid::popUpFor(m_secondTile, secondVideoActions());
}

void KMainVideo::ss_switchVideoAction()
{
    // The chosen camera is known only through the action that sent the signal, so a direct call of
    // this slot changes nothing.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        ZT_ASSERT_LOG(false);
        return;
    }
    const QString id = action->data().toString();
    if (!id.isEmpty() && id != m_secondTile->videoId())
        m_secondTile->setVideoId(id);
}
