/*
 * Shows members as a wrapped icon list in which the model holds terminal ids and the delegate
 * turns a row into a live KVideoUI tile. updateVisibleEditors() is the centre: it finds the rows
 * in view, closes the tiles that left and opens those that came in; showing, resizing, settled
 * scrolling and member changes all lead to it. adjustGrid() sets the cell size first, since that
 * decides which rows are in view. Replacing the list resets the model, which drops all tiles, so
 * exchanging members means building the visible tiles anew.
 */
#include "meeting/video/ui/KVideoThumbnail.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/kvideoui.h"
#include "meeting/video/ui/videoUiBar.h"

#include <QAction>
#include <QScrollBar>

using namespace videoui;

namespace {
constexpr double kThumbRatio = 16.0 / 9.0;
// Distance in pixels from the viewport's edges at which computeVisibleRows() looks for an item.
constexpr int kVisibleProbe = 5;
} // namespace

int ThumbnailListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: an item has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_ids.size();
}

QVariant ThumbnailListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1 and is caught here too.
    if (index.row() < 0 || index.row() >= m_ids.size())
        return QVariant();
    // All rows share one placeholder picture, seen where no tile covers the cell.
    if (role == Qt::DecorationRole)
        return m_icon;
    if (role == Qt::UserRole)
        return int(m_ids.at(index.row()));
    return QVariant();
}

bool ThumbnailListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_ids.size() || role != Qt::UserRole)
        return false;
    m_ids[index.row()] = static_cast<short>(value.toInt());
    return true;
}

bool ThumbnailListModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to the size is allowed and appends.
    if (count < 1 || row < 0 || row > m_ids.size())
        return false;
    beginInsertRows(parent, row, row + count - 1);
    // The new entry holds id 0 until setData() writes the terminal id.
    m_ids.insert(row, 0);
    endInsertRows();
    return true;
}

bool ThumbnailListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (count < 1 || row < 0 || row + count > m_ids.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_ids.removeAt(row);
    endRemoveRows();
    return true;
}

void ThumbnailListModel::setList(const QList<short>& ids)
{
    // A reset makes the view discard its persistent editors, so the tiles have to be opened again
    // afterwards.
    beginResetModel();
    m_ids = ids;
    endResetModel();
}

KVideoThumbnailItemDelegate::KVideoThumbnailItemDelegate(KVideoThumbnail* view)
    : QItemDelegate(view), m_view(view)
{
}

// Reads the terminal id once, when the tile is made, and shows camera 1 of that terminal. A tile
// doesn't follow later changes of its row; it has to be created again.
QWidget* KVideoThumbnailItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                   const QModelIndex& index) const
{
    auto* tile = new KVideoUI(KVideoUiControl::ThumbnailTile, parent);
    tile->setTermCam(static_cast<short>(index.data(Qt::UserRole).toInt()), 1);
    connect(tile, &KVideoUI::s_switchVideo, m_view, &KVideoThumbnail::slot_switchVideo);
    return tile;
}

void KVideoThumbnailItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                       const QModelIndex&) const
{
    // One pixel less to the right and below keeps neighbouring tiles apart: a 160 x 90 cell gets a
    // 159 x 89 tile.
    const QRect r = option.rect.adjusted(0, 0, -1, -1);
    editor->move(r.topLeft());
    editor->setFixedSize(r.size());
}

KVideoThumbnail::KVideoThumbnail(QWidget* parent) : QListView(parent)
{
    setObjectName("VideoThumbnail");
    m_model = new ThumbnailListModel(this);
    m_delegate = new KVideoThumbnailItemDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setWrapping(true);
    setViewMode(QListView::IconMode);
    setUniformItemSizes(true);
    // Icon mode lets the user drag items by default; static movement keeps them in their cells.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFocusPolicy(Qt::NoFocus);
    // Editors are opened by updateVisibleEditors() alone, not by clicks or keys.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_settleTimer.setInterval(kSettleMs);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &KVideoThumbnail::ss_valueChanged);
    connect(&m_settleTimer, &QTimer::timeout, this, &KVideoThumbnail::ss_timeout);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_afterLoginSuccess, this, &KVideoThumbnail::ss_afterLoginSuccess);
    if (CMemberMgr* m = members())
        connect(m, &CMemberMgr::s_memberVisibleChanged, this, &KVideoThumbnail::ss_memberVisibleChanged);
}

