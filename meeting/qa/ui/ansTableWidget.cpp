/*
 * Shows questions as rows that can be found again while the table sorts itself. Each row keeps its
 * question's id in the type cell; updates look the row up by that id, switch sorting off, change
 * the cells and switch it on again. That last step re-sorts at once, so a row number taken before
 * it may be stale. A click on a link in a row's answerOperCell travels as id and label type to
 * slot_lableClicked, which calls the module or opens a quesOpeUi dialog. Without the modules,
 * names, times and state texts stay empty.
 */
#include "meeting/qa/ui/ansTableWidget.h"

#include "external/logging/ztlog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/qa/ui/quesOpeUi.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/TextHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

namespace C = Conference;

namespace {

// Column widths but the question's, which takes what is left.
constexpr int kTableWidths[] = {85, 70, 80, 70, 70, 0, 150};
// The sum of the widths above, 85 + 70 + 80 + 70 + 70 + 150 = 525. Change both together, or
// fitColumns gives the question column the wrong remainder.
constexpr int kTableFixedWidth = 525;

// A text on one line: its line breaks become tabs.
QString singleLine(const std::string& utf8)
{
    return QString::fromStdString(utf8).replace(QLatin1Char('\n'), QLatin1Char('\t'));
}

} // namespace

commonTableItem::commonTableItem(const QString& text) : QTableWidgetItem(text, 0)
{
    // The editable flag is left out, so the cells stay read-only whatever the edit triggers are.
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Compares the bytes of the texts in the local 8-bit encoding, not numbers or words: "10" sorts
// before "9" and "Z" before "a", and the order of other characters depends on the system's
// encoding.
bool commonTableItem::operator<(const QTableWidgetItem& other) const
{
    return qstrcmp(text().toLocal8Bit(), other.text().toLocal8Bit()) < 0;
}

answerOperCell::answerOperCell(QWidget* parent, int id) : QWidget(parent), m_id(id)
{
    qRegisterMetaType<answerOperCell::labelType>("answerOperCell::labelType");
    initial();
}

void answerOperCell::initial()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch();
    const auto link = [](int value, const QString& word) {
        return QStringLiteral("<a href='%1'>%2</a>").arg(value).arg(word);
    };
    // The order must follow labelType, since updateLabel uses its values as indexes into m_labels.
    // The second text is a plain span without a link, so a click on it emits nothing.
    const QString texts[6] = {
        link(LABEL_ANSWER, tr("Answer")),
        QStringLiteral("<span style='color:#535353;text-decoration:underline'>%1</span>").arg(tr("Answer")),
        link(LABEL_PUBLISH, tr("Publish")),
        link(LABEL_UNPUBLISH, tr("Unpublish")),
        link(LABEL_MODIFY, tr("Modify")),
        link(LABEL_DETAIL, tr("Detail")),
    };
    for (int k = 0; k < 6; ++k) {
        m_labels[k] = new QLabel(texts[k], this);
        m_labels[k]->setTextFormat(Qt::RichText);
        m_labels[k]->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(m_labels[k], &QLabel::linkActivated, this, &answerOperCell::clickedLinkSlot);
        layout->addWidget(m_labels[k]);
    }
    layout->addStretch();
}

void answerOperCell::setState(int state)
{
    m_state = state;
    updateLabel();
}

// The state alone decides what is offered. A question that is not public shows Publish, Modify and
// Detail; a published one Unpublish, Modify and Detail; a deleted one only Detail.
void answerOperCell::updateLabel()
{
    // Painting is held back while the labels change, so that no mixture of old and new links
    // appears.
    setUpdatesEnabled(false);
    const int s = m_state;
    m_labels[LABEL_ANSWER]->setVisible(s == C::QS_NOT_REPLIED);
    m_labels[LABEL_ANSWERING]->setVisible(s == C::QS_REPLYING);
    m_labels[LABEL_PUBLISH]->setVisible(s == C::QS_NOT_PUBLIC);
    m_labels[LABEL_UNPUBLISH]->setVisible(s == C::QS_PUBLISHED);
    m_labels[LABEL_MODIFY]->setVisible(s == C::QS_NOT_PUBLIC || s == C::QS_PUBLISHED);
    m_labels[LABEL_DETAIL]->setVisible(true);
    setUpdatesEnabled(true);
    repaint();
}

