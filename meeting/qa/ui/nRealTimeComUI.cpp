/*
 * Keeps the answerers' question panel in step with the question manager. The manager's signals
 * mostly bring a question id; the slots look the record up, change or remove its table row as the
 * state filter demands, and recount the captions of the filter radios. Changing the state filter
 * or the type box rebuilds the table from the manager's records. Beside this runs an unread count
 * for the badge, measured against a last-seen id in the stored settings. The panel itself holds no
 * questions, so the manager must have updated its table before it signals.
 */
#include "meeting/qa/ui/nRealTimeComUI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/qa/ansExport.h"
#include "meeting/qa/ui/ansCombox.h"
#include "meeting/qa/ui/ansTableWidget.h"
#include "meeting/qa/ui/typeModifyUi.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace C = Conference;

namespace {

// Set by the first panel constructed and cleared by that panel's destructor; a further panel
// leaves it alone.
nRealTimeComUI* g_questionPanel = nullptr;
// Help item at the "Type setting" button, shown to the host.
constexpr int kTypeSettingHelp = 40;

} // namespace

nRealTimeComUI* nRealTimeComUI::instance()
{
    // A panel built here has no parent and takes the constructor's default peers; one constructed
    // earlier with its own peers is returned as it is.
    if (!g_questionPanel)
        g_questionPanel = new nRealTimeComUI(nullptr);
    return g_questionPanel;
}

nRealTimeComUI* nRealTimeComUI::current()
{
    return g_questionPanel;
}

