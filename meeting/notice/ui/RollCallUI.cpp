/*
 * Shows the attendees in a table, runs the user's own roll call over them and exports the outcome
 * as a text file. Start clears the answers and starts a one-second clock; confirmations and
 * departures then update the rows, and the call stops by itself once every listed member has
 * responded. Another leader's roll call only changes the state text and locks Start. Boxes and
 * file dialogs go through runModal, because a dropped connection can close the panel while one of
 * them is open.
 */
#include "meeting/notice/ui/RollCallUI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/CRollCallMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/notice/ui/RollCallClock.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/TitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor; once a closed panel is deleted, the next
// showRollCallUI builds a new one.
RollCallUI* g_rollCallUI = nullptr;

constexpr char kPhoneTerminal = 2;

CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

CRollCallMgr* rollCalls()
{
    return moduleAs<CRollCallMgr>(MODULE_ROLLCALL);
}

// Gives an empty string when the member manager is absent or does not know the terminal.
QString nicknameOf(short termId)
{
    CMemberMgr* m = members();
    const MemberInfo* info = m ? m->getMemberInfo(termId) : nullptr;
    return info ? QString::fromStdString(info->member.nickname) : QString();
}

// The panel form's texts, in the catalogue context of the form.
struct PanelFormTexts {
    // Gives the form texts their own translation context. The slots use tr() of RollCallUI
    // instead, so a text moved between the two needs its translation moved as well.
    Q_DECLARE_TR_FUNCTIONS(CRollCallDlgClass)
};

QLabel* plainLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Keeps markup in a text from being interpreted; the state label shows other members'
    // nicknames.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

void RollCallUI::showRollCallUI(QWidget* parent)
{
    if (!g_rollCallUI)
        g_rollCallUI = new RollCallUI(parent);
    g_rollCallUI->show();
}

RollCallUI* RollCallUI::current()
{
    return g_rollCallUI;
}

RollCallUI::RollCallUI(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    g_rollCallUI = this;
    setTitleBar(new StandardTitleBar(this, 1), true);
    // Creates the table, labels and buttons that the connections and row filling below use, so it
    // has to come first.
    QWidget* content = buildForm();
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    // Closing deletes the panel through the event loop, not inside close(), so the code that
    // called close() can still finish.
    setAttribute(Qt::WA_DeleteOnClose);

    m_places = new PlaceLogger(this, "Roll-call panel", [this] {
        return QList<QPair<QString, QWidget*>>{
            {"Start", m_start}, {"Stop", m_stop}, {"Export Result", m_export}, {"Close", m_cancel}};
    });
    connect(m_start, &QPushButton::clicked, this, &RollCallUI::clickedStartBtnSlot);
    connect(m_cancel, &QPushButton::clicked, this, &RollCallUI::clickedCancelBtnSlot);
    connect(m_stop, &QPushButton::clicked, this, &RollCallUI::clickedStopBtnSlot);
    connect(m_export, &QPushButton::clicked, this, &RollCallUI::clickedExportBtnSlot);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &RollCallUI::timeoutSlot);
    // A lost connection takes the same path as the Close button, also while a roll call runs and
    // that button is disabled.
    if (auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_systemDropped, this, &RollCallUI::clickedCancelBtnSlot);

    if (CMemberMgr* m = members()) {
        const MembersMap all = m->getMembers(true);
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (listsMember(it.key(), it.value()->member.termType))
                appendRow(it.key(), QString::fromStdString(it.value()->member.nickname));
    }
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (CRollCallMgr* r = rollCalls()) {
        connect(r, &CRollCallMgr::s_rollCallStart, this, &RollCallUI::rollCallStartSlot);
        connect(r, &CRollCallMgr::s_rollCallStop, this, &RollCallUI::rollCallStopSlot);
        connect(r, &CRollCallMgr::s_rollCallConfirmed, this, &RollCallUI::rollCallConfirmedSlot);
        connect(r, &CRollCallMgr::s_startRollCallFail, this, &RollCallUI::startRollCallFailSlot);
    }
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_entered, this, &RollCallUI::enteredSlot);
        connect(m, &CMemberMgr::s_left, this, &RollCallUI::leftSlot);
        connect(m, &CMemberMgr::s_nicknameChanged, this, &RollCallUI::nicknameChangedSlot);
    }

    m_stopped = false;
    m_counter = 0;
    updateCounts();
    updateButtons();
    // Another leader's roll call may already be under way when the panel opens. Its start signal
    // has passed, so the slot is called by hand; a state of 0 means there is none.
    if (CRollCallMgr* r = rollCalls())
        if (const short leader = r->getRollCallState())
            rollCallStartSlot(leader, 0);
    zlog::RollCall.info("roll-call panel with %d attendees", rowCount());
}