void KVideoThumbnail::ss_afterLoginSuccess()
{
    m_model->setList({});
    // With -1 as the old end, the closing loop in updateVisibleEditors() doesn't run for rows of
    // the previous list.
    m_firstVisibleRow = -1;
    m_lastVisibleRow = -1;
    QList<MemberInfo*> open;
    QList<MemberInfo*> others;
    if (KVideoUiController* c = KVideoUiController::current())
        c->splitMembersByVideo(open, others);
    QList<short> ids;
    for (MemberInfo* m : open + others)
        ids << m->member.termID;
    m_model->setList(ids);
}

// Appends members who became visible and removes those who no longer are. An appended member goes
// to the end whatever its camera state, as the order by open cameras is made at login.
void KVideoThumbnail::ss_memberVisibleChanged(MembersMap mv)
{
    for (auto it = mv.cbegin(); it != mv.cend(); ++it) {
        if (!it.value())
            continue;
        if (it.value()->visible) {
            const int row = m_model->rowCount();
            m_model->insertRows(row, 1);
            // The index can be made only now: before insertRows() the row didn't exist and index()
            // would be invalid.
            m_model->setData(m_model->index(row), int(it.key()), Qt::UserRole);
            adjustGrid();
        } else {
            const int row = m_model->list().indexOf(it.key());
            if (row >= 0) {
                m_model->removeRows(row, 1);
                adjustGrid();
            }
        }
    }
    updateVisibleEditors();
}

// Works in two steps: a new height decides whether the scroll bar is needed, then a new width or a
// change of that need sets the cell size.
void KVideoThumbnail::adjustGrid()
{
    const int w = width();
    const int h = height();
    const bool wasNeeded = m_scrollBarNeeded;
    if (h != m_lastSize.height()) {
        const int a = (w - 20) / 2;
        const int b = static_cast<int>(a / kThumbRatio);
        // Rounds up for two tiles per line. At width 340, a is 160 and b is 90; 5 members make 3
        // lines or 270 pixels, so a height of 269 needs the bar and 270 doesn't.
        const int rows = (m_model->rowCount() + 1) / 2;
        m_scrollBarNeeded = h < b * rows;
        setVerticalScrollBarPolicy(m_scrollBarNeeded ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    if (w != m_lastSize.width() || wasNeeded != m_scrollBarNeeded) {
        // A visible bar takes its width from the cells: at width 342 with a bar of 17, (342 - 22)
        // / 2 gives cells of 160 x 90 and icons of 158 x 88.
        int reserve = 5;
        if (verticalScrollBar()->isVisible())
            reserve += verticalScrollBar()->width();
        const int cw = (w - reserve) / 2;
        const int ch = static_cast<int>(cw / kThumbRatio);
        setGridSize(QSize(cw, ch));
        setIconSize(QSize(cw - 2, ch - 2));
        // The placeholder is scaled here, when the cell changes, not at each paint. The lower
        // bound of 1 covers a widget too narrow for a positive cell size.
        if (KVideoUiController* c = KVideoUiController::current())
            m_model->setIcon(QIcon(c->defaultPixmap().scaled(qMax(cw, 1), qMax(ch, 1), Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation)));
    }
    // Stored last, because both tests above compare with the previous size.
    m_lastSize = QSize(w, h);
    updateVisibleEditors();
}

// Finds the first and last model row in view by probing the corners. For an empty list the result
// is 0 and -1, a range over which no loop runs.
void KVideoThumbnail::computeVisibleRows()
{
    const QModelIndex first = indexAt(QPoint(kVisibleProbe, kVisibleProbe));
    m_firstVisibleRow = first.isValid() ? first.row() : 0;
    const QSize vp = viewport()->size();
    QModelIndex last = indexAt(QPoint(vp.width() - kVisibleProbe, vp.height() - kVisibleProbe));
    // An odd member count leaves the last right cell empty: with 5 members the right probe misses
    // and the left one finds row 4. If both miss, the list ends above the bottom edge and the last
    // row counts.
    if (!last.isValid())
        last = indexAt(QPoint(kVisibleProbe, vp.height() - kVisibleProbe));
    m_lastVisibleRow = last.isValid() ? last.row() : m_model->rowCount() - 1;
}

void KVideoThumbnail::updateVisibleEditors()
{
    // A hidden list opens no tiles; showEvent() catches up.
    if (!isVisible())
        return;
    const int oldFirst = m_firstVisibleRow;
    const int oldLast = m_lastVisibleRow;
    computeVisibleRows();
    // Going from rows 0-5 to 2-7 closes 0 and 1 and opens 6 and 7, while 2-5 keep their tiles,
    // since opening an open editor makes no second one. The row count bounds the loop because rows
    // may have been removed since the old range was taken.
    for (int row = qMax(oldFirst, 0); row <= oldLast && row < m_model->rowCount(); ++row)
        if (row < m_firstVisibleRow || row > m_lastVisibleRow)
            closePersistentEditor(m_model->index(row));
    for (int row = qMax(m_firstVisibleRow, 0); row <= m_lastVisibleRow; ++row)
        openPersistentEditor(m_model->index(row));
}

KVideoUI* KVideoThumbnail::tileOfRow(int row) const
{
    return qobject_cast<KVideoUI*>(indexWidget(m_model->index(row)));
}

void KVideoThumbnail::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    updateVisibleEditors();
}

void KVideoThumbnail::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    adjustGrid();
}