nRealTimeComUI::nRealTimeComUI(QWidget* parent, const QuestionPagePeers& peers)
    : QWidget(parent), m_peers(peers)
{
    if (!g_questionPanel)
        g_questionPanel = this;
    setObjectName("anserUI");
    resize(1108, 613);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QWidget(this);
    title->setObjectName("AnsTableTitle");
    title->setFixedHeight(27);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setObjectName("horizontalLayout");
    titleLayout->setSpacing(3);
    titleLayout->setContentsMargins(3, 0, 3, 3);
    auto* group = new QGroupBox(title);
    group->setObjectName("groupBox_2");
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->setObjectName("horizontalLayout_6");
    groupLayout->setSpacing(6);
    groupLayout->setContentsMargins(2, 0, 2, 0);
    // The filter value is also the index into m_radios, so each must be a valid slot of that
    // array. QT_TR_NOOP marks the texts for translation, because tr() below gets only a variable.
    const struct {
        int filter;
        const char* name;
        const char* text;
    } radios[] = {{FILTER_UNANSWERED, "radio_nreply", QT_TR_NOOP("Unanswered")},
                  {FILTER_ANSWERED, "radio_npublic", QT_TR_NOOP("Answered")},
                  {FILTER_PUBLISHED, "radio_publied", QT_TR_NOOP("Published")},
                  {FILTER_ALL, "radio_all", QT_TR_NOOP("All")}};
    for (const auto& r : radios) {
        auto* radio = new QRadioButton(tr(r.text), group);
        radio->setObjectName(r.name);
        groupLayout->addWidget(radio);
        m_radios[r.filter] = radio;
    }
    titleLayout->addWidget(group);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* typeLabel = new QLabel(tr("Question type: "), title);
    typeLabel->setObjectName("label");
    titleLayout->addWidget(typeLabel);
    m_types = new ansCombox(title);
    m_types->setObjectName("comboBox");
    m_types->setFixedWidth(100);
    m_types->setModule(peers.qa);
    titleLayout->addWidget(m_types);
    m_typeBtn = new QPushButton(tr("Type setting"), title);
    m_typeBtn->setObjectName("typeBtn");
    titleLayout->addWidget(m_typeBtn);
    m_exportBtn = new QPushButton(tr("Export All"), title);
    m_exportBtn->setObjectName("exportBtn");
    titleLayout->addWidget(m_exportBtn);
    m_clearBtn = new QPushButton(tr("Clear All"), title);
    m_clearBtn->setObjectName("clearBtn");
    titleLayout->addWidget(m_clearBtn);
    layout->addWidget(title);
    m_table = new ansTableWidget(this, peers);
    m_table->setObjectName("AnsTableWidget");
    layout->addWidget(m_table);

    // An unset value reads as 0. Anything outside the range from FILTER_UNANSWERED to
    // FILTER_PUBLISHED falls back to All, which keeps the index into m_radios below valid.
    int stored = getAppDataSaveFile()->getInt(AppData::questionState, 0);
    if (stored < FILTER_UNANSWERED || stored > FILTER_PUBLISHED)
        stored = FILTER_ALL;
    m_filter = stored;
    // setChecked does not emit clicked, so restoring the choice neither stores it again nor fills
    // the table. The rows come with s_receiveQuesList.
    m_radios[m_filter]->setChecked(true);
    // Hidden until showEvent or a change of the own role finds this member to be the host.
    m_typeBtn->hide();

    if (CMemberMgr* members = peers.members)
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &nRealTimeComUI::slot_actorTypeChanged);
    connect(m_typeBtn, &QPushButton::clicked, this, &nRealTimeComUI::slot_typeModify);
    for (QRadioButton* radio : m_radios)
        connect(radio, &QRadioButton::clicked, this, &nRealTimeComUI::slot_stateChecked);
    connect(m_types, &ansCombox::s_typeChange, this, &nRealTimeComUI::slot_typeIndexChange);
    connect(m_exportBtn, &QPushButton::clicked, this, &nRealTimeComUI::slot_exportQuesData);
    connect(m_clearBtn, &QPushButton::clicked, this, &nRealTimeComUI::slot_clearAllQuesData);
    if (CNRCMgr* qa = peers.qa) {
        connect(qa, &CNRCMgr::s_receiveQuesList, this, &nRealTimeComUI::slot_getAlldata);
        connect(qa, &CNRCMgr::s_askQuesNotify, this, &nRealTimeComUI::slot_addQues);
        connect(qa, &CNRCMgr::s_lockQuesNotify, this, &nRealTimeComUI::slot_lockQues);
        connect(qa, &CNRCMgr::s_replyQuesNotify, this, &nRealTimeComUI::slot_replyQuesNotify);
        connect(qa, &CNRCMgr::s_publicQuesNotify, this, &nRealTimeComUI::slot_publicQues);
        connect(qa, &CNRCMgr::s_modifyQuesNotify, this, &nRealTimeComUI::slot_modifyQues);
        connect(qa, &CNRCMgr::s_delQuesNotify, this, &nRealTimeComUI::slot_delQues);
        connect(qa, &CNRCMgr::s_delAllQuesNotify, this, &nRealTimeComUI::slot_delAllQues);
        connect(qa, &CNRCMgr::s_quesTypeChangeNotify, this, &nRealTimeComUI::slot_quesTypeChange);
        connect(qa, &CNRCMgr::s_quesTypesChanged, this, &nRealTimeComUI::slot_quesTypesChanged);
        connect(qa, &CNRCMgr::s_receiveTypeList, this, &nRealTimeComUI::slot_getTypeInf);
        connect(qa, &CNRCMgr::s_lockQuesFail, this, &nRealTimeComUI::slot_lockQuesFail);
        connect(qa, &CNRCMgr::s_replyQuesFail, this, &nRealTimeComUI::slot_replyQuesFail);
        connect(qa, &CNRCMgr::s_modifyQuesFail, this, &nRealTimeComUI::slot_modifyQuesFail);
        connect(qa, &CNRCMgr::s_delQuesFail, this, &nRealTimeComUI::slot_delQuesFail);
        connect(qa, &CNRCMgr::s_publicQuesFail, this, &nRealTimeComUI::slot_publicQuesFail);
        connect(qa, &CNRCMgr::s_modifyQuesTypeFail, this, &nRealTimeComUI::slot_modifyQuesTypeFail);
    }
    m_table->setupHeader();
    // Where the panel's buttons and the rows' "Answer" links are, for whoever drives the
    // program from its log.
    m_places = new PlaceLogger(this, "Questions panel", [this] {
        QList<QPair<QString, QWidget*>> shown{{"Export All", m_exportBtn}, {"Clear All", m_clearBtn}};
        // This list is built anew on each call, so a cell can get the same filter again. Qt keeps
        // one registration per filter object, so its events do not multiply.
        for (int row = 0; row < m_table->rowCount(); ++row)
            if (answerOperCell* cell = m_table->operCell(row)) {
                // The table places its cells late: follow them.
                cell->installEventFilter(this);
                shown.append({QStringLiteral("Answer %1").arg(cell->questionId()),
                              cell->label(answerOperCell::LABEL_ANSWER)});
            }
        return shown;
    });
    // Slots that emit s_tableRowChange need no m_places->update() of their own; the others call it
    // directly.
    connect(this, &nRealTimeComUI::s_tableRowChange, this, [this] { m_places->update(); });
    // Rows move when columns are fitted or sorted.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { m_places->update(); });
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { m_places->update(); });
    m_unread = 0;
    placeBadge();
}