void answerOperCell::clickedLinkSlot(const QString& link)
{
    const int value = link.toInt();
    // The number comes out of the link's text, so it is checked against the enum's range before
    // the cast.
    if (value >= LABEL_ANSWER && value <= LABEL_DETAIL)
        emit s_lableClicked(m_id, static_cast<labelType>(value));
}

ansTableWidget::ansTableWidget(QWidget* parent, const QuestionPagePeers& peers)
    : QTableWidget(parent), m_peers(peers)
{
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSortingEnabled(true);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(false);
    connect(this, &QTableWidget::cellDoubleClicked, this, &ansTableWidget::slot_cellDoubleClicked);
    // Connected after sorting was enabled, so that m_sortColumn does not take the header's initial
    // column for a choice.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &ansTableWidget::slot_sortIndicatorChanged, Qt::UniqueConnection);
}

QString ansTableWidget::nick(short termId) const
{
    return m_peers.members ? m_peers.members->getNicknameWithHistory(termId) : QString();
}

QString ansTableWidget::stateText(int state) const
{
    return m_peers.qa ? m_peers.qa->getQuesStateText(static_cast<C::QuesState>(state)) : QString();
}

void ansTableWidget::setupHeader()
{
    const char* const headers[] = {QT_TR_NOOP("Type"),     QT_TR_NOOP("Questioner"), QT_TR_NOOP("Time"),
                                   QT_TR_NOOP("Answerer"), QT_TR_NOOP("State"),      QT_TR_NOOP("Question"),
                                   QT_TR_NOOP("Operation")};
    setColumnCount(7);
    for (int c = 0; c < 7; ++c) {
        auto* item = new QTableWidgetItem(tr(headers[c]));
        if (c <= COL_STATE)
            item->setToolTip(tr("Click to sort"));
        setHorizontalHeaderItem(c, item);
    }
    verticalHeader()->setDefaultSectionSize(45);
    verticalHeader()->setStretchLastSection(false);
    // This also moves the sort indicator, so slot_sortIndicatorChanged records the time column as
    // the first one to return to.
    sortItems(COL_TIME, Qt::AscendingOrder);
}

void ansTableWidget::addQuestion(const C::QuesInf& ques)
{
    // With sorting on, setting an item in the sorted column could move the row at once, and the
    // following cells would land in another question's row.
    setSortingEnabled(false);
    const int row = rowCount();
    insertRow(row);
    const QString typeName =
        m_peers.qa ? m_peers.qa->getQuesTypeName(QString::fromStdString(ques.ask.typeID)) : "";
    auto* type = new commonTableItem(typeName);
    type->setData(Qt::UserRole, ques.id);
    setItem(row, COL_TYPE, type);
    setItem(row, COL_ASKER, new commonTableItem(nick(ques.ask.asker)));
    setItem(row, COL_TIME,
            new commonTableItem(m_peers.qa ? m_peers.qa->getQuesTimeText(ques.ask.askTime) : QString()));
    // Until someone takes the question there is no answerer, so the cell stays empty instead of
    // naming a member for the unset term id.
    setItem(row, COL_DEALER,
            new commonTableItem(ques.deal.state != C::QS_NOT_REPLIED ? nick(ques.deal.dealer) : QString()));
    setItem(row, COL_STATE, new commonTableItem(stateText(ques.deal.state)));
    auto* label = new QLabel(this);
    label->setWordWrap(false);
    label->setMargin(5);
    // Members' texts: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    setQuestionTexts(label, ques);
    setCellWidget(row, COL_QUESTION, label);
    setItem(row, COL_QUESTION, new commonTableItem());
    auto* cell = new answerOperCell(this, ques.id);
    setCellWidget(row, COL_OPERATION, cell);
    connect(cell, &answerOperCell::s_lableClicked, this, &ansTableWidget::slot_lableClicked);
    cell->setState(ques.deal.state);
    // Sorts the new row into place; from here on row may belong to another question.
    setSortingEnabled(true);
}

