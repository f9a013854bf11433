// The panel's form, its badge and free space, the server list and its notices.
#include "meeting/files/ui/FileShareViewLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/TextHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The first and last rows a table shows: a button scrolled out of its view lies where no
// click reaches it. None for an empty table; every row for one not laid out yet.
std::pair<int, int> rowsInView(const QTableWidget* table)
{
    const int first = table->rowAt(0);
    // The pair {0, -1} makes a loop from first to last run zero times, which is how shownPlaces
    // skips an empty table.
    if (first < 0)
        return {0, table->viewport()->height() > 0 ? -1 : table->rowCount() - 1};
    // Rows that end above the viewport's bottom leave nothing under its last pixel: two rows of 26
    // pixels in a view 100 high give -1 here, and the table's last row, 1, stands in.
    const int last = table->rowAt(table->viewport()->height() - 1);
    return {first, last < 0 ? table->rowCount() - 1 : last};
}

QToolButton* barButton(QWidget* parent, const char* name, const QString& icon, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

// Gives both tables the same look and behaviour. Sorting is left on, so code that fills rows has
// to switch it off first and on again afterwards. The columns must exist before the header section
// is sized.
void setUpTable(QTableWidget* table, const QStringList& headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTextElideMode(Qt::ElideMiddle);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setShowGrid(false);
    table->setSortingEnabled(true);
    table->setWordWrap(false);
    table->setAlternatingRowColors(true);
    QHeaderView* header = table->horizontalHeader();
    header->setHighlightSections(false);
    header->setMinimumSectionSize(100);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    header->resizeSection(0, 280);
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(21);
    table->verticalHeader()->setDefaultSectionSize(26);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
}

// The key under which a file type's icon is cached: the name from its last ".".
QString iconKey(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.mid(dot);
}

} // namespace

// Wires the form to the engine, the notices and the member module, and leaves the page disabled
// until res_listFileUpdate brings a listing. buildForm has to run first, since the connections use
// its widgets. A service may be unset, hence the tests before the calls.
FileShareViewLib::FileShareViewLib(QWidget* parent, QWidget* badgeAnchor, FileShareServices services)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName("FileShareViewLib");
    buildForm();
    setAcceptDrops(true);
    // Ctrl+V and Ctrl+O reach the panel when it has the focus.
    setFocusPolicy(Qt::StrongFocus);

    connect(m_serverTable, &QWidget::customContextMenuRequested, this,
            &FileShareViewLib::clientTabContextmenu);
    connect(m_clientTable, &QWidget::customContextMenuRequested, this,
            &FileShareViewLib::clientTabContextmenu);
    connect(m_uploadButton, &QToolButton::clicked, this, &FileShareViewLib::upload);
    connect(m_refreshButton, &QToolButton::clicked, this, &FileShareViewLib::refresh);

    if (CFileTransfer* transfer = m_services.transfer ? m_services.transfer() : nullptr) {
        connect(transfer, &CFileTransfer::s_listFileUpdate, this, &FileShareViewLib::res_listFileUpdate);
        connect(transfer, &CFileTransfer::s_statFileServer, this, &FileShareViewLib::res_statFileServer);
    } else {
        zlog::FileTran.warning("no file-transfer module: the net-disk page stays unavailable");
    }
    if (FileTransNotify* notices = m_services.notices ? m_services.notices() : nullptr) {
        connect(notices, &FileTransNotify::s_delFileNotify, this, &FileShareViewLib::res_delFileNotify);
        connect(notices, &FileTransNotify::s_fileTransferFinished, this,
                &FileShareViewLib::res_fileTransferFinished);
    }
    // The page is the receiver that bounds the callbacks' life, so the lambdas are not called
    // after the `this` they capture is gone.
    if (m_services.watchMembers)
        m_services.watchMembers(
            this, [this](short termId) { res_actorChanged(termId); }, [this] { res_rightChanged(); });

    m_serverTable->sortItems(1, Qt::AscendingOrder);
    // Zero until the server's figures come in; until then addUploadFiles refuses any file that is
    // not empty.
    m_freeBytes = 0;
    m_freeLabel->setText(tr("File services are temporarily unavailable"));
    setEnabled(false);
    updateUploadRight();
    m_unreadCount = 0;

    // Created after the form, since the callback reads its widgets. Methods that add or remove
    // rows call update() on it afterwards.
    m_places = new PlaceLogger(this, "Net disk", [this] { return shownPlaces(); });
    if (badgeAnchor) {
        m_badge = new RemindItemInfo(kBadgeId, badgeAnchor);
        RemindItemMgr::instance().addItem(m_badge);
    }
}