nRealTimeComUI::~nRealTimeComUI()
{
    if (g_questionPanel == this)
        g_questionPanel = nullptr;
}

void nRealTimeComUI::placeBadge()
{
    // Each step may be missing: without the main window or its BTN_ANSWERS child no badge item is
    // added. The constructor is the only caller, so the button must exist before the panel does.
    fullMeetUi* ui = getFullMeetUi();
    QWidget* main = ui ? ui->getMainWidget() : nullptr;
    if (QWidget* tab = main ? main->findChild<QWidget*>("BTN_ANSWERS") : nullptr)
        RemindItemMgr::instance().addItem(new RemindItemInfo(kPanelBadge, tab));
}

bool nRealTimeComUI::isHost() const
{
    return m_peers.members && m_peers.members->isHost();
}

// The result holds pointers to the manager's records, not copies, so use it at once and do not
// keep it across changes to the question table. Without a manager it is empty. A value outside the
// three state filters, FILTER_ALL included, yields the whole table.
QuesRefs nRealTimeComUI::recordsOf(int filter) const
{
    if (!m_peers.qa)
        return QuesRefs();
    switch (filter) {
    case FILTER_UNANSWERED:
        return m_peers.qa->getQuesByState(0);
    case FILTER_ANSWERED:
        return m_peers.qa->getQuesByState(2);
    case FILTER_PUBLISHED:
        return m_peers.qa->getQuesByState(3);
    default: {
        QuesRefs all;
        for (const auto& entry : m_peers.qa->getQuesTable())
            all.push_back(&entry.second);
        return all;
    }
    }
}

bool nRealTimeComUI::exportToFolder(QString folder)
{
    // The folder is this function's own copy, so the added separator does not reach the caller's
    // string.
    addPathSeparator(folder);
    return ansExport::exportToHtml(folder + tr("AnswerQuestion") + ".html",
                                   ansExport::Sources{m_peers.qa, m_peers.members});
}

void nRealTimeComUI::refreshTable(int filter)
{
    // Rows are cleared first, as the loop only adds. A question must pass both filters: its state
    // through recordsOf and, unless all types are chosen, its type name against the text shown in
    // the box.
    m_table->clearRows();
    const bool allTypes = m_types->isAllType();
    const QString shown = m_types->currentText();
    for (const C::QuesInf* q : recordsOf(filter)) {
        // The manager needs no check here: without one recordsOf is empty and the loop body does
        // not run.
        if (!allTypes && m_peers.qa->getQuesTypeName(QString::fromStdString(q->ask.typeID)) != shown)
            continue;
        m_table->addQuestion(*q);
    }
    updateCounters(filter);
    m_places->update();
}

