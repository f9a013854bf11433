/*
 * The play list is a one-column table whose rows show the file name and keep the full path under
 * kPathRole; the path is the key by which rows are found. The constructor fills it from the list
 * file, and adding, deleting, clearing and destruction write it back. m_current points at the item
 * marked as playing; the table owns that item, so the pointer must be reset before the item goes.
 * A double click or the menu's play action marks a row and emits s_itemDoubleClicked, while
 * nextItem only answers which path follows under m_playMode and moves no mark.
 */
#include "meeting/media/ui/MediaPlayList.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/media/MediaListFile.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const char* const kListFilter = QT_TRANSLATE_NOOP(
    "MediaPlayList",
    "Common format(*.avi *.mp4 *.flv *.wmv *.mkv *.mov *.3gp *.mp3 *.wma *.wav);;All files(*.*)");
const QColor kPlayingColor(0, 180, 255);

} // namespace

MediaPlayList::MediaPlayList(QWidget* parent, MediaUiServices services)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("MediaList"));
    resize(240, 540);
    setFixedWidth(240);
    setStyleSheet(QStringLiteral(
        "#MediaList { background: black; }"
        "QTableWidget { background: rgb(30, 30, 30); alternate-background-color: rgb(30, 30, 30); color: "
        "white; }"
        "QTableWidget::item:selected { color: rgb(0, 170, 255); background: rgb(45, 45, 45); }"
        "QTableWidget::item:hover { background: rgb(45, 45, 45); }"
        "#listTitle { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #333333, "
        "stop:1 #000000); }"
        "#ListBtns { background: rgb(30, 30, 30); border: none; }"
        "#ListBtns QToolButton:hover { background: rgb(45, 45, 45); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setMinimumHeight(30);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("play list"), frame);
    title->setObjectName(QStringLiteral("listTitle"));
    title->setMinimumHeight(30);
    title->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(title);
    auto* buttons = new QFrame(frame);
    buttons->setObjectName(QStringLiteral("ListBtns"));
    buttons->setFrameShape(QFrame::Panel);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addStretch(1);
    m_modeButton =
        listButton(QStringLiteral("PlayModeBtn"), QStringLiteral(":/Res/MediaMode.png"), tr("Play Mode"));
    QToolButton* add =
        listButton(QStringLiteral("ListAddBtn"), QStringLiteral(":/Res/MediaAdd.png"), tr("Add To List"));
    QToolButton* del =
        listButton(QStringLiteral("ListDelBtn"), QStringLiteral(":/Res/MediaDel.png"), tr("Del From List"));
    QToolButton* clear =
        listButton(QStringLiteral("ListClearBtn"), QStringLiteral(":/Res/MediaClear.png"), tr("Clear List"));
    for (QToolButton* b : {m_modeButton, add, del, clear})
        buttonLayout->addWidget(b);
    frameLayout->addWidget(buttons);
    layout->addWidget(frame);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    layout->addWidget(m_table);

    m_playingIcon = QIcon(QPixmap(QStringLiteral(":/Res/play_checked.png")).scaled(24, 24));
    m_idleIcon = QIcon(QPixmap(QStringLiteral(":/Res/play_uncheck.png")).scaled(24, 24));

    // Created without a parent, so the destructor deletes it; the action group is its child and
    // goes with it.
    m_modeMenu = new QMenu;
    m_modeGroup = new QActionGroup(m_modeMenu);
    m_modeGroup->setExclusive(true);
    // The texts stand in the order of the mode numbers, because the mode is the index into them.
    // The number also travels as the action's data, from which slot_onSetPlayMode reads it back.
    const char* const modeTexts[] = {QT_TR_NOOP("single"), QT_TR_NOOP("by order"), QT_TR_NOOP("single cycle"),
                                     QT_TR_NOOP("random"), QT_TR_NOOP("list cycle")};
    for (int mode = Single; mode <= ListCycle; ++mode) {
        QAction* action = m_modeMenu->addAction(tr(modeTexts[mode]));
        action->setCheckable(true);
        action->setData(mode);
        // Checking an action in code does not emit triggered, so this sets only the tick and
        // leaves m_playMode alone.
        action->setChecked(mode == Single);
        m_modeGroup->addAction(action);
        if (mode == ByOrder)
            m_modeMenu->addSeparator();
    }
    connect(m_modeGroup, &QActionGroup::triggered, this, &MediaPlayList::slot_onSetPlayMode);

    m_table->setColumnCount(1);
    m_table->setContentsMargins(-1, -1, -1, -1);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalScrollBar()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    // Mouse events of a table arrive at its viewport, so the filter that opens the context menu
    // has to sit there and not on the table.
    m_table->viewport()->installEventFilter(this);

    m_contextMenu = new QMenu;
    m_playAction = m_contextMenu->addAction(tr("play"));
    m_deleteAction = m_contextMenu->addAction(tr("delete"));
    m_contextMenu->addSeparator();
    m_openPathAction = m_contextMenu->addAction(tr("open the path"));

    adjustColumnWidth();
    // Has to come after the table and the icons are set up, as addItem uses both.
    loadList();
    connect(m_modeButton, &QToolButton::clicked, this, &MediaPlayList::slot_MediaPlayMode);
    connect(add, &QToolButton::clicked, this, &MediaPlayList::slot_AddFileToList);
    connect(del, &QToolButton::clicked, this, &MediaPlayList::slot_DelFileFromList);
    connect(clear, &QToolButton::clicked, this, &MediaPlayList::slot_ClearList);
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &MediaPlayList::slot_itemDoubleClicked);
}

