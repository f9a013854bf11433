/*
 * Keeps a list of video tiles and lays them out on the frame's page for the current layout mode. A
 * wall builds its frame first, then fills m_tiles with replaceTiles, puts them in a grid with
 * placeTiles and sizes them with resizeTiles; the last two read m_layoutMode, so it has to be set
 * before them. Resize events of the page size the tiles again through the event filter. A menu
 * choice changes what a tile shows without rebuilding the grid. A double click only requests full
 * screen through a global action; the stored state changes in setFullScreen.
 */
#include "meeting/video/ui/KVideoWallBase.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/kvideoui.h"
#include "meeting/video/ui/videoUiBar.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace videoui;

namespace {

constexpr int kMargin = 9;

// Clamps negative sides to 0 first, because a very small page makes the gap subtraction in
// resizeTiles go below zero and setFixedSize needs sizes of 0 or more.
QSize fitted(int w, int h)
{
    w = qMax(w, 0);
    h = qMax(h, 0);
    KVideoWallBase::fitSixteenByNine(w, h);
    return QSize(w, h);
}

} // namespace

// A module that is absent now is skipped, and nothing here tries again later. The slots are pure
// virtual, but a signal looks up the override when it is emitted, so naming them in the base
// constructor works.
KVideoWallBase::KVideoWallBase(QWidget* parent) : QWidget(parent)
{
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_loginSuccess, this, &KVideoWallBase::ss_loginSuccess,
                Qt::UniqueConnection);
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_memberVisibleChanged, this, &KVideoWallBase::ss_memberVisibleChanged);
        connect(m, &CMemberMgr::s_videoStatus, this, &KVideoWallBase::ss_videoStatus);
    }
    if (VideoMgr* v = video()) {
        connect(v, &VideoMgr::s_cammeraNumberChanged, this, &KVideoWallBase::ss_cammeraNumberChanged);
        connect(v, &VideoMgr::s_setMultiCameras, this, &KVideoWallBase::ss_setMultiCameras);
        connect(v, &VideoMgr::s_allowVideoWall, this,
                [this](bool b, short) { ss_notifyVideoWallStarted(b); });
    }
}

void KVideoWallBase::buildFrame(QWidget* bar, const QString& afterDualText)
{
    m_barWidget = bar;
    m_frame.build(this, bar, afterDualText);
}

void KVideoWallBase::paintEvent(QPaintEvent*)
{
    paintStyledBackground(this);
}

void KVideoWallBase::fitSixteenByNine(int& w, int& h)
{
    if (w <= 0 || h <= 0)
        return;
    // The side that is too long for the other gets cut, rounded to the nearest pixel: 800x600 is
    // narrower than 16:9 and becomes 800x450, while 1000x400 is wider and becomes 711x400.
    const float wide = 16.0f / 9.0f;
    if (static_cast<float>(w) / static_cast<float>(h) <= wide)
        h = static_cast<int>(static_cast<float>(w) / wide + 0.5f);
    else
        w = static_cast<int>(static_cast<float>(h) * wide + 0.5f);
}

// The focus tile may show a video that an ordinary tile shows too, so callers looking for the
// ordinary one pass includeFocus as false. The first match wins; nullptr means no tile shows it.
KVideoUI* KVideoWallBase::findTile(short termId, int camId, bool includeFocus) const
{
    for (KVideoUI* t : m_tiles) {
        if (!includeFocus && t->kind() == KVideoUiControl::WallFocusTile)
            continue;
        if (t->termId() == termId && t->camId() == camId)
            return t;
    }
    return nullptr;
}

KVideoUI* KVideoWallBase::findTileById(const QString& id, bool includeFocus) const
{
    for (KVideoUI* t : m_tiles) {
        if (!includeFocus && t->kind() == KVideoUiControl::WallFocusTile)
            continue;
        if (t->videoId() == id)
            return t;
    }
    return nullptr;
}

void KVideoWallBase::clearTiles()
{
    for (KVideoUI* t : m_tiles) {
        t->hide();
        // Deletion waits for the event loop, since a signal or event of this tile may still be
        // running. The list is emptied at once, so ss_switchVideoAction no longer accepts these
        // tiles.
        t->deleteLater();
    }
    m_tiles.clear();
}