RollCallUI::~RollCallUI()
{
    if (g_rollCallUI == this)
        g_rollCallUI = nullptr;
}

// Every widget gets a Qt parent that deletes it, so the member pointers stored here own nothing.
QWidget* RollCallUI::buildForm()
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("CRollCallDlgClass"));
    form->setWindowTitle(PanelFormTexts::tr("Roll call"));
    form->setFixedSize(480, 400);
    auto* layout = new QVBoxLayout(form);

    auto* group = new QGroupBox(form);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* groupLayout = new QHBoxLayout(group);
    // The table itself holds the state of the roll call: the first column carries nickname and
    // terminal id, the second is empty until the member answers. Counting and export read it back
    // from here.
    m_table = new QTableWidget(0, 2, group);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalHeaderLabels({PanelFormTexts::tr("Nickname"), PanelFormTexts::tr("Status")});
    m_table->setColumnWidth(0, 100);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    groupLayout->addWidget(m_table);

    auto* column = new QWidget(group);
    column->setObjectName(QStringLiteral("widget_3"));
    column->setMinimumWidth(180);
    auto* columnLayout = new QVBoxLayout(column);
    m_state = plainLabel("label_state", PanelFormTexts::tr("Not started yet!"), column);
    m_state->setAlignment(Qt::AlignCenter);
    // The state text can contain a nickname of unforeseen length, and the form's size is fixed.
    m_state->setWordWrap(true);
    m_state->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: rgb(0, 85, 0); }"
                                          " QLabel:disabled { color: rgb(118, 116, 108); }"));
    columnLayout->addWidget(m_state);
    auto* grid = new QGridLayout;
    grid->addWidget(plainLabel("label_count", PanelFormTexts::tr("Total number:"), column), 0, 0);
    m_count = plainLabel("label_count_v", QStringLiteral("0"), column);
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(plainLabel("label_confirm", PanelFormTexts::tr("Responded number:"), column), 1, 0);
    m_confirmed = plainLabel("label_confirm_v", QStringLiteral("0"), column);
    grid->addWidget(m_confirmed, 1, 1);
    columnLayout->addLayout(grid);
    columnLayout->addStretch();
    groupLayout->addWidget(column);
    layout->addWidget(group);

    auto* bottom = new QWidget(form);
    bottom->setObjectName(QStringLiteral("widget_2"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_export = new QPushButton(PanelFormTexts::tr("Export Result"), bottom);
    m_export->setObjectName(QStringLiteral("pushButton_export"));
    m_start = new QPushButton(PanelFormTexts::tr("Start"), bottom);
    m_start->setObjectName(QStringLiteral("pushButton_start"));
    m_stop = new QPushButton(PanelFormTexts::tr("Stop"), bottom);
    m_stop->setObjectName(QStringLiteral("pushButton_stop"));
    m_cancel = new QPushButton(PanelFormTexts::tr("Close"), bottom);
    m_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    bottomLayout->addWidget(m_export);
    bottomLayout->addStretch();
    bottomLayout->addWidget(m_start);
    bottomLayout->addWidget(m_stop);
    bottomLayout->addSpacing(8);
    bottomLayout->addWidget(m_cancel);
    layout->addWidget(bottom);
    return form;
}

// Decides who gets a row, both at construction and for later arrivals. Without a member manager
// only the terminal type counts.
bool RollCallUI::listsMember(short termId, int termType) const
{
    // A telephone or the own terminal could never answer.
    CMemberMgr* m = members();
    return termType != kPhoneTerminal && !(m && termId == m->getMyTermID());
}

void RollCallUI::appendRow(short termId, const QString& nickname)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* name = new QTableWidgetItem(nickname);
    // Slots find a row by this id, not by nickname, which can change or occur twice.
    name->setData(Qt::UserRole, int(termId));
    m_table->setItem(row, 0, name);
    // The status item exists from the start, so that a confirmation can set its text directly.
    m_table->setItem(row, 1, new QTableWidgetItem(QString()));
}