void KVideoThumbnail::ss_valueChanged(int)
{
    // Further steps don't restart a running timer, so during a long scroll the tiles still catch
    // up once per interval instead of waiting for the end.
    if (!m_settleTimer.isActive())
        m_settleTimer.start(kSettleMs);
}

void KVideoThumbnail::ss_timeout()
{
    // The timer repeats by itself, so it is stopped until the next scroll step.
    m_settleTimer.stop();
    updateVisibleEditors();
}

void KVideoThumbnail::slot_switchVideo()
{
    // The tile is known through sender() only, so this slot works for a signal from a KVideoUI and
    // not for a direct call.
    auto* tile = qobject_cast<KVideoUI*>(sender());
    if (!tile) {
        ZT_ASSERT_LOG(false);
        return;
    }
    MenuWid::popUpFor(tile, switchActions(tile));
}

QList<QAction*> KVideoThumbnail::switchActions(KVideoUI* target)
{
    QList<QAction*> actions;
    CMemberMgr* m = members();
    if (!m)
        return actions;
    std::vector<short> open;
    m->getMembersByVideoStatus(open, Conference::VS_OPENED, true);
    for (short t : open) {
        auto* a = new QAction(m->getNickname(t), nullptr);
        a->setData(int(t));
        // The tile's pointer travels as an integer in this property, the chosen terminal in the
        // action's data; ss_switchVideoAction() reads both back.
        a->setProperty("dstui", QVariant::fromValue(reinterpret_cast<qintptr>(target)));
        connect(a, &QAction::triggered, this, &KVideoThumbnail::ss_switchVideoAction);
        actions << a;
    }
    return actions;
}

void KVideoThumbnail::ss_switchVideoAction()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        ZT_ASSERT_LOG(false);
        return;
    }
    auto* target = reinterpret_cast<KVideoUI*>(action->property("dstui").value<qintptr>());
    if (!target)
        return;
    const short chosen = static_cast<short>(action->data().toInt());
    const short current = target->termId();
    if (chosen == current)
        return;
    QList<short> ids = m_model->list();
    const int from = ids.indexOf(chosen);
    const int to = ids.indexOf(current);
    // Both members need a row to exchange places; a member the list does not hold (another
    // terminal type) is left out rather than overwriting a row.
    if (from < 0 || to < 0) {
        zlog::Video.info("thumbnail switch to %d ignored: no row", int(chosen));
        return;
    }
    // Exchanges the two places: with 3, 7, 9 in the list, choosing 9 on the tile of 7 gives 3, 9,
    // 7. The other members keep their rows.
    ids.swapItemsAt(from, to);
    m_model->setList(ids);
    updateVisibleEditors();
}