FileShareViewLib::~FileShareViewLib()
{
    // The manager is a shared instance and not part of the page, so the badge is taken out here,
    // under the condition under which it was registered.
    if (m_badge)
        RemindItemMgr::instance().removeItem(kBadgeId);
}

// Builds two halves in a vertical splitter: the server's files with refresh, note and free space,
// and below them the local transfers with the upload button. It sets the widget pointers that the
// other methods use without a null test.
void FileShareViewLib::buildForm()
{
    resize(808, 412);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setObjectName("verticalLayout");
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 9, 0, 0);

    auto* server = new QWidget(this);
    server->setObjectName("server");
    auto* serverLayout = new QVBoxLayout(server);
    serverLayout->setObjectName("verticalLayout_3");
    serverLayout->setSpacing(0);
    serverLayout->setContentsMargins(0, 0, 0, 0);
    auto* serverBar = new QWidget(server);
    serverBar->setObjectName("FileShareServerwidget");
    serverBar->setFixedHeight(27);
    auto* serverBarLayout = new QHBoxLayout(serverBar);
    serverBarLayout->setObjectName("horizontalLayout");
    serverBarLayout->setContentsMargins(3, 0, 3, 3);
    auto* title = new QLabel(tr("Shared files"), serverBar);
    title->setObjectName("label");
    serverBarLayout->addWidget(title);
    m_refreshButton = barButton(serverBar, "refreshButton", ":/Res/refresh.png", tr("Refresh"));
    serverBarLayout->addWidget(m_refreshButton);
    serverBarLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_noteLabel = new QLabel(serverBar);
    m_noteLabel->setObjectName("label_4");
    m_noteLabel->setTextFormat(Qt::PlainText);
    const QString word = m_services.meetingWord ? m_services.meetingWord() : QString();
    m_noteLabel->setText(tr("Note: The files will be deleted at the end of the %1!").arg(word));
    serverBarLayout->addWidget(m_noteLabel);
    serverBarLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_freeLabel = new QLabel(tr("Free space:"), serverBar);
    m_freeLabel->setObjectName("label_3");
    serverBarLayout->addWidget(m_freeLabel);
    serverLayout->addWidget(serverBar);
    m_serverTable = new myTableWidget(server);
    m_serverTable->setObjectName("serverTable");
    // The column order is a contract: fillServerRow and updateServerRow address name 0, owner 1,
    // time 2, size 3 and operation 4 by number. For the client table addClientRow relies on name
    // 0, size 1, status 2 and operation 3.
    setUpTable(m_serverTable,
               {tr("File name"), tr("Owner"), tr("Last modified time "), tr("Size"), tr("Operation")});
    m_serverTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_serverTable->setColumnWidth(2, 130);
    serverLayout->addWidget(m_serverTable);

    auto* client = new QWidget(this);
    client->setObjectName("client");
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setObjectName("verticalLayout_4");
    clientLayout->setSpacing(2);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    auto* clientBar = new QWidget(client);
    clientBar->setObjectName("widget_5");
    clientBar->setFixedHeight(24);
    auto* clientBarLayout = new QHBoxLayout(clientBar);
    clientBarLayout->setObjectName("horizontalLayout_2");
    clientBarLayout->setContentsMargins(3, 0, 3, 0);
    m_localLabel = new QLabel(tr("Local area"), clientBar);
    m_localLabel->setObjectName("label_2");
    clientBarLayout->addWidget(m_localLabel);
    m_uploadButton = barButton(clientBar, "uploadButton", ":/Res/upload.png", tr("Upload"));
    clientBarLayout->addWidget(m_uploadButton);
    clientBarLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    clientLayout->addWidget(clientBar);
    m_clientTable = new QTableWidget(client);
    m_clientTable->setObjectName("clientTable");
    setUpTable(m_clientTable, {tr("File name"), tr("Size"), tr("Status"), tr("Operation")});
    m_clientTable->setSelectionMode(QAbstractItemView::NoSelection);
    // The status texts ("Download completed") fit without being cut.
    m_clientTable->setColumnWidth(2, 160);
    m_clientTable->setColumnWidth(3, 200);
    clientLayout->addWidget(m_clientTable);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(server);
    splitter->addWidget(client);
    // Neither half can be dragged shut, so both tables keep some room. The stretch factors share
    // out extra height 7 to 3.
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 7);
    splitter->setStretchFactor(1, 3);
    pageLayout->addWidget(splitter);
    setTabOrder(m_refreshButton, m_serverTable);
    setTabOrder(m_serverTable, m_uploadButton);
    setTabOrder(m_uploadButton, m_clientTable);
}