// The list is saved while the table still exists; as a child widget it is destroyed only later, by
// the base class. The two menus have no parent and are deleted by hand.
MediaPlayList::~MediaPlayList()
{
    saveList();
    delete m_modeMenu;
    delete m_contextMenu;
}

QToolButton* MediaPlayList::listButton(const QString& name, const QString& icon, const QString& tip)
{
    // The list is only the first parent: adding the button to the row's layout hands it to the
    // frame that holds the layout.
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setFixedSize(24, 24);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

// Makes the single column fill the fixed width less a visible scroll bar: with a bar of 14 pixels,
// 240 becomes 226. Called after rows are added or removed, since that can make the bar come or go.
void MediaPlayList::adjustColumnWidth()
{
    QScrollBar* bar = m_table->verticalScrollBar();
    m_table->setColumnWidth(0, width() - (bar && bar->isVisible() ? bar->width() : 0));
}

// Compares the exact text, so two spellings of the same file count as different entries.
QTableWidgetItem* MediaPlayList::findItem(const QString& path) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem* item = m_table->item(row, 0);
        if (item && item->data(kPathRole).toString() == path)
            return item;
    }
    return nullptr;
}

void MediaPlayList::addItem(const QString& path)
{
    // Each path is listed once, because findItem would never reach a second row with the same
    // path. This also drops duplicates found in the loaded file.
    if (path.isEmpty() || findItem(path))
        return;
    auto* item = new QTableWidgetItem(QFileInfo(path).fileName(), QTableWidgetItem::UserType);
    item->setIcon(m_idleIcon);
    item->setForeground(Qt::white);
    item->setToolTip(path);
    item->setData(kPathRole, path);
    QFont font(QStringLiteral("微软雅黑"), 10);
    font.setWeight(QFont::Light);
    item->setFont(font);
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, item);
    adjustColumnWidth();
}

// Moves the playing look to another row. The old row is reset first, which also keeps the result
// right when both are the same item. A null item leaves the old mark, so markCurrent with a path
// that is not listed changes nothing.
void MediaPlayList::markCurrentItem(QTableWidgetItem* item)
{
    if (!item)
        return;
    if (m_current) {
        m_current->setIcon(m_idleIcon);
        m_current->setForeground(Qt::white);
    }
    m_current = item;
    item->setIcon(m_playingIcon);
    item->setForeground(kPlayingColor);
    m_table->setCurrentItem(item);
    m_table->scrollToItem(item);
}

void MediaPlayList::markCurrent(const QString& path)
{
    markCurrentItem(findItem(path));
}

QString MediaPlayList::currentPath() const
{
    return m_current ? m_current->data(kPathRole).toString() : QString();
}

QStringList MediaPlayList::paths() const
{
    QStringList out;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (QTableWidgetItem* item = m_table->item(row, 0))
            out.append(item->data(kPathRole).toString());
    return out;
}

// Gives the path to play after current, or an empty string when playing should stop. With three
// rows and the last one current, ByOrder finds no row 3 and stops, while ListCycle gives (2 + 1) %
// 3 = 0, the first row. Random may pick the same row again, and Single takes the default branch
// and stops. A current path that is not in the list stops in every mode, SingleCycle included.
QString MediaPlayList::nextItem(const QString& current) const
{
    QTableWidgetItem* item = findItem(current);
    const int rows = m_table->rowCount();
    if (!item || rows == 0)
        return QString();
    const int row = item->row();
    int next = -1;
    switch (m_playMode) {
    case ByOrder:
        next = row + 1 < rows ? row + 1 : -1;
        break;
    case SingleCycle:
        return current;
    case Random:
        next = std::rand() % rows;
        break;
    case ListCycle:
        next = (row + 1) % rows;
        break;
    default:
        break;
    }
    // A next of -1 means that there is no following row.
    QTableWidgetItem* found = next >= 0 ? m_table->item(next, 0) : nullptr;
    return found ? found->data(kPathRole).toString() : QString();
}

