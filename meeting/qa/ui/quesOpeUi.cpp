/*
 * Carries one question through lock, reply, change and publication by pairing a local copy,
 * m_ques, with a code in m_busy for the request that is out. A button slot sets the code and calls
 * the module, and the module's signal comes back to a slot that reacts when the id, and in most
 * cases the code, match. updateButtons turns the copy's state, the detail flag and the busy code
 * into what the user can see and press. Closing is the last step of a successful request, and
 * closeEvent guards unsent text and gives back the answering lock.
 */
#include "meeting/qa/ui/quesOpeUi.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/qa/ui/ansCombox.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace C = Conference;

namespace {

// The open dialog, not owned here. The constructor fills it when it is empty and the destructor of
// that same dialog empties it, so openDialog can refuse a second one.
quesOpeUi* g_operationDialog = nullptr;

const char* const kOpeReadOnlyStyle = "background-color: rgb(236, 233, 216);";
const char* const kOpeEmptyText = "<html><body style=\" font-family:'SimSun'; font-size:9pt; "
                                  "font-weight:400;\"></body></html>";

// The form's texts, in the catalogue context of the form.
struct OpeFormTexts {
    // Gives tr() the context "QuesOpeUi". The dialog's own tr() looks in "quesOpeUi", with a small
    // q, and would not find these form texts.
    Q_DECLARE_TR_FUNCTIONS(QuesOpeUi)
};

// Hands the row's layout back through the reference. initUi uses one variable for all rows, so a
// row's widgets must be added before the next call replaces the pointer.
QWidget* opeRow(QWidget* parent, const char* name, QHBoxLayout*& layout, const char* layoutName)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    layout = new QHBoxLayout(row);
    layout->setObjectName(layoutName);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return row;
}

QTextBrowser* opeTextField(QWidget* parent, const char* name)
{
    auto* text = new QTextBrowser(parent);
    text->setObjectName(name);
    // By default QTextBrowser would load a clicked link and replace the text shown; this keeps the
    // question or answer in place.
    text->setOpenLinks(false);
    text->setHtml(QString::fromLatin1(kOpeEmptyText));
    return text;
}

} // namespace

// The constructor already starts the action of the mode, so by the time this returns a lock or
// publish request may be out. The caller need not delete the result, because closing does.
quesOpeUi* quesOpeUi::openDialog(int id, int mode, QWidget* parent, const QuestionPagePeers& peers)
{
    if (g_operationDialog)
        return nullptr;
    return new quesOpeUi(id, mode, parent, peers);
}

quesOpeUi* quesOpeUi::openedDialog()
{
    return g_operationDialog;
}

quesOpeUi::quesOpeUi(int id, int mode, QWidget* parent, const QuestionPagePeers& peers)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_peers(peers),
      m_id(id), m_mode(mode)
{
    // A dialog built directly while another is registered leaves the registration alone; the
    // matching test in the destructor keeps it from clearing the other's entry.
    if (!g_operationDialog)
        g_operationDialog = this;
    // Must come before the connects, which need the widgets made there. The type list is also
    // filled there, so its first selection happens before slot_changeQuesType is connected.
    initUi();
    connect(m_answerBtn, &QPushButton::clicked, this, &quesOpeUi::slot_answerQues);
    connect(m_unpublishBtn, &QPushButton::clicked, this, &quesOpeUi::slot_UnpublishQues);
    connect(m_publishBtn, &QPushButton::clicked, this, &quesOpeUi::slot_publishQues);
    connect(m_modifyBtn, &QPushButton::clicked, this, &quesOpeUi::slot_modifyQues);
    connect(m_submitBtn, &QPushButton::clicked, this, &quesOpeUi::slot_submit);
    connect(m_cancelBtn, &QPushButton::clicked, this, &quesOpeUi::slot_cancel);
    connect(m_subPublishBtn, &QPushButton::clicked, this, &quesOpeUi::slot_submitPublish);
    connect(m_types, &ansCombox::s_typeChange, this, &quesOpeUi::slot_changeQuesType);
    if (CNRCMgr* qa = m_peers.qa) {
        connect(qa, &CNRCMgr::s_lockQuesFail, this, &quesOpeUi::slot_lockQuesFail);
        connect(qa, &CNRCMgr::s_lockQuesNotify, this, &quesOpeUi::slot_lockQuesNotify);
        connect(qa, &CNRCMgr::s_replyQuesNotify, this, &quesOpeUi::slot_replyQuesNotify);
        connect(qa, &CNRCMgr::s_replyQuesFail, this, &quesOpeUi::slot_replyQuesFail);
        connect(qa, &CNRCMgr::s_modifyQuesNotify, this, &quesOpeUi::slot_modifyQuesNotify);
        connect(qa, &CNRCMgr::s_modifyQuesFail, this, &quesOpeUi::slot_modifyQuesFail);
        connect(qa, &CNRCMgr::s_publicQuesNotify, this, &quesOpeUi::slot_publicQuesNotify);
        connect(qa, &CNRCMgr::s_publicQuesFail, this, &quesOpeUi::slot_publicQuesFail);
    }
}

