/*
 * Shows the history file page by page in a dialog that exists at most once through showHistory.
 * The page box is the centre: the buttons only change its index, the change signal calls showPage,
 * and showPage loads the records and updates the buttons. currentPage remembers the page shown
 * before, and comparing it with the new one decides whether the view starts at the top or at the
 * end. The first and last page buttons set it to a value outside the range to choose that
 * direction.
 */
#include "meeting/chat/ui/IMHistory.h"

#include "meeting/chat/ChatText.h"
#include "meeting/chat/IMHistoryFile.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/IMTexthEdit.h"
#include "meeting/widgets/SaveFileAsk.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// A QPointer empties itself when the dialog is deleted, which happens on close, so a stale address
// is not returned.
QPointer<IMHistory>& openSlot()
{
    static QPointer<IMHistory> open;
    return open;
}

} // namespace

IMHistory::IMHistory(QWidget* parent, IMHistoryFile* history_)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), history(history_)
{
    setTitleBar(new StandardTitleBar(this, 3), true);
    auto* content = new QWidget(this);
    content->setObjectName("IMHistory");
    content->setWindowTitle(tr("Chat history"));
    auto* outer = new QVBoxLayout(content);
    outer->setObjectName("verticalLayout");
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    exportButton = new QPushButton(tr("Export"), content);
    exportButton->setObjectName("pushButton_export");
    top->addWidget(exportButton);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The find row has no function yet: both stay disabled.
    auto* findEdit = new QLineEdit(content);
    findEdit->setObjectName("lineEdit");
    findEdit->setEnabled(false);
    top->addWidget(findEdit);
    auto* findButton = new QPushButton(tr("Find"), content);
    findButton->setObjectName("pushButton_find");
    findButton->setEnabled(false);
    top->addWidget(findButton);
    outer->addLayout(top);
    view = new IMTexthEdit(content);
    view->setObjectName("textBrowser_history");
    view->setFocusPolicy(Qt::StrongFocus);
    outer->addWidget(view);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    const auto pageButton = [&](const char* name, const QString& text) {
        auto* button = new QPushButton(text, content);
        button->setObjectName(name);
        bottom->addWidget(button);
        return button;
    };
    beginButton = pageButton("pushButton_begin", QStringLiteral("|<"));
    prevButton = pageButton("pushButton_prev", QStringLiteral("<"));
    nextButton = pageButton("pushButton_next", QStringLiteral(">"));
    endButton = pageButton("pushButton_end", QStringLiteral(">|"));
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottom->addWidget(new QLabel(tr("Page"), content));
    pageBox = new QComboBox(content);
    pageBox->setObjectName("comboBox_page");
    pageBox->setMinimumWidth(70);
    bottom->addWidget(pageBox);
    bottom->addWidget(new QLabel(content));
    pagesLabel = new QLabel(content);
    pagesLabel->setObjectName("label_pages");
    bottom->addWidget(pagesLabel);
    outer->addLayout(bottom);
    setContentWidget(content, true);
    setAttribute(Qt::WA_DeleteOnClose);
    setContentsMargins(0, 0, 0, 0);
    resize(533, 450);
    setMinimumSize(533, 450);

    const int count = history ? history->msgCount() : 0;
    // Rounds up and never falls below one page: 0 messages give -1 / 20 + 1 = 1, 40 give 2 and 41
    // give 3. The count is taken once, so messages stored later add no page to an open dialog.
    pageCount = (count - 1) / kPageSize + 1;
    for (int i = 1; i <= pageCount; ++i)
        pageBox->addItem(QStringLiteral("%1").arg(i));
    // Adding the first item made index 0 current. Going back to -1 lets the later jump to the last
    // page count as a change even when there is only one page. The signal is not connected yet, so
    // nothing loads here.
    pageBox->setCurrentIndex(-1);
    pagesLabel->setText(tr("Total %1 pages").arg(pageCount));
    exportButton->setEnabled(count > 0);
    // All four page buttons stay disabled until a page has been shown.
    updatePageButtons(-1);
    connect(beginButton, &QPushButton::clicked, this, &IMHistory::beginBtnCilckedSlot);
    connect(prevButton, &QPushButton::clicked, this, &IMHistory::prevBtnCilckedSlot);
    connect(nextButton, &QPushButton::clicked, this, &IMHistory::nextBtnCilckedSlot);
    connect(endButton, &QPushButton::clicked, this, &IMHistory::endBtnCilckedSlot);
    connect(pageBox, &QComboBox::currentIndexChanged, this, &IMHistory::pageComboxChangedSlot);
    connect(exportButton, &QPushButton::clicked, this, &IMHistory::exportBtnSlot);
    view->clear();
    // Without this the browser would try to load a clicked link itself; anchorClickedSlot decides
    // instead.
    view->setOpenLinks(false);
    view->setReadOnly(true);
    connect(view, &QTextBrowser::anchorClicked, this, &IMHistory::anchorClickedSlot);
}