void ansTableWidget::setQuestionTexts(QLabel* label, const C::QuesInf& ques)
{
    // Two lines are shown, question and answer. Line breaks inside either text become tabs,
    // because a third line would not belong to this layout; the tool tip keeps them.
    label->setText(tr("Question:") + singleLine(ques.ask.content) + "\n" + tr("Answer:") +
                   singleLine(ques.deal.replyContent));
    // A tool tip is rich text when it looks like markup: escaped, with its line breaks kept.
    const QString tip = tr("Question:") + QString::fromStdString(ques.ask.content) + "\n" + tr("Answer:") +
                        QString::fromStdString(ques.deal.replyContent);
    label->setToolTip(escapeRichText(tip).replace(QLatin1Char('\n'), QLatin1String("<br/>")));
}

QLabel* ansTableWidget::questionLabel(int row) const
{
    return qobject_cast<QLabel*>(cellWidget(row, COL_QUESTION));
}

answerOperCell* ansTableWidget::operCell(int row) const
{
    return qobject_cast<answerOperCell*>(cellWidget(row, COL_OPERATION));
}

// A linear search over the ids in the type cells, and the only link from an id to its present row.
// It returns -1 when no row has the id, which callers must check before touching cells.
int ansTableWidget::rowOfQuestion(int id) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (const QTableWidgetItem* type = item(row, COL_TYPE))
            if (type->data(Qt::UserRole).toInt() == id)
                return row;
    return -1;
}

void ansTableWidget::setStateText(int row, int state)
{
    if (QTableWidgetItem* stateItem = item(row, COL_STATE))
        stateItem->setText(stateText(state));
}

void ansTableWidget::setCellState(int row, int state)
{
    if (answerOperCell* cell = operCell(row))
        cell->setState(state);
    else
        ztLogAssert(0, "Assert", "ansTableWidget", __LINE__);
}

// Without remove the row stays in the table, shown as deleted and with only its Detail link.
void ansTableWidget::removeQuestion(int id, bool remove)
{
    const int row = rowOfQuestion(id);
    if (row < 0)
        return;
    markDeleted(row);
    // Marking re-sorts the table: a sort by state may have moved the row.
    if (remove)
        removeRow(rowOfQuestion(id));
}

// Takes a row number, not an id, and it must be current. State text and links change together
// before the sort; afterwards the row may have moved.
void ansTableWidget::markDeleted(int row)
{
    setSortingEnabled(false);
    setStateText(row, C::QS_DELETED);
    setCellState(row, C::QS_DELETED);
    setSortingEnabled(true);
}

void ansTableWidget::setLocked(int id, bool locked)
{
    const int row = rowOfQuestion(id);
    // Both the state item and the link cell must exist before either changes, so that they cannot
    // end up showing different states.
    if (row < 0 || !item(row, COL_STATE) || !operCell(row))
        return;
    setSortingEnabled(false);
    // Unlocking always returns to not replied, whatever the row showed before, so it suits only a
    // question that has no answer yet.
    const int state = locked ? C::QS_REPLYING : C::QS_NOT_REPLIED;
    setStateText(row, state);
    setCellState(row, state);
    setSortingEnabled(true);
}

void ansTableWidget::setAnswered(const C::QuesInf& ques)
{
    if (rowOfQuestion(ques.id) < 0)
        return;
    updateAnswer(ques);
    // The answerer may have moved the row.
    const int row = rowOfQuestion(ques.id);
    setSortingEnabled(false);
    // The row is set to not public whatever state the record carries; setPublished is what moves
    // it on.
    setStateText(row, C::QS_NOT_PUBLIC);
    setCellState(row, C::QS_NOT_PUBLIC);
    setSortingEnabled(true);
}

void ansTableWidget::setPublished(int id, bool published)
{
    const int row = rowOfQuestion(id);
    if (row < 0)
        return;
    setSortingEnabled(false);
    // Withdrawing leads back to not public, not to unanswered: the answer stays and the row offers
    // Publish again.
    const int state = published ? C::QS_PUBLISHED : C::QS_NOT_PUBLIC;
    setStateText(row, state);
    setCellState(row, state);
    setSortingEnabled(true);
}

