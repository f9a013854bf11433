/*
 * Shows the members as a one-column table whose rows are keyed by terminal id; the member data is
 * fetched from the member module when a row is refreshed. Changes come in batches: beginUpdate,
 * then addMember and removeMember, then endUpdate, which sorts, refreshes and flashes. Only rows
 * in view carry a MemberListItem, and refreshVisibleRows creates and drops these after a scroll, a
 * resize or a batch. Sorting moves rows, so outside callers name a terminal and the methods look
 * up its current row.
 */
#include "meeting/members/ui/MemberList.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberListModel.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>

namespace {

// The list made last, not owned; instance() hands it out.
MemberList* g_list = nullptr;
// Sets the header's section size and also feeds the height sum in updateScrollPolicy, so the two
// must agree.
constexpr int kRowHeight = 24;
constexpr QColor kSelectedRowColour(219, 236, 252);
// The model role under which a row stores its terminal id.
constexpr int kTermRole = Qt::UserRole;

} // namespace

MemberList::MemberList(QWidget* parent) : QLineTableView(parent)
{
    qRegisterMetaType<MemberList::BTN_JOBDEF>("MemberList::BTN_JOBDEF");
    g_list = this;

    // The bar's show and hide events change the width left for the column; eventFilter catches
    // them.
    verticalScrollBar()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MemberList::ss_valueChanged);
    m_scrollTimer.setSingleShot(false);
    connect(&m_scrollTimer, &QTimer::timeout, this, &MemberList::ss_timeout);

    m_model = new MemberListModel(this);
    // The model must be in place before updateScrollPolicy below, which counts its rows.
    setModel(m_model);

    setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes the scroll bar count pixels; removeMember relies on that for its small nudge.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalScrollBar()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    setAlternatingRowColors(true);
    // The names are black, or red for a role: the selected row keeps them readable on a
    // light blue instead of the style's dark selection.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, kSelectedRowColour);
        colours.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(colours);
    setShowGrid(false);
    setSortingEnabled(false);
    updateScrollPolicy();
    updateColumnWidth();

    resort();
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        connect(pop, &PopupInfoMgr::s_updatePopInfo, this, &MemberList::slot_updatePopInfo);
}

MemberList::~MemberList()
{
    // If a newer list has taken over, its pointer must survive the end of this one.
    if (g_list == this)
        g_list = nullptr;
    // A pop-up among the children closes as the base class deletes them and asks its
    // owners again: this list's part is gone by then.
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        disconnect(pop, nullptr, this, nullptr);
}

MemberList* MemberList::instance()
{
    return g_list;
}

// ---- batches and rows ----

void MemberList::clearMembers()
{
    m_model->setMembers({});
    updateScrollPolicy();
}

// Forgets earlier changes and stops painting. Each call needs a matching endUpdate, or the list
// stays frozen.
void MemberList::beginUpdate()
{
    m_pending.clear();
    setUpdatesEnabled(false);
}

void MemberList::endUpdate()
{
    // Added rows sit at the end until this sort, so it has to come before the rows are looked up
    // for flashing. Painting resumes even if the batch was empty.
    m_model->sort(0);
    setUpdatesEnabled(true);
    if (m_pending.isEmpty())
        return;
    updateScrollPolicy();
    refreshVisibleRows();
    for (const PendingChange& c : m_pending) {
        // Kind 0 is a removal, which has no row left to flash.
        if (c.kind == 0 || !c.flash)
            continue;
        // Without following the binding, so that the flash marks only the member's own row. Rows
        // out of view are skipped, having no widget to flash.
        const int row = rowOfTerm(c.termID, false);
        if (row < m_firstVisible || row > m_lastVisible || row < 0)
            continue;
        MemberListItem* item = rowWidget(row);
        if (!item)
            continue;
        QWidget* name = item->partWidget(1);
        auto* def = new WidgetFlashDef(buildColorStyleSheet(name, QColor(255, 0, 0, 255), "color"), true);
        def->setFlashCount(7, false);
        KWidgetFlashCtrl::instance()->startFlash(name, def, true);
    }
    m_pending.clear();
}

// Appends a row holding only the id; its place and its widget come with endUpdate. A null member
// or an id below 1 is ignored.
void MemberList::addMember(MemberInfo* member, bool flash)
{
    if (!member || member->member.termID < 1)
        return;
    const int row = m_model->rowCount();
    m_model->insertRows(row, 1);
    m_model->setData(m_model->index(row, 0), int(member->member.termID), kTermRole);
    m_pending.append({1, member->member.termID, flash});
}

void MemberList::removeMember(short termID)
{
    const int row = rowOfTerm(termID, true);
    if (row < 0) {
        zlog::Member.warning("MemberUI:termID %d not find.", int(termID));
        return;
    }
    // One pixel back raises valueChanged, which starts the scroll timer and so a refresh of the
    // visible rows shortly after. At the top the value cannot drop and no signal comes.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    m_model->removeRow(row);
    m_pending.append({0, termID, false});
}