int RollCallUI::rowCount() const
{
    return m_table->rowCount();
}

// Any text in the status column counts as an answer, so a member who confirms twice is still
// counted once.
int RollCallUI::respondedCount() const
{
    int responded = 0;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (QTableWidgetItem* status = m_table->item(row, 1); status && !status->text().isEmpty())
            ++responded;
    return responded;
}

// Refreshes both numbers and ends a completed roll call: with 3 rows and 2 answers it goes on, and
// it stops when the third answers or leaves. An emptied table does not count as complete. Stopping
// does not call back into this method, so there is no recursion.
void RollCallUI::updateCounts()
{
    const int rows = rowCount();
    const int responded = respondedCount();
    m_count->setText(QString::number(rows));
    m_confirmed->setText(QString::number(responded));
    // Only the own running roll call ends by itself: another leader's is not ours to stop.
    if (rows >= 1 && rows == responded && isRunning())
        clickedStopBtnSlot();
}

// Derives visibility from the running state and has to be called after each change of it. It
// leaves the enabled state of Start alone, which belongs to the slots for another leader's roll
// call.
void RollCallUI::updateButtons()
{
    const bool running = isRunning();
    m_start->setVisible(!running);
    m_stop->setVisible(running);
    // While the own roll call runs, neither the title bar's close button nor Close is available;
    // the user has to stop it first.
    if (TitleBar* bar = titleBar())
        if (QWidget* close = bar->getButton(1))
            close->setVisible(!running);
    // There is a result to export only after a roll call was stopped, and not while a new one is
    // running.
    m_export->setVisible(!running && m_stopped);
    m_cancel->setEnabled(!running);
    if (m_places)
        m_places->update();
}

// Wraps everything that runs a nested event loop on the panel. The counter tells
// clickedCancelBtnSlot that such a loop is active, and a close requested meanwhile is carried out
// here when the outermost run returns. A false result means the panel is closing, and the caller
// must not go on using it as a parent.
bool RollCallUI::runModal(const std::function<void()>& run)
{
    ++m_modalRuns;
    run();
    // With two nested runs the inner one brings the counter to 1 and does not close; only the
    // outer one, reaching 0, does.
    if (--m_modalRuns == 0 && m_closeAfterRun && !m_closing) {
        m_closing = true;
        close();
    }
    return !m_closing;
}

void RollCallUI::clickedStartBtnSlot()
{
    if (rowCount() < 1) {
        runModal([this] {
            ZTMsgBox::information(this, tr("Tip"),
                                  tr("There are no other attendees, cannot proceed the roll-call!"),
                                  ZTMsgBox::Ok, 0, -1);
        });
        return;
    }
    // Answers from the previous roll call have to go first, or updateCounts below would find it
    // complete and stop it at once.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (QTableWidgetItem* status = m_table->item(row, 1))
            status->setText(QString());
    if (CRollCallMgr* r = rollCalls())
        r->startRollCall();
    // A start refused at once showed its box, and the connection may have dropped meanwhile.
    if (m_closing || m_closeAfterRun)
        return;
    m_timer.start();
    m_startTime = QDateTime::currentDateTime();
    m_counter = 0;
    // Shows "00:00" immediately; otherwise the old text would stay until the first tick, a second
    // later.
    timeoutSlot();
    updateCounts();
    updateButtons();
}