void MediaPlayList::removeItem(QTableWidgetItem* item)
{
    if (!item)
        return;
    // removeRow deletes the item, so the mark must be dropped first, and neither this method nor
    // its caller may use the item afterwards.
    if (item == m_current)
        m_current = nullptr;
    m_table->removeRow(item->row());
    saveList();
}

// Without a listFile service the list starts empty and saveList writes nothing.
void MediaPlayList::loadList()
{
    if (!m_services.listFile)
        return;
    for (const QString& path : medialist::load(m_services.listFile()))
        addItem(path);
}

void MediaPlayList::saveList()
{
    // Also when the list became empty: the removed entries must not come back next time.
    if (m_services.listFile)
        medialist::save(m_services.listFile(), paths());
}

void MediaPlayList::slot_AddFileToList()
{
    if (!m_services.chooseFiles)
        return;
    const QString dir = m_services.lastDir ? m_services.lastDir() : QString();
    zlog::Media.info("media list dialog opens");
    const QStringList files = m_services.chooseFiles(tr("Open the media file"), dir, tr(kListFilter));
    if (files.isEmpty())
        return;
    // Files already listed are skipped by addItem, and the list is saved once after the whole
    // selection.
    for (const QString& file : files)
        addItem(file);
    zlog::Media.info("play list has %d files", m_table->rowCount());
    if (m_services.setLastDir)
        m_services.setLastDir(QFileInfo(files.last()).absoluteDir().canonicalPath());
    saveList();
}

void MediaPlayList::slot_DelFileFromList()
{
    if (m_table->rowCount() == 0)
        return;
    // Deletes the table's current row, which need not be the one marked as playing. If no row is
    // current, removeItem gets null and does nothing.
    removeItem(m_table->currentItem());
    adjustColumnWidth();
}

void MediaPlayList::slot_ClearList()
{
    // clear() deletes the items, so the pointer to the marked one is reset beforehand. It leaves
    // the empty rows standing, which is why the row count is set to 0 as well.
    m_current = nullptr;
    m_table->clear();
    m_table->setRowCount(0);
    saveList();
}

void MediaPlayList::slot_onSetPlayMode(QAction* action)
{
    if (!action)
        return;
    m_playMode = action->data().toInt();
    zlog::Media.info("play list mode %d", m_playMode);
}

void MediaPlayList::slot_itemDoubleClicked(QTableWidgetItem* item)
{
    if (!item)
        return;
    // Marked before the signal goes out, so a directly connected slot already gets this path from
    // currentPath().
    markCurrentItem(item);
    emit s_itemDoubleClicked(item->data(kPathRole).toString());
}

void MediaPlayList::slot_MediaPlayMode()
{
    // popup() returns at once; the choice arrives later through the action group's triggered
    // signal.
    m_modeMenu->popup(m_modeButton->mapToGlobal(QPoint(0, 0)) + QPoint(-20, 20));
}

// Takes only right button presses on the table's viewport and passes everything else on. Returning
// true keeps the press from the table, so a right click does not move the selection.
bool MediaPlayList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_table->viewport() || event->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::RightButton)
        return QWidget::eventFilter(watched, event);
    // The press position is relative to the viewport, as itemAt expects, while the menu needs the
    // global one. Over empty space the item is null and all three actions are greyed out.
    QTableWidgetItem* item = m_table->itemAt(press->position().toPoint());
    for (QAction* action : {m_playAction, m_deleteAction, m_openPathAction})
        action->setEnabled(item != nullptr);
    // exec() waits until the menu closes and returns null when it is dismissed without a choice.
    QAction* chosen = m_contextMenu->exec(press->globalPosition().toPoint());
    if (!chosen || !item)
        return true;
    if (chosen == m_playAction) {
        // The same steps as for a double click, so listeners cannot tell the two apart.
        markCurrentItem(item);
        emit s_itemDoubleClicked(item->data(kPathRole).toString());
    } else if (chosen == m_deleteAction) {
        removeItem(item);
        adjustColumnWidth();
    } else if (chosen == m_openPathAction && m_services.showInFileManager) {
        m_services.showInFileManager(item->data(kPathRole).toString());
    }
    return true;
}