quesOpeUi::~quesOpeUi()
{
    if (g_operationDialog == this)
        g_operationDialog = nullptr;
}

// Finds the button by the object name given in initUi, such as "btn_submit"; the result is null
// for an unknown name.
QPushButton* quesOpeUi::button(const char* objectName) const
{
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

void quesOpeUi::initUi()
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("QuesOpeUi");
    content->setWindowTitle(OpeFormTexts::tr("Operation"));
    content->resize(540, 300);
    content->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    content->setMinimumSize(540, 300);
    content->setMaximumSize(602, 300);
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("verticalLayout");

    QHBoxLayout* rowLayout = nullptr;
    QWidget* askRow = opeRow(content, "widget_qInf", rowLayout, "horizontalLayout");
    askRow->setFixedHeight(30);
    askRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_askInfo = new QLabel(askRow);
    m_askInfo->setObjectName("l_askInfo");
    m_askInfo->setMinimumWidth(100);
    m_askInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Nicknames are put into this label, and plain text shows any markup in them as typed.
    m_askInfo->setTextFormat(Qt::PlainText);
    rowLayout->addWidget(m_askInfo);
    rowLayout->addItem(new QSpacerItem(70, 13, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_typeLabel = new QLabel(OpeFormTexts::tr("Question type:"), askRow);
    m_typeLabel->setObjectName("label");
    rowLayout->addWidget(m_typeLabel);
    m_types = new ansCombox(askRow);
    m_types->setObjectName("com_QueType");
    m_types->setFixedWidth(150);
    m_types->setModule(m_peers.qa);
    rowLayout->addWidget(m_types);
    layout->addWidget(askRow);

    QWidget* questionRow = opeRow(content, "widget_qEdit", rowLayout, "horizontalLayout_4");
    m_question = opeTextField(questionRow, "text_queCon");
    m_question->setReadOnly(true);
    m_question->setStyleSheet(QString::fromLatin1(kOpeReadOnlyStyle));
    rowLayout->addWidget(m_question);
    layout->addWidget(questionRow);

    QWidget* dealRow = opeRow(content, "widget_aInf", rowLayout, "horizontalLayout_2");
    dealRow->setFixedHeight(30);
    m_dealInfo = new QLabel(dealRow);
    m_dealInfo->setObjectName("l_dealInf");
    m_dealInfo->setMinimumWidth(100);
    m_dealInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_dealInfo->setTextFormat(Qt::PlainText);
    rowLayout->addWidget(m_dealInfo);
    rowLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(dealRow);

    QWidget* answerRow = opeRow(content, "widget_aEdit", rowLayout, "horizontalLayout_5");
    answerRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_answer = opeTextField(answerRow, "text_ansCon");
    m_answer->setReadOnly(false);
    // QTextBrowser starts read-only and without undo, so both must be switched for the field to
    // work as an editor. updateButtons later sets read-only again by state.
    m_answer->setUndoRedoEnabled(true);
    // Typed text only: a paste must not bring markup or resources along.
    m_answer->setAcceptRichText(false);
    rowLayout->addWidget(m_answer);
    layout->addWidget(answerRow);

    QWidget* buttons = opeRow(content, "widget_ope", rowLayout, "horizontalLayout_3");
    rowLayout->setSpacing(6);
    rowLayout->addItem(new QSpacerItem(263, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Adds to whatever row rowLayout points at now, so the calls below fix the order from left to
    // right. QT_TRANSLATE_NOOP only marks the literals for the catalogue; the translation happens
    // here.
    const auto makeButton = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QCoreApplication::translate("QuesOpeUi", text), buttons);
        b->setObjectName(name);
        rowLayout->addWidget(b);
        return b;
    };
    m_answerBtn = makeButton("btn_answer", QT_TRANSLATE_NOOP("QuesOpeUi", "Answer"));
    m_publishBtn = makeButton("btn_publish", QT_TRANSLATE_NOOP("QuesOpeUi", "Publish"));
    m_unpublishBtn = makeButton("btn_unpublish", QT_TRANSLATE_NOOP("QuesOpeUi", "Unpublish"));
    m_modifyBtn = makeButton("btn_modify", QT_TRANSLATE_NOOP("QuesOpeUi", "Moify"));
    m_subPublishBtn = makeButton("btn_subpublish", QT_TRANSLATE_NOOP("QuesOpeUi", "Submit and publish"));
    m_submitBtn = makeButton("btn_submit", QT_TRANSLATE_NOOP("QuesOpeUi", "Submit"));
    m_cancelBtn = makeButton("btn_cancel", QT_TRANSLATE_NOOP("QuesOpeUi", "Close"));
    layout->addWidget(buttons);

    setContentWidget(content, true);
    // An accepted close deletes the dialog, which frees the single slot for the next one. A close
    // event that closeEvent ignores leaves it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    m_places = new PlaceLogger(this, "Operation dialog", [this] {
        return QList<QPair<QString, QWidget*>>{{"Answer", m_answerBtn},
                                               {"Submit", m_submitBtn},
                                               {"Submit and publish", m_subPublishBtn},
                                               {"Close", m_cancelBtn},
                                               {"text_ansCon", m_answer}};
    });

    // The copy must be filled before the mode's slot runs, since the buttons follow its state, and
    // before initTypeCombo, which selects by its type. m_busy is reset before the switch because
    // the slots set it.
    fillQuesInfo();
    m_busy = BUSY_NONE;
    switch (m_mode) {
    case MODE_ANSWER:
        slot_answerQues();
        break;
    case MODE_PUBLISH:
        slot_publishQues();
        break;
    case MODE_UNPUBLISH:
        slot_UnpublishQues();
        break;
    case MODE_MODIFY:
        slot_modifyQues();
        break;
    case MODE_DETAIL:
        slot_detail();
        break;
    // A number without a mode, such as 2 or 5, starts no request and just shows the buttons that
    // fit the question's state.
    default:
        updateButtons();
        break;
    }
    initTypeCombo();
}