// With ids A, B, candidates B, C and a count of 4 the tiles become A, B, C and one empty tile.
// Only candidates are checked for duplicates; ids keep their order and are cut if there are more
// than count. The new tiles stay hidden until placeTiles shows them.
void KVideoWallBase::replaceTiles(QStringList ids, const QStringList& candidates, int count, int kind)
{
    clearTiles();
    for (const QString& id : candidates) {
        if (ids.size() >= count)
            break;
        if (!ids.contains(id))
            ids << id;
    }
    while (ids.size() < count)
        ids << videoIdText(0, 1);
    ids = ids.mid(0, count);
    for (const QString& id : ids) {
        auto* t = new KVideoUI(kind, nullptr);
        t->hide();
        t->setParent(m_frame.videosPage);
        t->setVideoId(id);
        connect(t, &KVideoUI::s_switchVideo, this, &KVideoWallBase::ss_startSwitchVideo);
        connect(t, &KVideoUI::s_dropEvent, this, &KVideoWallBase::ss_dropEvent);
        // Lets eventFilter see double clicks made on the tile itself.
        t->installEventFilter(this);
        m_tiles << t;
    }
}

QStringList KVideoWallBase::placeTiles()
{
    // A widget takes only one layout, so the page's previous one must be gone before this call.
    auto* outer = new QGridLayout(m_frame.videosPage);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    outer->setSpacing(kMargin);
    auto* inner = new QGridLayout;
    inner->setSpacing(kMargin);
    const int n = m_tiles.size();
    QList<KVideoUI*> placed;
    // Each tile put in a grid goes through this lambda, so `placed` holds exactly the tiles to
    // show and their ids come back in that order.
    auto tile = [this, &placed](int i) -> QWidget* {
        placed << m_tiles.at(i);
        return m_tiles.at(i);
    };
    switch (m_layoutMode) {
    case Conference::VLO_1:
        if (n >= 1)
            outer->addWidget(tile(0), 0, 0, Qt::Alignment());
        break;
    case Conference::VLO_2:
        for (int i = 0; i < n && i < 2; ++i)
            outer->addWidget(tile(i), 0, i, Qt::Alignment());
        break;
    case Conference::VLO_4:
        for (int i = 0; i < n && i < 4; ++i)
            inner->addWidget(tile(i), i / 2, i % 2, Qt::Alignment());
        outer->addLayout(inner, 0, 0);
        break;
    case Conference::VLO_5: {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(kMargin);
        auto* top = new QHBoxLayout;
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(kMargin);
        if (n >= 1)
            top->addWidget(tile(0), 0, Qt::Alignment());
        for (int i = 1; i < n && i < 5; ++i)
            bottom->addWidget(tile(i), 0, Qt::Alignment());
        rows->addLayout(top, 0);
        rows->addLayout(bottom, 0);
        outer->addLayout(rows, 0, 0);
        break;
    }
    case Conference::VLO_6: {
        // x is the row and y the column here: the large tile covers rows 0-1 and columns 0-1, tile
        // 1 goes to row 0, column 2, and tile 3 to row 2, column 0.
        const QPoint cells[] = {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
        if (n >= 1)
            inner->addWidget(tile(0), 0, 0, 2, 2, Qt::Alignment());
        for (int i = 1; i < n && i < 6; ++i)
            inner->addWidget(tile(i), cells[i - 1].x(), cells[i - 1].y(), Qt::Alignment());
        outer->addLayout(inner, 0, 0);
        break;
    }
    case Conference::VLO_9:
        for (int i = 0; i < n && i < 9; ++i)
            inner->addWidget(tile(i), i / 3, i % 3, Qt::Alignment());
        outer->addLayout(inner, 0, 0);
        break;
    case Conference::VLO_13: {
        if (n >= 1)
            inner->addWidget(tile(0), 1, 1, 2, 2, Qt::Alignment());
        int next = 1;
        // Walks the 4x4 grid row by row and skips the four middle cells the large tile covers.
        // Tiles 1-4 fill the top row, tile 5 goes to row 1, column 0, and tile 6 to row 1, column
        // 3.
        for (int cell = 0; cell < 16 && next < n; ++cell) {
            const int r = cell / 4, c = cell % 4;
            if (r >= 1 && r <= 2 && c >= 1 && c <= 2)
                continue;
            inner->addWidget(tile(next++), r, c, Qt::Alignment());
        }
        outer->addLayout(inner, 0, 0);
        break;
    }
    case Conference::VLO_16:
        for (int i = 0; i < n && i < 16; ++i)
            inner->addWidget(tile(i), i / 4, i % 4, Qt::Alignment());
        outer->addLayout(inner, 0, 0);
        break;
    default:
        break;
    }
    // The layouts that don't use the inner grid never gave it a parent, so nothing else would
    // delete it.
    if (!inner->parent())
        delete inner;
    // A mode the wall does not offer places no tile: its tiles stay hidden and take no video.
    QStringList ids;
    for (KVideoUI* t : placed) {
        t->show();
        ids << t->videoId();
    }
    return ids;
}

// The numbers subtracted are multiples of kMargin: two outer margins plus one gap between
// neighbouring tiles, so 18 for one tile across, 27 for two, 36 for three and 45 for four. They
// must change together with kMargin and with the grids in placeTiles.
void KVideoWallBase::resizeTiles()
{
    const int w = m_frame.videosPage->width();
    const int h = m_frame.videosPage->height();
    const int n = m_tiles.size();
    auto fixAll = [this, n](const QSize& s, int from) {
        for (int i = from; i < n; ++i)
            m_tiles.at(i)->setFixedSize(s);
    };
    switch (m_layoutMode) {
    case Conference::VLO_1:
        fixAll(fitted(w - 18, h - 18), 0);
        break;
    case Conference::VLO_2:
        fixAll(fitted((w - 27) / 2, h - 18), 0);
        break;
    case Conference::VLO_4:
        fixAll(fitted((w - 27) / 2, (h - 27) / 2), 0);
        break;
    case Conference::VLO_5:
        // The large tile gets three times the small tiles' share: a page of 1005x567 gives small
        // tiles of 240x135 and a large one of 720x405, and 405 + 135 + 27 fills the height.
        if (n >= 1)
            m_tiles.at(0)->setFixedSize(fitted((w - 45) / 4 * 3, (h - 27) / 4 * 3));
        fixAll(fitted((w - 45) / 4, (h - 27) / 4), 1);
        break;
    case Conference::VLO_6:
    case Conference::VLO_13: {
        const int gaps = m_layoutMode == Conference::VLO_6 ? 36 : 45;
        const int cells = m_layoutMode == Conference::VLO_6 ? 3 : 4;
        const QSize base = fitted((w - gaps) / cells, (h - gaps) / cells);
        if (n >= 1) {
            // The large tile spans two cells and the gap between them, so twice the base is only
            // its minimum; the open maximum lets the grid stretch it over the gap. In the six
            // layout a 996x576 page gives a base of 320x180 and a minimum of 640x360.
            m_tiles.at(0)->setMinimumSize(base * 2);
            m_tiles.at(0)->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        fixAll(base, 1);
        break;
    }
    case Conference::VLO_9:
        fixAll(fitted((w - 36) / 3, (h - 36) / 3), 0);
        break;
    case Conference::VLO_16:
        fixAll(fitted((w - 45) / 4, (h - 45) / 4), 0);
        break;
    default:
        break;
    }
}

void KVideoWallBase::refreshDropTargets()
{
    for (KVideoUI* t : m_tiles) {
        // Qt ignores setting an attribute to the value it already has, so drops must go off before
        // turning them on has an effect.
        t->setAcceptDrops(false);
        t->setAcceptDrops(true);
    }
}

// Works only as a slot, because sender() names the tile whose menu is wanted.
void KVideoWallBase::ss_startSwitchVideo()
{
    auto* tile = qobject_cast<KVideoUI*>(sender());
    if (!tile) {
        ZT_ASSERT_LOG(false);
        return;
    }
    MenuWid::popUpFor(tile, switchActions(tile));
}

void KVideoWallBase::ss_switchVideoAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        ZT_ASSERT_LOG(false);
        return;
    }
    auto* target = reinterpret_cast<KVideoUI*>(action->property("dstui").toULongLong());
    // The action carries its tile as a plain number, and the tiles may have been replaced while
    // the menu was open. The pointer is therefore looked up in m_tiles before it is used.
    if (!target || !m_tiles.contains(target))
        return;
    const QString id = action->data().toString();
    if (id.isEmpty()) {
        target->setTermCam(0, 1);
        return;
    }
    if (id == target->videoId())
        return;
    // If another ordinary tile already has the video, the two tiles exchange, so that the choice
    // does not put it in a second one. The focus tile is left out of this search and keeps its
    // video.
    if (KVideoUI* holder = findTileById(id, false))
        KVideoUI::exchange(target, holder);
    else
        target->setVideoId(id);
}

bool KVideoWallBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame.videosPage && event->type() == QEvent::Resize)
        resizeTiles();
    else if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<KVideoUI*>(watched))
        toggleFullScreen();
    return QWidget::eventFilter(watched, event);
}

void KVideoWallBase::mouseDoubleClickEvent(QMouseEvent*)
{
    toggleFullScreen();
}

void KVideoWallBase::toggleFullScreen()
{
    // On the other monitor the page is no longer part of this window, so a double click there must
    // not switch the window's full screen.
    if (m_onOtherMonitor)
        return;
    triggerGlobalAction(m_fullScreen ? kExitFullScreenAction : kFullScreenAction);
}

void KVideoWallBase::setFullScreen(bool on)
{
    m_fullScreen = on;
    if (m_barWidget)
        m_barWidget->setVisible(!on);
    refreshDropTargets();
}

void KVideoWallBase::setDualDisplayHost(QWidget* host)
{
    m_onOtherMonitor = m_frame.placePage(host);
    refreshDropTargets();
}