// Recounts one caption when given a filter value, or all four when given 5. The numbers come from
// the manager's records and ignore the type box: with three unanswered questions the radio reads
// "Unanswered(3)" even if the table shows one of them.
void nRealTimeComUI::updateCounters(int which)
{
    const struct {
        int filter;
        const char* caption;
    } captions[] = {{FILTER_ALL, QT_TR_NOOP("All(%1)")},
                    {FILTER_UNANSWERED, QT_TR_NOOP("Unanswered(%1)")},
                    {FILTER_ANSWERED, QT_TR_NOOP("Answered(%1)")},
                    {FILTER_PUBLISHED, QT_TR_NOOP("Published(%1)")}};
    for (const auto& c : captions)
        if (which == 5 || which == c.filter)
            m_radios[c.filter]->setText(tr(c.caption).arg(recordsOf(c.filter).size()));
}

// A visible panel counts as read: the count drops to 0 and lastId is stored as last seen. A
// negative lastId leaves the stored id alone. With 2 unread and question 17 arriving, a hidden
// panel shows 3 and stores nothing, while a visible one shows 0 and stores 17.
void nRealTimeComUI::setUnreadCount(int count, int lastId)
{
    m_unread = count;
    if (isVisible()) {
        m_unread = 0;
        if (lastId >= 0)
            getAppDataSaveFile()->setInt(AppData::quesRemindIndex, lastId);
    }
    zlog::AnsQues.detail("question badge %d shows %d.", kPanelBadge, m_unread);
    RemindItemMgr::instance().setRemindCount(kPanelBadge, m_unread);
}

bool nRealTimeComUI::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event goes on to the base class, so the cells still receive it.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        m_places->update();
    return QWidget::eventFilter(watched, event);
}

void nRealTimeComUI::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The host's own role may have come with the login, before any change of roles.
    m_typeBtn->setVisible(isHost());
    if (isHost()) {
        PopupInfoDat help(this, kTypeSettingHelp, true);
        help.setShowTime(10);
        help.setAnchor(m_typeBtn, true, QRect(-1, -1, -1, -1));
        PopupInfoControl::instance()->popInfo(help);
    }
    m_table->fitColumns();
    // The panel already counts as visible during its show event, so this clears the badge and
    // stores the last id of the table as seen. With an empty table both stay as they are.
    if (m_peers.qa && !m_peers.qa->getQuesTable().empty())
        setUnreadCount(0, m_peers.qa->getQuesTable().rbegin()->first);
}

void nRealTimeComUI::slot_actorTypeChanged(short terminalId, char, char)
{
    // Role changes of other members do not matter; the button depends on the own role alone.
    if (m_peers.members && terminalId == m_peers.members->getMyTermID())
        m_typeBtn->setVisible(isHost());
}

void nRealTimeComUI::slot_typeModify()
{
    typeModifyUi* dialog = typeModifyUi::instance(this, m_peers.qa);
    dialog->show();
    dialog->activateWindow();
}

void nRealTimeComUI::slot_stateChecked()
{
    // The radio is recognised through sender(), so this works only as a slot of the radios. A
    // direct call without a sender would select All.
    int value = FILTER_ALL;
    for (int f = FILTER_UNANSWERED; f <= FILTER_PUBLISHED; ++f)
        if (sender() == m_radios[f])
            value = f;
    // The constructor reads this value back, so the choice outlives the panel.
    getAppDataSaveFile()->setInt(AppData::questionState, value);
    m_filter = value;
    refreshTable(m_filter);
}

void nRealTimeComUI::slot_typeIndexChange()
{
    refreshTable(m_filter);
}

void nRealTimeComUI::slot_getAlldata(bool bSuccess)
{
    // A failed list leaves the rows, the captions and the badge as they were.
    if (!bSuccess || !m_peers.qa)
        return;
    updateCounters(5);
    refreshTable(m_filter);
    // Counted afresh against the last-seen id: a list after a re-login holds what the
    // earlier one counted.
    const int seen = getAppDataSaveFile()->getInt(AppData::quesRemindIndex, 0);
    int count = 0;
    // With 12 as the last-seen id and questions 11, 13 and 14 in the table, the count is 2.
    for (const auto& entry : m_peers.qa->getQuesTable())
        if (entry.first > seen)
            ++count;
    // The -1 keeps the last-seen id unchanged, even when the panel is visible and the badge goes
    // to 0.
    setUnreadCount(count, -1);
}