// Takes a copy of the record, so later edits stay local until they are submitted. The module's
// pointer is not kept beyond this call.
void quesOpeUi::fillQuesInfo()
{
    const C::QuesInf* q = m_peers.qa ? m_peers.qa->getQuesInf(m_id) : nullptr;
    if (!q) {
        // Nothing to work on: the dialog only shows, and offers "Close".
        m_ques = C::QuesInf{};
        m_ques.id = m_id;
        m_ques.deal.state = C::QS_DELETED;
        return;
    }
    m_ques = *q;
    const auto nick = [this](short t) {
        return m_peers.members ? m_peers.members->getNicknameWithHistory(t) : QString();
    };
    // Used only after a record was found, so m_peers.qa is not null here.
    const auto time = [this](int s) { return m_peers.qa->getQuesTimeText(s); };
    m_askInfo->setText(tr("Questioner:") + nick(q->ask.asker) + "(" + time(q->ask.askTime) + ")");
    QString deal = tr("Answerer:");
    // An unanswered or locked question has no finished answer, so just the caption appears. In the
    // other states the name and time follow, as in "Answerer:Ann(10:05)".
    if (q->deal.state != C::QS_NOT_REPLIED && q->deal.state != C::QS_REPLYING)
        deal += nick(q->deal.dealer) + "(" + time(q->deal.dealTime) + ")";
    m_dealInfo->setText(deal);
    m_question->setPlainText(QString::fromStdString(q->ask.content));
    m_answer->setPlainText(QString::fromStdString(q->deal.replyContent));
}