// One decimal in units of 1048576 bytes: 1572864 gives "1.5MB".
QString FileShareViewLib::formatSizeMB(qint64 bytes)
{
    return QStringLiteral("%1MB").arg(static_cast<double>(bytes) / 1048576.0, 0, 'f', 1);
}

// Rounds up to whole KiB, so a file of one byte shows as 1KB and not as 0; zero and negative sizes
// show as 0KB. 1234567 bytes make 1206 and read "1,206KB".
QString FileShareViewLib::formatSizeKB(qint64 bytes)
{
    const qint64 kib = bytes > 0 ? (bytes + 1023) / 1024 : 0;
    QString digits = QString::number(kib);
    // Commas go in from the right, so an insertion does not shift the places still to come:
    // "1234567" gets one at 4, then one at 1. The test i > 0 keeps "123" from starting with a
    // comma.
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits + QStringLiteral("KB");
}

// A visible page has nothing unread, so the count becomes 0 then whatever is passed;
// res_fileTransferFinished can add one without checking.
void FileShareViewLib::setUnreadCount(int n)
{
    m_unreadCount = isVisible() ? 0 : n;
    zlog::FileTran.info("net-disk unread count %d", m_unreadCount);
    RemindItemMgr::instance().setRemindCount(kBadgeId, m_unreadCount);
}

void FileShareViewLib::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt marks the widget visible before it sends the show event, so the visibility test in
    // refresh passes here. This request makes up for the listings not asked for while the page was
    // hidden.
    refresh();
    setUnreadCount(0);
    setFocus(Qt::OtherFocusReason);
}

void FileShareViewLib::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    setUnreadCount(0);
}

void FileShareViewLib::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// Asks the engine for the file list; the rows change when res_listFileUpdate runs. A hidden page
// asks for nothing, as showEvent will do so.
void FileShareViewLib::refresh()
{
    if (!isVisible())
        return;
    if (CFileTransfer* transfer = m_services.transfer ? m_services.transfer() : nullptr)
        transfer->listFile();
}

void FileShareViewLib::queryLimit()
{
    if (CFileTransfer* transfer = m_services.transfer ? m_services.transfer() : nullptr)
        transfer->statFileServer();
}

void FileShareViewLib::res_rightChanged()
{
    updateUploadRight();
}

// Without a rights service the button is off. While the page itself is disabled the button stays
// unusable whatever is set here, as Qt disables children along with their parent.
void FileShareViewLib::updateUploadRight()
{
    m_uploadButton->setEnabled(m_services.hasRight && m_services.hasRight(RIGHT_UPLOAD_FILE));
}