void nRealTimeComUI::slot_addQues(int id)
{
    const C::QuesInf* q = m_peers.qa ? m_peers.qa->getQuesInf(id) : nullptr;
    if (!q)
        return;
    // A row is added only if the current filters would show it, as a new question belongs to All
    // and Unanswered. The captions and the unread count below change in either case.
    if ((m_filter == FILTER_ALL || m_filter == FILTER_UNANSWERED) &&
        (m_types->isAllType() || QString::fromStdString(q->ask.typeID) == m_types->currentTypeID())) {
        m_table->addQuestion(*q);
        emit s_tableRowChange();
    }
    updateCounters(FILTER_ALL);
    updateCounters(FILTER_UNANSWERED);
    setUnreadCount(m_unread + 1, id);
}

void nRealTimeComUI::slot_lockQues(int id, C::QuesDeal queDeal)
{
    // Any state other than QS_REPLYING unlocks the row, so this one slot serves both taking and
    // releasing the lock.
    m_table->setLocked(id, queDeal.state == C::QS_REPLYING);
    m_places->update();
}

void nRealTimeComUI::slot_replyQuesNotify(int id)
{
    const C::QuesInf* q = m_peers.qa ? m_peers.qa->getQuesInf(id) : nullptr;
    if (!q)
        return;
    // Under All the row stays and takes the answer; in the Unanswered view it no longer fits and
    // is removed.
    if (m_radios[FILTER_ALL]->isChecked())
        m_table->setAnswered(*q);
    else
        m_table->removeQuestion(id, true);
    // The question moves between these two groups, so the total in the All caption stays the same.
    updateCounters(FILTER_ANSWERED);
    updateCounters(FILTER_UNANSWERED);
    m_places->update();
}

void nRealTimeComUI::slot_publicQues(int id, bool publish)
{
    if (m_peers.qa && !m_peers.qa->getQuesInf(id))
        return;
    // Under Answered, too, the row stays and changes in place, so publishing does not take the
    // question out of that view.
    if (m_radios[FILTER_ALL]->isChecked() || m_radios[FILTER_ANSWERED]->isChecked())
        m_table->setPublished(id, publish);
    else
        m_table->removeQuestion(id, true);
    updateCounters(FILTER_PUBLISHED);
}

void nRealTimeComUI::slot_modifyQues(int id)
{
    // Only the row is updated. The captions are not recounted, and an id the manager does not know
    // changes nothing.
    if (const C::QuesInf* q = m_peers.qa ? m_peers.qa->getQuesInf(id) : nullptr)
        m_table->updateAnswer(*q);
}

void nRealTimeComUI::slot_delQues(int id)
{
    // The record must still be in the manager's table when the deletion is announced; an unknown
    // id ends here, before any caption is recounted.
    if (m_peers.qa && !m_peers.qa->getQuesInf(id))
        return;
    updateCounters(5);
    if (m_filter == FILTER_ALL) {
        // Under All the table gets false for remove and no s_tableRowChange is emitted, so the
        // places are updated directly. The other filters pass true and emit the signal, whose
        // handler does that update.
        m_table->removeQuestion(id, false);
        m_places->update();
        return;
    }
    m_table->removeQuestion(id, true);
    emit s_tableRowChange();
}

void nRealTimeComUI::slot_delAllQues()
{
    m_table->clearRows();
    // Recounted from the manager, not from the rows just cleared.
    updateCounters(5);
    setUnreadCount(0, -1);
    m_places->update();
}

void nRealTimeComUI::slot_quesTypeChange(int id, std::string typeID)
{
    m_table->setQuestionType(id, typeID);
}

// Only appends, so callers must call resetItems() first. They also block the box's signals, or
// filling it could set off table refreshes through slot_typeIndexChange.
void nRealTimeComUI::fillTypes()
{
    if (!m_peers.qa)
        return;
    for (const C::QuesType& type : m_peers.qa->getQuesTypes())
        if (!type.bDeleted)
            m_types->addType(type);
}