// Deleted types are left out of the choice. If none remain, the combo and its label are both
// hidden.
void quesOpeUi::initTypeCombo()
{
    m_types->clear();
    if (m_peers.qa)
        for (const C::QuesType& type : m_peers.qa->getQuesTypes())
            if (!type.bDeleted)
                m_types->addType(type);
    if (m_types->count() == 0) {
        m_types->hide();
        m_typeLabel->hide();
    }
    m_types->selectTypeOf(QString::fromStdString(m_ques.ask.typeID));
}

void quesOpeUi::setAnswerReadOnly(bool readOnly)
{
    m_answer->setReadOnly(readOnly);
    if (readOnly) {
        m_answer->setStyleSheet(QString::fromLatin1(kOpeReadOnlyStyle));
    } else {
        m_answer->setStyleSheet(QString());
        m_answer->setFocus();
    }
}

// The one place that maps state to controls, to be called after any change of m_ques.deal.state,
// m_detail or m_busy. For example, QS_PUBLISHED shows Unpublish and Modify, while QS_REPLYING
// outside the detail view opens the answer field and shows both submit buttons.
void quesOpeUi::updateButtons()
{
    const int s = m_ques.deal.state;
    setAnswerReadOnly(m_detail || !(s == C::QS_REPLYING || s == kStateChanging));
    m_answerBtn->setVisible(s == C::QS_NOT_REPLIED);
    m_unpublishBtn->setVisible(s == C::QS_PUBLISHED);
    m_publishBtn->setVisible(s == C::QS_NOT_PUBLIC);
    m_modifyBtn->setVisible(s == C::QS_NOT_PUBLIC || s == C::QS_PUBLISHED);
    m_submitBtn->setVisible(!m_detail && (s == C::QS_REPLYING || s == kStateChanging));
    m_subPublishBtn->setVisible(!m_detail &&
                                (s == C::QS_REPLYING || (s == kStateChanging && m_offerSubPublish)));
    m_cancelBtn->setVisible(true);
    // While a request is out the action buttons are disabled, so a second one cannot be started
    // with them. Close stays enabled, so a missing reply does not trap the user.
    const bool idle = m_busy == BUSY_NONE;
    for (QPushButton* b :
         {m_answerBtn, m_unpublishBtn, m_publishBtn, m_modifyBtn, m_submitBtn, m_subPublishBtn})
        b->setEnabled(idle);
    m_cancelBtn->setEnabled(true);
    if (m_places)
        m_places->update();
}

void quesOpeUi::setBusy(int code)
{
    m_busy = code;
    updateButtons();
}

// Nothing becomes editable yet: the copy keeps its old state until slot_lockQuesNotify brings the
// new deal. BUSY_LOCK is how that slot recognises the reply to this request.
void quesOpeUi::slot_answerQues()
{
    m_mode = MODE_ANSWER;
    m_detail = false;
    setBusy(BUSY_LOCK);
    if (m_peers.qa)
        m_peers.qa->lockQues(m_id, true);
}

