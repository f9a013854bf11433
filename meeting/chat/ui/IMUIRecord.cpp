// The chat page's record: messages received live and after a login, the own copies,
// system and failure lines, the limits of the record view, the notes bar, unread badges
// and the history export.
#include "meeting/chat/ChatText.h"
#include "meeting/chat/IMHistoryFile.h"
#include "meeting/chat/ui/IMUI.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/IMTexthEdit.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "platform/Process.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTime>
#include <QTimer>

namespace C = Conference;

namespace {

// A record view at most this many scroll units above its end follows new entries.
constexpr int kScrollFollowUnits = 2;

} // namespace

QString IMUI::formatMessage(const C::OutIMMsgInfo& msg, const QString& displayHtml, bool withDate) const
{
    return chattext::formatMessage(msg, displayHtml,
                                   chattext::MessageView{myTermID(), myNickname(), withDate});
}

// Keeps the history and the saved message index in step. The index is saved even when there is no
// history to write to.
void IMUI::storeMessage(int msgIndex, short senderTermID, const QString& html)
{
    if (peers.history)
        peers.history->writeMsg(msgIndex, senderTermID, html);
    getAppDataSaveFile()->setInt(AppData::imIndex, msgIndex);
}

void IMUI::receiveIMMsgSlot(C::OutIMMsgInfo message)
{
    if (chatDisabled)
        return;
    // The text is cut in place, so the history, the record and the notes bar all work on the
    // bounded text.
    if (chattext::boundEntry(message))
        zlog::IM.warning("message %d of %d cut to %d bytes", int(message.msgIndex), int(message.senderTermID),
                         IMHistoryFile::kMaxTextBytes);
    // A message under the own terminal id only moves the saved index; it is neither counted as
    // unread nor appended here.
    if (message.senderTermID == myTermID()) {
        getAppDataSaveFile()->setInt(AppData::imIndex, message.msgIndex);
        return;
    }
    // No visibility check is needed, because setUnreadCount turns any count into 0 while the page
    // is visible.
    setUnreadCount(unreadCount + 1);
    flashIfInactive();
    // Built once and used for both forms: the conversion registers pictures and requests their
    // files, and a second call would do so again. The history form carries the date, the record
    // form does not.
    const QString display =
        bodyToDisplayHtml(message.senderTermID, QString::fromStdString(message.msg.content));
    storeMessage(message.msgIndex, message.senderTermID, formatMessage(message, display, true));
    appendToRecord(message.senderTermID, formatMessage(message, display, false));
    emit s_receivedAIMMsg();
    // Asked after the append, which has already scrolled a reader near the end down. The notes bar
    // is thus for a reader who has scrolled up and would miss the message.
    QScrollBar* bar = recordEdit->verticalScrollBar();
    if (bar->value() != bar->maximum())
        showNotes(message);
}

void IMUI::receiveLastMsgSlot(C::outMsgList lastMsgs)
{
    const int n = static_cast<int>(lastMsgs.size());
    // Only the newest hundred are shown; the older ones go to the history. Each message
    // of another member counts once on the badges.
    const int storedOnly = n > kMaxRecordEntries ? n - kMaxRecordEntries : 0;
    // With a limit of 100, a list of 130 stores its first 30 here and passes the last 100 through
    // receiveIMMsgSlot.
    int others = 0;
    for (int i = 0; i < storedOnly; ++i) {
        C::OutIMMsgInfo& m = lastMsgs[i];
        chattext::boundEntry(m);
        if (m.senderTermID != myTermID())
            ++others;
        storeMessage(
            m.msgIndex, m.senderTermID,
            formatMessage(m, bodyToDisplayHtml(m.senderTermID, QString::fromStdString(m.msg.content)), true));
    }
    // Adds only the messages stored above; the others add themselves one by one in
    // receiveIMMsgSlot.
    setUnreadCount(unreadCount + others);
    for (int i = storedOnly; i < n; ++i)
        receiveIMMsgSlot(lastMsgs[i]);
}

// The line is entered under terminal id 0, so the record treats it like a system line and sets it
// off with separators.
void IMUI::sendMsgFailSlot(short, C::InIMMsgInfo msgInfo)
{
    appendToRecord(
        0, chattext::failureLineHtml(bodyToDisplayHtml(myTermID(), QString::fromStdString(msgInfo.content))));
}

void IMUI::slot_AddSysMsg2IM(QString str)
{
    // The line is HTML: its sender escapes the names in it.
    appendToRecord(0, chattext::systemLineHtml(str, QTime::currentTime()));
}

bool IMUI::lastEntryIsSystem() const
{
    return !recordEntries.isEmpty() && recordEntries.back().termID == 0;
}