// The own role is what matters: together with ownership it decides whether res_delServFile allows
// a deletion, so a change can alter the delete link of any row.
void FileShareViewLib::res_actorChanged(short terminalId)
{
    if (!m_services.myTermId || terminalId != m_services.myTermId())
        return;
    for (int row = 0; row < m_serverTable->rowCount(); ++row)
        if (operItem* cell = m_serverTable->operCell(row))
            cell->updateDelLink();
}

void FileShareViewLib::res_statFileServer(const FileServer::StatResponse& statRs)
{
    m_freeBytes = freeBytesOf(statRs.totalSpace, statRs.usedSpace);
    m_freeLabel->setText(tr("Free space:") + formatSizeMB(m_freeBytes));
    zlog::FileTran.info("net-disk free space %lld bytes", static_cast<long long>(m_freeBytes));
}

// Turns two KiB counts into free bytes: 1000 total and 400 used give 600 KiB, or 614400 bytes; 400
// total and 1000 used give 0.
qint64 FileShareViewLib::freeBytesOf(qint64 totalKiB, qint64 usedKiB)
{
    // KiB counts of the servers; a server that reports more used than it holds has none.
    // Any figure a server sends stays in range: the difference saturates and the product
    // is clamped before it is formed.
    constexpr qint64 kMaxKiB = std::numeric_limits<qint64>::max() / 1024;
    qint64 freeKiB = 0;
    // The difference overflows upward when a huge total meets a negative used count, and downward
    // when a very negative total meets a positive one. The sign of usedKiB tells the two apart.
    if (__builtin_sub_overflow(totalKiB, usedKiB, &freeKiB))
        freeKiB = usedKiB < 0 ? kMaxKiB : 0;
    return std::clamp<qint64>(freeKiB, 0, kMaxKiB) * 1024;
}