void quesOpeUi::slot_modifyQues()
{
    m_mode = MODE_MODIFY;
    m_detail = false;
    // This value is not one of the module's states and marks the local copy as being edited. It
    // opens the answer field and sends submitAnswer down the modify path; no lock is requested.
    m_ques.deal.state = static_cast<C::QuesState>(kStateChanging);
    // The module is asked again because the line above has overwritten the state in the copy.
    const C::QuesInf* stored = m_peers.qa ? m_peers.qa->getQuesInf(m_id) : nullptr;
    m_offerSubPublish = stored && stored->deal.state == C::QS_NOT_PUBLIC;
    updateButtons();
    m_answer->selectAll();
    m_answer->setFocus();
}

void quesOpeUi::slot_UnpublishQues()
{
    const int answer =
        ZTMsgBox::question(this, tr("Tips"), tr("Are you sure you want to unpublish this question?"),
                           ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes, -1);
    if (answer == ZTMsgBox::No) {
        // When the dialog was opened for unpublishing, this is the first call that sets up the
        // buttons, so declining still leaves a usable dialog.
        updateButtons();
        return;
    }
    m_mode = MODE_UNPUBLISH;
    if (m_peers.qa)
        m_peers.qa->publicQues(m_id, false);
    setBusy(BUSY_PUBLISH);
}

void quesOpeUi::slot_publishQues()
{
    m_mode = MODE_PUBLISH;
    if (m_peers.qa)
        m_peers.qa->publicQues(m_id, true);
    setBusy(BUSY_PUBLISH);
}

// The detail flag keeps the answer read-only and hides both submit buttons until slot_answerQues
// or slot_modifyQues clears it.
void quesOpeUi::slot_detail()
{
    m_mode = MODE_DETAIL;
    m_detail = true;
    updateButtons();
}

void quesOpeUi::slot_submit()
{
    submitAnswer(false);
}

void quesOpeUi::slot_submitPublish()
{
    submitAnswer(true);
}

void quesOpeUi::slot_cancel()
{
    close();
}

void quesOpeUi::submitAnswer(bool publish)
{
    const QString text = m_answer->toPlainText();
    if (text.isEmpty()) {
        CToolTip::showTipNear(this, m_answer, tr("Submit content cannot be empty, Please enter the content."),
                              ToolTipParam());
        return;
    }
    // The copy takes the new text before the request goes out. When the answer is stored and the
    // dialog closes, closeEvent then finds field and copy equal and does not ask about unsent
    // text.
    m_ques.deal.dealer = m_peers.members ? m_peers.members->getMyTermID() : short(0);
    m_ques.deal.dealTime = m_peers.login ? m_peers.login->getSvrTime() : 0;
    m_ques.deal.replyContent = text.toStdString();
    C::QuesDeal deal = m_ques.deal;
    // Sends the state the module has on record in place of the local kStateChanging. m_ques keeps
    // its own state, which the branch below needs to tell a first reply from a change.
    if (const C::QuesInf* stored = m_peers.qa ? m_peers.qa->getQuesInf(m_id) : nullptr)
        deal.state = stored->deal.state;
    // The publication goes once the answer is stored: sent together, it could reach the
    // server first and be refused.
    m_publishAfter = publish;
    if (m_ques.deal.state == C::QS_REPLYING) {
        setBusy(BUSY_REPLY);
        if (m_peers.qa)
            m_peers.qa->replyQues(m_ques.id, deal);
    } else {
        setBusy(BUSY_MODIFY);
        if (m_peers.qa)
            m_peers.qa->modifyQues(m_ques.id, deal);
    }
}

// Shared end of reply and change. With "Submit and publish" on a locked question the codes run
// BUSY_REPLY, then BUSY_PUBLISH here, and slot_publicQuesNotify closes the dialog.
void quesOpeUi::answerStored()
{
    if (!m_publishAfter) {
        setBusy(BUSY_NONE);
        close();
        return;
    }
    m_publishAfter = false;
    zlog::AnsQues.detail("question %d answered, publishing it.", m_id);
    setBusy(BUSY_PUBLISH);
    if (m_peers.qa)
        m_peers.qa->publicQues(m_id, true);
}