IMHistory::~IMHistory()
{
    // Cleared only if the slot still names this dialog, since one built directly through the
    // constructor is not registered.
    if (openSlot() == this)
        openSlot() = nullptr;
}

IMHistory* IMHistory::openDialog()
{
    return openSlot();
}

// When a dialog is already open, both arguments are ignored and that dialog comes to the front
// with the page it shows. A new one is shown first and then filled by the jump to the last page.
IMHistory* IMHistory::showHistory(QWidget* parent, IMHistoryFile* history)
{
    if (IMHistory* open = openSlot()) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* dialog = new IMHistory(parent, history);
    openSlot() = dialog;
    dialog->show();
    dialog->endBtnCilckedSlot();
    return dialog;
}

void IMHistory::beginBtnCilckedSlot()
{
    // Below every page, so showPage(0) counts as a move forward and starts at the top.
    currentPage = -1;
    pageBox->setCurrentIndex(0);
}

void IMHistory::prevBtnCilckedSlot()
{
    if (pageBox->currentIndex() != 0)
        pageBox->setCurrentIndex(pageBox->currentIndex() - 1);
}

void IMHistory::nextBtnCilckedSlot()
{
    if (pageBox->currentIndex() < pageCount - 1)
        pageBox->setCurrentIndex(pageBox->currentIndex() + 1);
}

void IMHistory::endBtnCilckedSlot()
{
    // One past the last index, so showPage takes the last page for a step back and scrolls to its
    // end, where the newest messages are.
    currentPage = pageCount;
    pageBox->setCurrentIndex(pageCount - 1);
}

void IMHistory::pageComboxChangedSlot(int index)
{
    // Skips a page that is already on show; the jumps to either end change currentPage beforehand
    // and so pass.
    if (index != currentPage)
        showPage(index);
}

void IMHistory::showPage(int page)
{
    if (page < 0)
        return;
    const int count = history ? history->msgCount() : 0;
    const int first = page * kPageSize;
    // The last page may be short: with 45 messages page 2 covers 40 to 44. Without a history the
    // count is 0, so the loop does not run and the null pointer is not used.
    const int end = std::min(first + kPageSize, count);
    view->clear();
    QTextCursor cursor = view->textCursor();
    const QTextBlockFormat blockFormat = view->document()->firstBlock().blockFormat();
    // Starts empty for each page, so a page opens with a date line even if the previous one ended
    // on the same date.
    QString lastDate;
    const auto insert = [&](const QString& html) {
        cursor.insertHtml(html);
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(blockFormat);
    };
    for (int n = first; n < end; ++n) {
        QString text;
        if (!history->readMsg(n, text))
            continue;
        const int bracket = text.indexOf(QLatin1Char('['));
        // A record without a bracket, or with nothing before it, has no readable head and is left
        // out.
        if (bracket <= 0)
            continue;
        const QString date = text.mid(bracket + 1, 10);
        // Takes the ten date characters and the one behind them out of the bracket, because the
        // date line above now carries them; the rest of the bracket stays.
        text.remove(bracket + 1, 11);
        if (date != lastDate) {
            lastDate = date;
            insert(QObject::tr("<br />%1 %2<hr>").arg(tr("Date"), date.toHtmlEscaped()));
        }
        insert(text);
    }
    // Pictures of the page show when they are in Tmp or compiled.
    view->rescaleImages();
    QScrollBar* bar = view->verticalScrollBar();
    // Going forward starts at the top, going back at the end, so reading continues where it left
    // off. This must come before currentPage changes, and after the text is in, as the maximum
    // depends on its height.
    bar->setValue(page > currentPage ? 0 : bar->maximum());
    currentPage = page;
    updatePageButtons(page);
}

void IMHistory::updatePageButtons(int page)
{
    beginButton->setEnabled(page > 0);
    prevButton->setEnabled(page > 0);
    nextButton->setEnabled(page >= 0 && page < pageCount - 1);
    endButton->setEnabled(page >= 0 && page < pageCount - 1);
}

// Exports the whole history and not just the page shown. Without a main window the proposed name
// starts with the underscore; an empty target writes nothing.
void IMHistory::exportBtnSlot()
{
    QString stem;
    if (fullMeetUi* main = fullMeetUi::instance())
        stem = main->getMeetSubjectForFile();
    removeTrailingSlash(stem);
    const QString proposed = stem + QStringLiteral("_") + tr("Chat Log") + QStringLiteral(".html");
    const QString target = askSaveFileName(this, tr("Save File"), proposed, tr("Html (*.html)"));
    if (!target.isEmpty() && history)
        history->saveAsHtml(target);
}

void IMHistory::anchorClickedSlot(QUrl url)
{
    // The record's rule: http, https and ftp only, "www." as http; sender links do nothing.
    const QUrl address = chattext::openableAddress(url.toString());
    if (address.isValid())
        openUrlInBrowser(address.toString());
}