void RollCallUI::clickedCancelBtnSlot()
{
    if (m_modalRuns > 0) {
        // A box or file dialog of the panel runs its own event loop with the panel as its
        // parent: deleting the panel now would delete it under that loop. It is ended, and
        // the panel closes once it returned.
        m_closeAfterRun = true;
        // Ending the dialogs lets their event loops return into runModal, which then sees the flag
        // and closes the panel.
        for (QDialog* dialog : findChildren<QDialog*>())
            if (dialog->isVisible())
                dialog->close();
        return;
    }
    m_closing = true;
    close();
}

// Reached from the Stop button and from updateCounts when all have answered. The rows keep their
// answers for the export.
void RollCallUI::clickedStopBtnSlot()
{
    m_timer.stop();
    if (CRollCallMgr* r = rollCalls())
        r->stopRollCall();
    m_state->setText(tr("Roll-call is stopped"));
    m_stopped = true;
    // Together with the start time this gives the duration in the exported text, independent of
    // the tick counter.
    m_stopTime = QDateTime::currentDateTime();
    updateButtons();
    zlog::RollCall.info("roll call stopped with %d of %d responded", respondedCount(), rowCount());
}

void RollCallUI::timeoutSlot()
{
    // Shows the counter before raising it: the first tick after the start shows "00:01", and a
    // counter of 76 shows "01:16".
    m_state->setText(tr("Roll-call duration %1 ").arg(rollCallClock(m_counter)));
    ++m_counter;
}

void RollCallUI::startRollCallFailSlot(QString errInfo)
{
    // The box below runs an event loop in which a running clock would overwrite the failure text.
    m_timer.stop();
    updateButtons();
    m_state->setText(tr("The roll call hasn't started yet"));
    runModal([this, errInfo] { ZTMsgBox::information(this, tr("Tip"), errInfo, ZTMsgBox::Ok, 0, -1); });
}

void RollCallUI::rollCallConfirmedSlot(short termId)
{
    // Answers count only in the own running roll call.
    if (!isRunning())
        return;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem* name = m_table->item(row, 0);
        if (name && name->data(Qt::UserRole).toInt() == termId)
            m_table->item(row, 1)->setText(tr("Responded"));
    }
    // The last missing answer ends the roll call from within this call.
    updateCounts();
}

void RollCallUI::enteredSlot(short termID, bool)
{
    CMemberMgr* m = members();
    const MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info) {
        zlog::RollCall.warning("RollCallUI::enteredSlot member %d is not find.", int(termID));
        return;
    }
    // Listed as when the panel is built: a row that can never answer would keep the
    // roll call from completing.
    if (!listsMember(termID, info->member.termType))
        return;
    // The new row has no answer yet, so someone who enters during a roll call has to respond as
    // well before it completes.
    appendRow(termID, QString::fromStdString(info->member.nickname));
    updateButtons();
    updateCounts();
}

void RollCallUI::leftSlot(short, Conference::Member member, std::string)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem* name = m_table->item(row, 0);
        if (name && name->data(Qt::UserRole).toInt() == member.termID) {
            m_table->removeRow(row);
            // Removing a row shifts the following ones up, so the loop must not continue with its
            // old index; one row per terminal is expected.
            break;
        }
    }
    updateButtons();
    // A departure can complete the roll call: with 2 of 3 answered, it ends when the third member
    // leaves.
    updateCounts();
}

void RollCallUI::nicknameChangedSlot(short, short termID, std::string)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem* name = m_table->item(row, 0);
        if (name && name->data(Qt::UserRole).toInt() == termID) {
            // The name is read anew from the member manager, not taken from the signal.
            name->setText(nicknameOf(termID));
            return;
        }
    }
}

// Concerns other leaders only; the own start is handled by clickedStartBtnSlot. The constructor
// also calls it for a roll call already in progress.
void RollCallUI::rollCallStartSlot(short operId, int)
{
    CMemberMgr* m = members();
    if (m && operId == m->getMyTermID())
        return;
    m_state->setText(tr("\"%1\"It is roll calling now!").arg(nicknameOf(operId)));
    // Disabled rather than hidden, so that updateButtons, which sets only visibility, cannot undo
    // the lock.
    m_start->setEnabled(false);
}