// Brings the server table in line with a listing and keeps the rows that are still valid. The
// order matters: update known rows and collect new ones, remove rows not listed, append new ones
// up to the limit, then sort. It also enables the page that the constructor left disabled.
void FileShareViewLib::res_listFileUpdate(const FileServer::UserFileSeq& userFiles)
{
    setEnabled(true);
    // Sorting could move rows as their texts change and break the row numbers in `shown` and
    // `seen`; painting is held back until the table is whole. A return added before the end must
    // switch both on again.
    m_serverTable->setSortingEnabled(false);
    m_serverTable->setUpdatesEnabled(false);

    // The rows shown before this pass, by the page's key. Rows are only updated until the
    // pass ends, so a row found here keeps its index, and only such rows are marked seen.
    const int shownRows = m_serverTable->rowCount();
    QHash<ServerRowKey, int> shown;
    shown.reserve(shownRows);
    for (int row = 0; row < shownRows; ++row)
        if (const auto* item = dynamic_cast<const SvrFileNameItem*>(m_serverTable->item(row, 0)))
            shown.insert({item->info().ownerId, item->info().fileName}, row);
    std::vector<bool> seen(static_cast<size_t>(shownRows), false);

    QSet<ServerRowKey> listed;
    std::vector<SvrFileInfo> fresh;
    int duplicates = 0;
    for (const FileServer::UserFiles& owner : userFiles) {
        for (const FileServer::FileInfo& file : owner.files) {
            // A file that is not finished is passed over, so if it had a row, that row stays
            // unseen and is removed below.
            if (file.fstatus != FileServer::FILE_FINISHED)
                continue;
            SvrFileInfo info;
            info.ownerId = owner.ownerId;
            info.fileName = QString::fromStdString(file.fileName);
            info.modifyTime = QString::fromStdString(file.modifyTime);
            info.size = file.srcSize;
            // A name the engine would refuse to fetch is no file of this list.
            if (!isBareTransferName(info.fileName)) {
                zlog::FileTran.warning("listed file of %d skipped: not a bare name", owner.ownerId);
                continue;
            }
            // One row per owner and name as shown: a file listed twice, or two names that
            // decode to the same text, show once, with the first record.
            const ServerRowKey key{info.ownerId, info.fileName};
            if (listed.contains(key)) {
                ++duplicates;
                continue;
            }
            listed.insert(key);
            const auto row = shown.constFind(key);
            if (row == shown.constEnd()) {
                fresh.push_back(std::move(info));
            } else {
                seen[static_cast<size_t>(row.value())] = true;
                updateServerRow(row.value(), info);
            }
        }
    }
    if (duplicates > 0)
        zlog::FileTran.warning("net-disk list names %d files more than once: shown once", duplicates);

    // Rows no longer listed go, in runs from the bottom up.
    for (int row = shownRows - 1; row >= 0;) {
        if (seen[static_cast<size_t>(row)]) {
            --row;
            continue;
        }
        int first = row;
        // Extends the run upward over neighbours that are unseen too. With rows 0 to 5, of which 0
        // and 3 are seen, the calls remove 4 to 5 and then 1 to 2. Going from the bottom keeps the
        // lower row numbers equal to their places in `seen`.
        while (first > 0 && !seen[static_cast<size_t>(first - 1)])
            --first;
        m_serverTable->model()->removeRows(first, row - first + 1);
        row = first - 1;
    }

    // New files fill the rows the list may still take; the rest wait for a later listing.
    const int room = std::max(0, kMaxServerRows - m_serverTable->rowCount());
    // With a limit of 1000, say, 990 rows kept and 25 new files, 10 are added and 15 are counted
    // in the log line.
    const int added = std::min(room, static_cast<int>(fresh.size()));
    if (added < static_cast<int>(fresh.size()))
        zlog::FileTran.warning("net-disk list holds %d rows: %d listed files not shown", kMaxServerRows,
                               static_cast<int>(fresh.size()) - added);
    int row = m_serverTable->rowCount();
    m_serverTable->setRowCount(row + added);
    for (int i = 0; i < added; ++i)
        fillServerRow(row++, fresh[static_cast<size_t>(i)]);

    m_serverTable->setUpdatesEnabled(true);
    m_serverTable->setSortingEnabled(true);
    zlog::FileTran.info("net-disk list shows %d files", m_serverTable->rowCount());
    m_places->update();
}

// Searches by the record in column 0, not by the shown text. Gives -1 when no row has both this
// name and this owner; one name under two owners is two files.
int FileShareViewLib::findServerRow(const QString& name, short ownerId) const
{
    for (int row = 0; row < m_serverTable->rowCount(); ++row) {
        const auto* item = dynamic_cast<const SvrFileNameItem*>(m_serverTable->item(row, 0));
        if (item && item->info().fileName == name && item->info().ownerId == ownerId)
            return row;
    }
    return -1;
}