// Refreshes answerer and texts but leaves state and links as they are, so it also fits an edited
// answer that is already published.
void ansTableWidget::updateAnswer(const C::QuesInf& ques)
{
    const int row = rowOfQuestion(ques.id);
    if (row < 0)
        return;
    setSortingEnabled(false);
    if (QTableWidgetItem* dealer = item(row, COL_DEALER))
        dealer->setText(nick(ques.deal.dealer));
    if (QLabel* label = questionLabel(row))
        setQuestionTexts(label, ques);
    else
        ztLogAssert(0, "Assert", "ansTableWidget", __LINE__);
    setSortingEnabled(true);
}

void ansTableWidget::setQuestionType(int id, const std::string& typeID)
{
    const int row = rowOfQuestion(id);
    if (row < 0)
        return;
    setSortingEnabled(false);
    // Only the text changes; the question's id stays in the same item's user data, and
    // rowOfQuestion still finds the row.
    if (QTableWidgetItem* type = item(row, COL_TYPE))
        type->setText(m_peers.qa ? m_peers.qa->getQuesTypeName(QString::fromStdString(typeID)) : QString());
    setSortingEnabled(true);
}

void ansTableWidget::clearRows()
{
    // Removes the rows with their items and cell widgets but keeps the headings, which clear()
    // would remove too.
    setRowCount(0);
}

void ansTableWidget::fitColumns()
{
    // A table 1000 wide leaves 1000 - 4 - 525 = 471 for the question; a visible scroll bar 17 wide
    // reduces that to 454.
    int question = width() - 4 - kTableFixedWidth;
    if (verticalScrollBar()->isVisible())
        question -= verticalScrollBar()->width();
    for (int c = 0; c < 7; ++c)
        setColumnWidth(c, c == COL_QUESTION ? question : kTableWidths[c]);
}

// index is the question's id, not a row, so sorting between the click and this call does no harm.
void ansTableWidget::slot_lableClicked(int index, answerOperCell::labelType type)
{
    // One dialog at a time: while one is open, each click only brings it to the front, and
    // publishing or unpublishing is not carried out either.
    if (quesOpeUi* open = quesOpeUi::openedDialog()) {
        open->raise();
        open->activateWindow();
        return;
    }
    int mode = -1;
    switch (type) {
    case answerOperCell::LABEL_ANSWER:
        mode = quesOpeUi::MODE_ANSWER;
        break;
    case answerOperCell::LABEL_ANSWERING:
        return;
    case answerOperCell::LABEL_PUBLISH:
        // Only the request goes out here; the row keeps its old state until setPublished is
        // called.
        if (m_peers.qa)
            m_peers.qa->publicQues(index, true);
        return;
    case answerOperCell::LABEL_UNPUBLISH: {
        const int answer =
            ZTMsgBox::question(this, tr("Tips"), tr("Are you sure you want to unpublish this question?"),
                               ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes, -1);
        if (answer == ZTMsgBox::Yes && m_peers.qa)
            m_peers.qa->publicQues(index, false);
        return;
    }
    case answerOperCell::LABEL_MODIFY:
        mode = quesOpeUi::MODE_MODIFY;
        break;
    case answerOperCell::LABEL_DETAIL:
        mode = quesOpeUi::MODE_DETAIL;
        break;
    }
    // openDialog may give no dialog, and then nothing is shown.
    if (quesOpeUi* dialog = quesOpeUi::openDialog(index, mode, this, m_peers))
        dialog->show();
}

void ansTableWidget::slot_cellDoubleClicked(int row, int)
{
    const QTableWidgetItem* type = item(row, COL_TYPE);
    if (!type)
        return;
    // Takes the same way as the Detail link, so an open dialog is brought to the front here as
    // well.
    slot_lableClicked(type->data(Qt::UserRole).toInt(), answerOperCell::LABEL_DETAIL);
}

void ansTableWidget::slot_sortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    if (logicalIndex == COL_QUESTION || logicalIndex == COL_OPERATION) {
        // Nothing to sort by there: back to the column the user chose last.
        if (m_sortColumn >= 0)
            sortItems(m_sortColumn, m_sortOrder);
        return;
    }
    m_sortColumn = logicalIndex;
    m_sortOrder = order;
}