void RollCallUI::rollCallStopSlot(short operId)
{
    CMemberMgr* m = members();
    if (m && operId == m->getMyTermID())
        return;
    m_state->setText(tr("\"%1\"Start the roll call has stopped!").arg(nicknameOf(operId)));
    // Lifts the lock set by rollCallStartSlot.
    m_start->setEnabled(true);
}

QString RollCallUI::exportText() const
{
    QString text;
    text += tr("Roll-call sponsor: %1\n").arg(nicknameOf(members() ? members()->getMyTermID() : 0));
    text += tr("Roll-call start time: %1\n").arg(m_startTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Whole seconds between start and stop: from 10:00:05 to 10:01:21 the line reads 76s.
    text += tr("Roll-call time of duration: %1s\n").arg(m_startTime.secsTo(m_stopTime));
    text += tr("The number of attendees: %1\n").arg(rowCount());
    text += tr("Responded number: %1 \n").arg(respondedCount());
    text += tr("\n-----Deatil description-----\n");
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString status = m_table->item(row, 1) ? m_table->item(row, 1)->text() : QString();
        // Both values go into one arg() call, so a nickname containing "%2" is not itself replaced
        // by the status.
        text += QStringLiteral("%1: %2\n")
                    .arg(m_table->item(row, 0)->text(), status.isEmpty() ? tr("No response") : status);
    }
    return text;
}

// The folder goes directly in front of the name, so a separator has to come with it. Without a
// main UI the proposal is a bare file name.
QString RollCallUI::proposedFileName() const
{
    fullMeetUi* ui = getFullMeetUi();
    const QString folder = ui ? ui->getSavePath(3) : QString();
    return tr("%1roll-call results(%2).txt")
        .arg(folder, m_startTime.toString(QStringLiteral("yyyyMMdd_hhmmss")));
}

bool RollCallUI::writeResult(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString crlf = text;
    // The text is built with plain line feeds; they become CR LF here in one place.
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    file.write(crlf.toUtf8());
    // Also reports a write that failed earlier, which is why the result of write() is not checked.
    return file.commit();
}

void RollCallUI::clickedExportBtnSlot()
{
    CMemberMgr* m = members();
    // Without the own member entry there is no sponsor name for the text, and nothing happens.
    if (!m || !m->getMemberInfo(m->getMyTermID()))
        return;
    // Composed before the dialog opens: members who enter or leave while the user picks a file do
    // not alter the exported result.
    const QString text = exportText();
    QString path;
    // False here means the panel closed itself after the dialog, so even a path already chosen is
    // no longer used.
    if (!runModal([this, &path] {
            path = QFileDialog::getSaveFileName(this, tr("Save"), proposedFileName(), tr("Txt (*.txt)"),
                                                nullptr);
        })) {
        // The dropped connection ended the dialog and closes the panel: the user learns
        // that nothing was saved, in a box of the main window, which stays.
        zlog::RollCall.info("roll-call result not exported: the connection dropped");
        fullMeetUi* ui = getFullMeetUi();
        auto* box = new ZTMsgBox(ui ? ui->getMainWidget() : nullptr, true);
        box->setObjectName(QStringLiteral("rollCallNotSaved"));
        box->setIcon(ZTMsgBox::Warning);
        box->setText(tr("Tip"), tr("The roll-call results were not saved: the connection was lost."));
        box->setStandardButtons(ZTMsgBox::Ok);
        box->show();
        return;
    }
    // An empty path means the user cancelled the dialog; that is not reported as an error.
    if (path.isEmpty())
        return;
    if (!writeResult(path, text))
        runModal([this] {
            ZTMsgBox::critical(this, tr("Error"), tr("Failed to open the target file!"), ZTMsgBox::Ok, 0, -1);
        });
    else
        zlog::RollCall.info("roll-call result exported");
}