// Fills an empty row and needs sorting off, as it writes cell by cell to a fixed row number. The
// name item carries the record for findServerRow, and the operation cell carries the id for its
// download and delete signals.
void FileShareViewLib::fillServerRow(int row, const SvrFileInfo& info)
{
    auto* name = new SvrFileNameItem(info);
    name->setText(info.fileName);
    name->setIcon(fileIcon(info.fileName));
    m_serverTable->setItem(row, 0, name);
    auto* owner = new QTableWidgetItem(
        m_services.nicknameWithHistory ? m_services.nicknameWithHistory(info.ownerId) : QString());
    owner->setTextAlignment(Qt::AlignCenter);
    m_serverTable->setItem(row, 1, owner);
    m_serverTable->setItem(row, 2, new QTableWidgetItem(info.modifyTime));
    auto* size = new fileSizeItem;
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->setSize(info.size);
    size->setText(formatSizeKB(info.size));
    m_serverTable->setItem(row, 3, size);
    auto* cell = new operItem(m_serverTable, TransFileID(info.ownerId, info.fileName, 0, 1), m_services);
    connect(cell, &operItem::s_beginDownload, this, &FileShareViewLib::res_beginDownLoad);
    connect(cell, &operItem::s_delFileReq, this, &FileShareViewLib::res_delServFile);
    // In its cell's place from the start: the table places cells only when it next lays
    // itself out, and until then the new cells lie on top of each other at the viewport's
    // corner, where the next paint draws every one of them, each clipped against all others.
    cell->setGeometry(m_serverTable->columnViewportPosition(4), m_serverTable->rowViewportPosition(row),
                      m_serverTable->columnWidth(4), m_serverTable->rowHeight(row));
    m_serverTable->setCellWidget(row, 4, cell);
    cell->installEventFilter(this);
    zlog::FileTran.detail("Add2SvrList; fileName is: %s", info.fileName.toLocal8Bit().constData());
    zlog::FileTran.info("net-disk row %s of \"%s\"", info.fileName.toUtf8().constData(),
                        owner->text().toUtf8().constData());
}

// Refreshes what can differ for a known file. Owner and name are the key by which the row was
// found, so the name text, the icon and the operation cell with its id stay as they are; the
// nickname is read again.
void FileShareViewLib::updateServerRow(int row, const SvrFileInfo& info)
{
    auto* name = dynamic_cast<SvrFileNameItem*>(m_serverTable->item(row, 0));
    if (!name)
        return;
    name->setInfo(info);
    if (QTableWidgetItem* owner = m_serverTable->item(row, 1))
        owner->setText(m_services.nicknameWithHistory ? m_services.nicknameWithHistory(info.ownerId)
                                                      : QString());
    if (QTableWidgetItem* time = m_serverTable->item(row, 2))
        time->setText(info.modifyTime);
    auto* size = dynamic_cast<fileSizeItem*>(m_serverTable->item(row, 3));
    if (!size) {
        zlog::FileTran.error("assert: server row %d has no size item", row);
        return;
    }
    size->setSize(info.size);
    size->setText(formatSizeKB(info.size));
}

void FileShareViewLib::removeServerRow(const QString& name, short ownerId)
{
    const int row = findServerRow(name, ownerId);
    if (row >= 0)
        m_serverTable->removeRow(row);
}

// Picks an icon by the file's ending and caches it, so "a.pdf" and "b.pdf" cost one lookup. It
// tries the theme's icon for the type, then the generic one, then the program's own; that fallback
// is cached under the key too.
QIcon FileShareViewLib::fileIcon(const QString& fileName)
{
    const QString key = iconKey(fileName);
    const auto cached = m_iconCache.constFind(key);
    if (cached != m_iconCache.constEnd())
        return cached.value();
    // Goes by the name alone: the file lies on the server, so there is no local content to look
    // at.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    // The plain icon is read once: each read decodes its PNG again.
    if (icon.isNull()) {
        if (m_plainIcon.isNull())
            m_plainIcon = QIcon(QStringLiteral(":/Res/services.png"));
        icon = m_plainIcon;
    }
    m_iconCache.insert(key, icon);
    return icon;
}

int FileShareViewLib::messageBox(QWidget* parent, int icon, const QString& title, const QString& text,
                                 int buttons, int defaultButton)
{
    if (!m_services.messageBox)
        return 0;
    return m_services.messageBox(parent, icon, title, text, buttons, defaultButton);
}

QWidget* FileShareViewLib::boxParent()
{
    QWidget* main = m_services.mainWidget ? m_services.mainWidget() : nullptr;
    return main ? main : this;
}