// Looks for the terminal's own row first and, with followBind, then for the row of the terminal it
// is bound to. If 12 has no row and is bound to 7, true gives the row of 7 and false gives -1. The
// binding is followed one step only, and id 0 means no terminal.
int MemberList::rowOfTerm(short termID, bool followBind) const
{
    if (termID == 0)
        return -1;
    const int row = m_model->rowOfTerm(termID);
    if (row >= 0 || !followBind)
        return row;
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (info && info->member.bindID != 0)
        return m_model->rowOfTerm(info->member.bindID);
    return -1;
}

// Returns 0 for a row outside the model, which rowOfTerm and memberOfRow both treat as no
// terminal.
short MemberList::termIdOfRow(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return 0;
    return short(m_model->data(m_model->index(row, 0), kTermRole).toInt());
}

// Returns 0 on success, not the row; a negative result means the terminal has no row.
int MemberList::selectTerm(short termID)
{
    const int row = rowOfTerm(termID, true);
    if (row < 0)
        return row;
    scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
    selectRow(row);
    return 0;
}

MemberInfo* MemberList::memberOfRow(int row) const
{
    const short id = termIdOfRow(row);
    CMemberMgr* m = memberui::members();
    return id && m ? m->getMemberInfo(id) : nullptr;
}

// Null is normal for a row scrolled out of view, so callers have to check.
MemberListItem* MemberList::rowWidget(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return qobject_cast<MemberListItem*>(indexWidget(m_model->index(row, 0)));
}

// Asks the model directly, so a bound terminal's row is not used in place of a missing one.
MemberListItem* MemberList::rowWidgetOfTerm(short termID) const
{
    return rowWidget(m_model->rowOfTerm(termID));
}

QWidget* MemberList::rowPart(int row, int part) const
{
    MemberListItem* item = rowWidget(row);
    return item ? item->partWidget(part) : nullptr;
}

int MemberList::rowWidgetCount() const
{
    int n = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        n += rowWidget(r) ? 1 : 0;
    return n;
}

// The re-sort runs even without a row widget, since the place of a member out of view may change
// too.
void MemberList::refreshNameOfTerm(short termID)
{
    MemberListItem* item = rowWidget(rowOfTerm(termID));
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (item && info)
        item->refreshName(&info->member);
    resort();
}

void MemberList::refreshTerm(short termID)
{
    const int row = rowOfTerm(termID);
    // A row without a widget ends here, and unlike in refreshNameOfTerm no re-sort follows.
    if (!rowWidget(row))
        return;
    refreshRow(row);
    resort();
}

void MemberList::refreshIconOfTerm(short termID)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        refreshIcon(row);
}

void MemberList::setActiveIconOfTerm(short termID, bool active)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        setActiveIcon(row, active);
}

void MemberList::refreshAudioOfTerm(short termID, bool delayResort)
{
    const int row = rowOfTerm(termID);
    if (row < 0)
        return;
    refreshAudio(row);
    // The delayed re-sort comes a second later. With this list as the timer's context, the call is
    // dropped if the list is destroyed before then.
    if (delayResort)
        QTimer::singleShot(1000, this, &MemberList::resort);
    else
        resort();
}

void MemberList::refreshVideoOfTerm(short termID)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        refreshVideo(row);
}

void MemberList::refreshCallOfTerm(short termID)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        refreshCall(row);
}

void MemberList::setAudioLevelOfTerm(short termID, int level)
{
    const int row = rowOfTerm(termID);
    if (row >= 0)
        setAudioLevel(row, level);
}

void MemberList::setNetStateOfTerm(short termID, int level, bool wifi)
{
    const int row = rowOfTerm(termID);
    MemberInfo* info = memberOfRow(row);
    MemberListItem* item = rowWidget(row);
    if (!info || !item)
        return;
    CMemberMgr* m = memberui::members();
    MemberInfo* voice = m ? m->getMemberInfo(termID) : nullptr;
    // The mark changes only while the terminal's audio status is 3, and otherwise stays as it was.
    // Level 3 counts as bad, level 4 as good.
    if (voice && int(voice->member.audioStatus) == 3)
        item->setNetBad(level < 4, wifi);
}

void MemberList::refreshVisibleAudioAndCall()
{
    // Recomputed first, as the stored range may predate a scroll or a change of rows. For an empty
    // list it is 0 to -1 and the loop does not run.
    updateVisibleRange();
    for (int r = m_firstVisible; r >= 0 && r <= m_lastVisible; ++r) {
        refreshAudio(r);
        refreshCall(r);
    }
}

void MemberList::refreshVisibleVideo()
{
    updateVisibleRange();
    for (int r = m_firstVisible; r >= 0 && r <= m_lastVisible; ++r)
        refreshVideo(r);
}

void MemberList::refreshVisibleIcons()
{
    updateVisibleRange();
    for (int r = m_firstVisible; r >= 0 && r <= m_lastVisible; ++r)
        refreshIcon(r);
}

// ---- scrolling and visible rows ----