// Each entry ends by opening a fresh empty block, into which the next one is written. The entry's
// block count is the growth of the document: from 1 block to 2 makes an entry of 1 block.
// trimRecord and removeRecordsOf find entries by adding up these counts, so text put into the
// record in another way would shift them.
void IMUI::appendToRecord(short termID, const QString& html)
{
    if (placeholderShown) {
        // Not clear(): that would also drop the pictures just registered for this entry.
        QTextCursor all(recordEdit->document());
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        // The formats are reset too, or the first entry would take over those of the placeholder.
        all.setBlockFormat(recordBlockFormat);
        all.setBlockCharFormat(QTextCharFormat());
        all.setCharFormat(QTextCharFormat());
        placeholderShown = false;
    }
    QScrollBar* bar = recordEdit->verticalScrollBar();
    // Taken before the insertion, so the choice below rests on where the reader was, not on the
    // grown document.
    const int value = bar->value();
    const int maximum = bar->maximum();
    QTextDocument* doc = recordEdit->document();
    const int before = doc->blockCount();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // A separator stands before a system line and before whatever follows one. It is inserted
    // after the block count was read and so belongs to the new entry.
    if (lastEntryIsSystem() || termID == 0) {
        cursor.insertHtml(chattext::separatorHtml());
        cursor.insertBlock(recordBlockFormat);
    }
    cursor.insertHtml(html);
    cursor.insertBlock(recordBlockFormat);
    recordEntries.append(IMRecordEntry{termID, doc->blockCount() - before});
    trimRecord();
    // An own message always scrolls to the end. The test for 0 keeps system lines out of this case
    // even if the own terminal id is 0.
    if ((termID != 0 && termID == myTermID()) || maximum - value <= kScrollFollowUnits)
        bar->setValue(bar->maximum());
    else
        bar->setValue(value);
}

// Drops kTrimEntries of the oldest entries in one go, so that a full record is not cut on every
// message. Returns the number of blocks removed, 0 if the limit was not passed.
int IMUI::trimRecord()
{
    if (recordEntries.size() <= kMaxRecordEntries)
        return 0;
    int blocks = 0;
    for (int i = 0; i < kTrimEntries; ++i)
        blocks += recordEntries.takeFirst().blockCount;
    // The selection runs from the start of the document to the start of the first entry that
    // stays.
    QTextCursor cursor(recordEdit->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, blocks);
    cursor.removeSelectedText();
    return blocks;
}

// offset counts the blocks of the kept entries before entry i. For block counts 1, 2, 1 with the
// second entry removed, offset stays 1 and the third entry then begins at block 1. i does not move
// after a removal, because the next entry has slid into its place. Returns the number of entries
// left.
int IMUI::removeRecordsOf(const QSet<short>& termIDs)
{
    int offset = 0;
    for (int i = 0; i < recordEntries.size();) {
        const IMRecordEntry entry = recordEntries[i];
        if (!termIDs.contains(entry.termID)) {
            offset += entry.blockCount;
            ++i;
            continue;
        }
        QTextCursor cursor(recordEdit->document());
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, offset);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, entry.blockCount);
        cursor.removeSelectedText();
        recordEntries.removeAt(i);
    }
    return recordEntries.size();
}

void IMUI::showNotes(const C::OutIMMsgInfo& message)
{
    if (!plainTextBox) {
        // Made on first use and kept hidden; it only turns HTML into plain text for the notes bar.
        plainTextBox = new QTextEdit(this);
        plainTextBox->hide();
    }
    // Rebuilt like the record's copy, with words for faces and pictures.
    plainTextBox->setHtml(chattext::bodyToDisplayHtml(QString::fromStdString(message.msg.content), nullptr));
    recordNotes->setText(QString::fromStdString(message.senderName) + QStringLiteral(" : ") +
                         plainTextBox->toPlainText());
    recordNotes->show();
    QTimer::singleShot(kNotesMs, this, &IMUI::notesTimeout);
}

void IMUI::notesTimeout()
{
    recordNotes->hide();
}

void IMUI::flashIfInactive()
{
    // An active window of this program, or a visible float bar without a parent, counts as the
    // user being present.
    KFloatBar* floatBar = KFloatBar::instance();
    if (QApplication::activeWindow() || (floatBar->isVisible() && !floatBar->parentWidget()))
        return;
    if (peers.flashMainWindow)
        peers.flashMainWindow();
}

void IMUI::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Passing 0 clears both badges whatever isVisible() says at this moment.
    if (unreadCount != 0)
        setUnreadCount(0);
}

void IMUI::setUnreadCount(int count)
{
    // Being visible means being read, so the count is forced to 0.
    unreadCount = isVisible() ? 0 : count;
    RemindItemMgr::instance().setRemindCount(kChatBadge, unreadCount);
    RemindItemMgr::instance().setRemindCount(kChatItemBadge, unreadCount);
}

bool IMUI::saveChatLog(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    const QString path = folder + tr("Chat Log") + QStringLiteral(".html");
    return peers.history && peers.history->saveAsHtml(path);
}

void IMUI::anchorClickedSlot(QUrl url)
{
    const QString text = url.toString();
    if (text.startsWith(QLatin1String("TermID:"))) {
        bool ok = false;
        const int termID = text.mid(7).toInt(&ok);
        if (!ok)
            return;
        ActionSource* actions = ActionSource::current();
        // A normal participant, or a run without an action source, gets the member picked in the
        // box; others get a menu of actions.
        if (!peers.members || peers.members->isNormalActor() || !actions) {
            selectMember(termID);
            return;
        }
        // popup() returns at once, so the menu lives on the heap and deletes itself when it
        // closes.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action :
             {actions->getMemberAction(15, static_cast<uint16_t>(termID)),
              actions->getMemberAction(16, static_cast<uint16_t>(termID)), actions->getAction(37)})
            if (action)
                menu->addAction(action);
        menu->popup(QCursor::pos());
        return;
    }
    const QUrl address = chattext::openableAddress(text);
    // An address that openableAddress does not accept is dropped without notice.
    if (address.isValid())
        openUrlInBrowser(address.toString());
}