// Deletes a shared file: an own one, or anybody's for the host and the presenter. The id is a copy
// because the log line still needs it after removeServerRow has dropped the row whose cell sent
// it.
void FileShareViewLib::res_delServFile(TransFileID fileID)
{
    const short me = m_services.myTermId ? m_services.myTermId() : short(0);
    const bool allowed = fileID.ownerId == me || (m_services.isHost && m_services.isHost()) ||
                         (m_services.isPresenter && m_services.isPresenter());
    if (!allowed) {
        messageBox(boxParent(), ZTMsgBox::Critical, tr("Do not have permission"),
                   tr("Sorry, you do not have permission to delete"), ZTMsgBox::Ok);
        return;
    }
    const int answer = messageBox(boxParent(), ZTMsgBox::Question, tr("Delete file"),
                                  tr("You sure you want to delete '%1'?").arg(fileID.fileName),
                                  ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes);
    if (answer == ZTMsgBox::No)
        return;
    if (CFileTransfer* transfer = m_services.transfer ? m_services.transfer() : nullptr)
        transfer->delFile(fileID);
    // The row goes without waiting for the server. If the deletion fails there, the file is still
    // in the next listing and gets a row again.
    removeServerRow(fileID.fileName, fileID.ownerId);
    zlog::FileTran.info("net-disk file deleted: %s", fileID.toString().constData());
    m_places->update();
}

// Reports a deletion and drops the row. The operator is looked up among the present members and
// has an empty name after leaving, while the owner's lookup also covers members who left.
void FileShareViewLib::res_delFileNotify(short operatorId, short ownerId, const QString& fileName,
                                         FileServer::FileType)
{
    zlog::FileTran.detail("res_delFileNotify");
    const QString operatorName =
        m_services.memberNickname ? m_services.memberNickname(operatorId) : QString();
    const QString ownerName =
        m_services.nicknameWithHistory ? m_services.nicknameWithHistory(ownerId) : QString();
    // The arg() that takes several strings fills the places in one pass, so a nickname that
    // contains "%2" is not itself filled in.
    if (m_services.systemMessage)
        m_services.systemMessage(tr("\"%1\" deleted \"%2\"'s file:%3").arg(operatorName, ownerName, fileName),
                                 ownerId);
    const int row = findServerRow(fileName, ownerId);
    // Having no row is normal after an own deletion, as res_delServFile has removed it already.
    if (row >= 0) {
        m_serverTable->removeRow(row);
        zlog::FileTran.info("net-disk row removed after a deletion notice: %d files",
                            m_serverTable->rowCount());
        m_places->update();
    }
    // The deletion changes the free space, so the figures are asked for again. With `this` as its
    // context the timer does not fire into a destroyed page.
    QTimer::singleShot(10, this, &FileShareViewLib::queryLimit);
}

void FileShareViewLib::res_fileTransferFinished(short ownerId, const QString& fileName,
                                                FileServer::FileType fileType)
{
    if (fileType != FileServer::FT_SHARE_FILE)
        return;
    const QString ownerName = m_services.memberNickname ? m_services.memberNickname(ownerId) : QString();
    const QString format = tr("\"%1\" uploaded file:%2");
    if (m_services.systemMessage)
        m_services.systemMessage(format.arg(ownerName, fileName), ownerId);
    // The chat shows rich text: the names go in escaped.
    if (m_services.isMemberVisible && m_services.isMemberVisible(ownerId) && m_services.chatLine)
        m_services.chatLine(format.arg(escapeRichText(ownerName), escapeRichText(fileName)));
    // One of these two calls takes effect: a hidden page raises its unread count and refresh
    // returns at once, while a visible page sets the count to 0 and asks for the list.
    setUnreadCount(m_unreadCount + 1);
    refresh();
}