void MemberList::updateScrollPolicy()
{
    // Ten rows need 240 pixels: a list 200 high gets the bar, one exactly 240 high does not. The
    // second test below replaces the initial as-needed policy even when the bar's visibility
    // already fits.
    const bool needed = m_model->rowCount() * kRowHeight > height();
    if (verticalScrollBar()->isVisible() != needed || verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        setVerticalScrollBarPolicy(needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void MemberList::updateColumnWidth()
{
    // The list fills the side panel it sits in.
    int w = width();
    if (verticalScrollBar()->isVisible())
        w -= verticalScrollBar()->width();
    // The lower bound keeps the width from going negative while the list is still very narrow.
    setColumnWidth(0, std::max(0, w - 2));
}

bool MemberList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateColumnWidth();
    // The events are only observed; the base class still handles them.
    return QLineTableView::eventFilter(watched, event);
}

// The base class lays out the viewport first. Then the bar is decided, since it narrows the
// column, and last the rows that a taller list has uncovered get their widgets.
void MemberList::resizeEvent(QResizeEvent* event)
{
    QLineTableView::resizeEvent(event);
    updateScrollPolicy();
    updateColumnWidth();
    refreshVisibleRows();
}

void MemberList::ss_valueChanged(int)
{
    // A running timer is not restarted, so a burst of scroll steps shares one refresh every 10 ms
    // and a long drag keeps updating.
    if (!m_scrollTimer.isActive())
        m_scrollTimer.start(10);
}

void MemberList::ss_timeout()
{
    // The timer repeats, so it must be stopped here; the next scroll step starts it again.
    m_scrollTimer.stop();
    refreshVisibleRows();
}

// Probes 5 pixels inside each edge, so a row showing only a sliver does not count. Below the last
// row rowAt gives -1, and the last row is used: three rows in a tall list give 0 to 2.
void MemberList::updateVisibleRange()
{
    const int first = rowAt(5);
    m_firstVisible = first >= 0 ? first : 0;
    const int last = rowAt(viewport()->height() - 5);
    m_lastVisible = last >= 0 ? last : m_model->rowCount() - 1;
}

// Scrolling from rows 0-9 to 4-13 drops the widgets of 0-3, refreshes 4-9 in place and creates
// those of 10-13. Dropping comes first, so that only the visible rows keep widgets.
void MemberList::refreshVisibleRows()
{
    const int oldFirst = m_firstVisible;
    const int oldLast = m_lastVisible;
    updateVisibleRange();
    for (int r = std::max(0, oldFirst); r >= 0 && r < m_firstVisible && r < m_model->rowCount(); ++r)
        setRowWidget(r, false);
    for (int r = std::max(m_lastVisible + 1, 0); r <= oldLast && r < m_model->rowCount(); ++r)
        setRowWidget(r, false);
    // Rows that moved out of view through a re-sort rather than a scroll.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if ((r < m_firstVisible || r > m_lastVisible) && rowWidget(r))
            setRowWidget(r, false);
    }
    for (int r = m_firstVisible; r >= 0 && r <= m_lastVisible; ++r)
        setRowWidget(r, true);
}

// Can be called repeatedly: hiding a row without a widget does nothing, and showing one that has a
// widget only refreshes it.
void MemberList::setRowWidget(int row, bool show)
{
    MemberListItem* item = rowWidget(row);
    if (!show) {
        // Setting a null widget makes the view delete the old one, so the item pointer must not be
        // used afterwards.
        if (item)
            setIndexWidget(m_model->index(row, 0), nullptr);
        return;
    }
    if (item) {
        refreshRow(row);
        return;
    }
    const QVariant id = m_model->data(m_model->index(row, 0), kTermRole);
    // A row whose id has not been stored yet gets no widget.
    if (!id.isValid())
        return;
    item = new MemberListItem(this);
    item->setTermID(short(id.toInt()));
    connect(item, &MemberListItem::s_audioClicked, this, &MemberList::slot_audioClicked);
    connect(item, &MemberListItem::s_videoClicked, this, &MemberList::slot_videoClicked);
    connect(item, &MemberListItem::s_callClicked, this, &MemberList::slot_callBtnClicked);
    connect(item, &MemberListItem::s_selectChanged, this, &MemberList::slot_RowSelChanged);
    // The view takes ownership of the item here. This has to precede refreshRow, which finds the
    // item through rowWidget.
    setIndexWidget(m_model->index(row, 0), item);
    if (OemInfo::instance().isOEM(OEM_WELMO))
        item->setPartVisible(2, false);
    refreshRow(row);
    if (CMemberMgr* m = memberui::members()) {
        // Starting values for the query: level 10 counts as good, so a level left unchanged shows
        // no bad mark.
        int level = 10;
        bool wifi = false;
        m->getMemberNetState(item->termID(), level, wifi);
        setNetStateOfTerm(item->termID(), level, wifi);
    }
}

void MemberList::refreshRow(int row)
{
    MemberListItem* item = rowWidget(row);
    if (!item)
        return;
    // Without a member entry the name keeps its last text, while the other parts are still
    // refreshed.
    if (MemberInfo* info = memberOfRow(row))
        item->refreshName(&info->member);
    refreshIcon(row);
    refreshAudio(row);
    refreshVideo(row);
    refreshCall(row);
}