void quesOpeUi::slot_changeQuesType()
{
    const QString key = m_types->currentTypeID();
    // Choosing the current type again sends nothing. A real change is sent without a busy code, so
    // it does not hold up work on the answer.
    if (key == QString::fromStdString(m_ques.ask.typeID))
        return;
    if (m_peers.qa)
        m_peers.qa->quesTypeChange(m_id, key.toStdString());
    m_ques.ask.typeID = key.toStdString();
}

void quesOpeUi::slot_lockQuesNotify(int id, C::QuesDeal queDeal)
{
    if (id != m_id)
        return;
    m_ques.deal = queDeal;
    // During BUSY_LOCK the notice counts as the reply to this dialog's request, and the new deal
    // decides what can be edited. At any other time the lock changed from elsewhere, so the dialog
    // falls back to the detail view; with QS_REPLYING that leaves just Close.
    if (m_busy == BUSY_LOCK) {
        setBusy(BUSY_NONE);
        return;
    }
    slot_detail();
}

void quesOpeUi::slot_lockQuesFail(int id, bool, QString errStr)
{
    if (id != m_id || m_busy != BUSY_LOCK)
        return;
    // The copy still has its earlier state, so an unanswered question offers Answer again for
    // another try.
    setBusy(BUSY_NONE);
    ZTMsgBox::information(this, tr("Sign"), tr("You can't answer this question now!") + "(" + errStr + ")",
                          ZTMsgBox::Ok, 0, -1);
}

void quesOpeUi::slot_replyQuesNotify(int id)
{
    if (id != m_id || m_busy != BUSY_REPLY)
        return;
    // Marks the lock as used up, so closeEvent does not release it again. If a following
    // publication fails, this state also makes Publish and Modify appear.
    m_ques.deal.state = C::QS_NOT_PUBLIC;
    answerStored();
}

void quesOpeUi::slot_replyQuesFail(int id, QString)
{
    if (id == m_id && m_busy == BUSY_REPLY) {
        // Drops the waiting publication. The state stays QS_REPLYING, so the text remains editable
        // and can be submitted again.
        m_publishAfter = false;
        setBusy(BUSY_NONE);
    }
}

void quesOpeUi::slot_modifyQuesNotify(int id)
{
    if (id != m_id || m_busy != BUSY_MODIFY)
        return;
    answerStored();
}

void quesOpeUi::slot_modifyQuesFail(int id, QString)
{
    if (id == m_id && m_busy == BUSY_MODIFY) {
        m_publishAfter = false;
        setBusy(BUSY_NONE);
    }
}

// Ends both publishing and unpublishing, whichever of the two was requested.
void quesOpeUi::slot_publicQuesNotify(int id, bool)
{
    if (id != m_id || m_busy != BUSY_PUBLISH)
        return;
    setBusy(BUSY_NONE);
    close();
}

void quesOpeUi::slot_publicQuesFail(int id, bool, QString)
{
    if (id == m_id && m_busy == BUSY_PUBLISH)
        setBusy(BUSY_NONE);
}

void quesOpeUi::closeEvent(QCloseEvent* event)
{
    // Compares the field with the copy, which holds the text loaded, received with a lock notice
    // or last submitted. Any answer but Yes keeps the dialog open, with its text and lock
    // untouched.
    if (m_answer->toPlainText().toStdString() != m_ques.deal.replyContent) {
        const int answer = ZTMsgBox::question(this, tr("Tips"),
                                              tr("Your answer is not submitted, do you still want to close?"),
                                              ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes, -1);
        if (answer != ZTMsgBox::Yes) {
            event->ignore();
            return;
        }
    }
    // Releases the lock when it is held, and also when it was requested but not yet answered,
    // since it could still be granted after the dialog is gone. It comes after the question above
    // so that staying open does not lose the lock.
    if (m_mode == MODE_ANSWER && (m_busy == BUSY_LOCK || m_ques.deal.state == C::QS_REPLYING) && m_peers.qa)
        m_peers.qa->lockQues(m_id, false);
    QNoNCDialog::closeEvent(event);
}