// Builds the menu for a right click: download and delete for the selected server row, upload and
// paste in both tables. The caller has to delete the menu, which otherwise lives as long as the
// page.
QMenu* FileShareViewLib::buildContextMenu(QTableWidget* table, const QPoint& pos)
{
    auto* menu = new QMenu(this);
    // The probe is at the left edge and not at the click, because the operation column holds a
    // widget and no item, and itemAt would find nothing for a click there.
    if (table == m_serverTable && m_serverTable->itemAt(QPoint(0, pos.y()))) {
        const int row = firstSelectedRow(m_serverTable);
        if (row >= 0) {
            menu->addAction(QIcon(":/Res/downfile.png"), tr("Download"), m_serverTable,
                            &myTableWidget::res_downTriggered);
            QAction* del = menu->addAction(QIcon(":/Res/delete.png"), tr("Delete"), m_serverTable,
                                           &myTableWidget::res_delTriggered);
            operItem* cell = m_serverTable->operCell(row);
            del->setEnabled(cell && cell->canDelete());
        }
    }
    const bool mayUpload = m_services.hasRight && m_services.hasRight(RIGHT_UPLOAD_FILE);
    QAction* uploadAction =
        menu->addAction(QIcon(":/Res/upload.png"), tr("Upload file"), this, &FileShareViewLib::upload);
    uploadAction->setShortcut(QKeySequence::Open);
    QAction* paste = menu->addAction(tr("Paste file"), this, &FileShareViewLib::pasteSlot);
    paste->setShortcut(QKeySequence::Paste);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    paste->setEnabled(mayUpload && clip && clip->hasUrls());
    uploadAction->setEnabled(mayUpload);
    return menu;
}

void FileShareViewLib::clientTabContextmenu(const QPoint& pos)
{
    // sender() is valid while a signal calls the slot directly, so this method must be reached
    // through its connections and not called by hand.
    auto* table = qobject_cast<QTableWidget*>(sender());
    if (!table) {
        zlog::FileTran.error("assert: context menu from a sender that is no table");
        return;
    }
    QMenu* menu = buildContextMenu(table, pos);
    // exec() blocks until the menu closes. The menu is freed after that, since a new one is built
    // for each right click and they would pile up under the page.
    menu->exec(QCursor::pos());
    menu->deleteLater();
}

// Installed on the operation cells of both tables. It watches and does not swallow the events, so
// the cells still get them.
bool FileShareViewLib::eventFilter(QObject* watched, QEvent* event)
{
    // The table places its cells when it lays itself out, after the rows came.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        m_places->update();
    return QWidget::eventFilter(watched, event);
}

// Lists the controls now in view as pairs of name and widget, for m_places. Server rows are named
// by owner and file, as in "download 7/report.pdf", because two owners can share a file name.
QList<QPair<QString, QWidget*>> FileShareViewLib::shownPlaces() const
{
    QList<QPair<QString, QWidget*>> shown{
        {"uploadButton", m_uploadButton}, {"refreshButton", m_refreshButton}, {"localArea", m_localLabel}};
    const auto [firstServerRow, lastServerRow] = rowsInView(m_serverTable);
    for (int row = firstServerRow; row <= lastServerRow; ++row) {
        const auto* item = dynamic_cast<const SvrFileNameItem*>(m_serverTable->item(row, 0));
        operItem* cell = m_serverTable->operCell(row);
        if (!item || !cell)
            continue;
        const QString tag = QString::number(item->info().ownerId) + '/' + item->info().fileName;
        shown.append({"download " + tag, cell->downloadLabel()});
        shown.append({"delete " + tag, cell->deleteLabel()});
    }
    const auto [firstClientRow, lastClientRow] = rowsInView(m_clientTable);
    for (int row = firstClientRow; row <= lastClientRow; ++row) {
        const QTableWidgetItem* item = m_clientTable->item(row, 0);
        const clientOperCell* cell = operCellOf(row);
        if (!item || !cell)
            continue;
        // The two labels of a client row change their names with its state: "first a.txt" and
        // "cancel a.txt" become "open a.txt" and "openDir a.txt" once the transfer has finished.
        const bool finished = cell->state() == clientOperCell::Finished;
        shown.append({(finished ? "open " : "first ") + item->text(), cell->firstLabel()});
        shown.append({(finished ? "openDir " : "cancel ") + item->text(), cell->secondLabel()});
    }
    return shown;
}