void nRealTimeComUI::slot_quesTypesChanged(C::QuesTypeList, C::QuesTypeList delType, C::QuesTypeList modType)
{
    // Taken before the reset, which discards the entries. The selection is restored by id, so a
    // renamed type can be found again.
    const QString key = m_types->currentTypeID();
    m_types->blockSignals(true);
    m_types->resetItems();
    fillTypes();
    m_types->blockSignals(false);
    // Done after unblocking, so that a change of selection made here can still reach the table.
    m_types->selectTypeID(key);
    // A type that was only added belongs to no listed question yet, so the rows can stay. Deleted
    // or renamed types can change which rows match the name in the box.
    if (!delType.empty() || !modType.empty())
        refreshTable(m_filter);
}

void nRealTimeComUI::slot_getTypeInf(bool)
{
    // A type list after a re-login replaces the entries instead of adding them again.
    const QString key = m_types->currentTypeID();
    m_types->blockSignals(true);
    m_types->resetItems();
    fillTypes();
    m_types->blockSignals(false);
    m_types->selectTypeID(key);
}

void nRealTimeComUI::slot_exportQuesData()
{
    const QString proposed = fullMeetUi::getLastSavePath() + tr("AnswerQuestion") + ".html";
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export questions"), proposed, tr("Html (*.html)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // The export gets the managers and not the table, so the filters chosen in the panel are not
    // passed on to it.
    const bool ok = ansExport::exportToHtml(path, ansExport::Sources{m_peers.qa, m_peers.members});
    zlog::AnsQues.detail("export questions %s.", ok ? "succeeded" : "failed");
    ZTMsgBox::information(this, tr("Export"), ok ? tr("Data export success") : tr("Data export failed"),
                          ZTMsgBox::Ok, 0, -1);
}

void nRealTimeComUI::slot_clearAllQuesData()
{
    // Checked at the click, since the button is not hidden from other members.
    if (!isHost()) {
        ZTMsgBox::information(this, tr("Tips"), tr("Only the host to perform this operation!"), ZTMsgBox::Ok,
                              0, -1);
        return;
    }
    if (!m_peers.qa || m_peers.qa->getQuesTable().empty())
        return;
    const int answer =
        ZTMsgBox::question(this, tr("Tips"), tr("Are you sure you want to remove all questions?"),
                           ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes, -1);
    // Only sends the request. The rows go when s_delAllQuesNotify arrives and runs
    // slot_delAllQues.
    if (answer == ZTMsgBox::Yes)
        m_peers.qa->delAllQues();
}

void nRealTimeComUI::showFailure(const QString& message, const QString& errStr)
{
    // The reason follows in brackets: "Delete this question failed" with the reason "timeout"
    // reads "Delete this question failed(timeout)".
    ZTMsgBox::information(this, tr("Sign"), message + "(" + errStr + ")", ZTMsgBox::Ok, 0, -1);
}

void nRealTimeComUI::slot_lockQuesFail(int, bool, QString)
{
    // The operation dialog that asked for the lock says so.
}

// Like the failure slots below, this only informs: the panel changes its rows on the notify
// signals, so it has no row to put back after a failure.
void nRealTimeComUI::slot_replyQuesFail(int, QString errStr)
{
    showFailure(tr("You reply this question fails!"), errStr);
}

void nRealTimeComUI::slot_modifyQuesFail(int, QString errStr)
{
    showFailure(tr("You modify this question fails!"), errStr);
}

void nRealTimeComUI::slot_delQuesFail(int, QString errStr)
{
    showFailure(tr("Delete this question failed"), errStr);
}

void nRealTimeComUI::slot_publicQuesFail(int, bool bPublic, QString errStr)
{
    // One signal reports both directions; bPublic tells which request failed.
    showFailure(bPublic ? tr("Publish this question failed") : tr("UnPublish this question failed"), errStr);
}

void nRealTimeComUI::slot_modifyQuesTypeFail(int, QString errStr)
{
    showFailure(tr("Modify question types failed"), errStr);
}
