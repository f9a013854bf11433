/*
 * Collects one question, checks it and hands it to the question manager. The constructor builds
 * the widgets first and then wires the buttons and the text, while the type radios are rebuilt
 * from the manager's type list when that list changes. Submitting runs the checks, calls askQues,
 * emits s_logQues with the same data and closes. Submit and Cancel both end in close(), so
 * closeEvent decides whether the dialog goes, and its destructor frees the global pointer for a
 * new instance.
 */
#include "meeting/qa/ui/logQuesUi.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace C = Conference;

namespace {

logQuesUi* g_askDialog = nullptr;

} // namespace

logQuesUi* logQuesUi::instance(QWidget* parent, const QuestionPagePeers& peers)
{
    // Parent and peers count only on the call that builds the dialog; while one exists, later
    // arguments are ignored.
    if (!g_askDialog)
        g_askDialog = new logQuesUi(parent, peers);
    return g_askDialog;
}

logQuesUi* logQuesUi::current()
{
    return g_askDialog;
}

logQuesUi::logQuesUi(QWidget* parent, const QuestionPagePeers& peers)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_peers(peers)
{
    // Registering here makes a dialog built directly, without instance(), the current one too,
    // unless another is already registered.
    if (!g_askDialog)
        g_askDialog = this;
    initUi();
    connect(m_submit, &QPushButton::clicked, this, &logQuesUi::slot_logQues);
    connect(m_cancel, &QPushButton::clicked, this, &logQuesUi::slot_cancel);
    connect(m_text, &QTextBrowser::textChanged, this, &logQuesUi::slot_textChange);
}

logQuesUi::~logQuesUi()
{
    // Closing deletes the dialog, so the pointer must be cleared or instance() would return a dead
    // object. A dialog that was not the registered one leaves the pointer alone.
    if (g_askDialog == this)
        g_askDialog = nullptr;
}

void logQuesUi::initUi()
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("logQues");
    content->setWindowTitle(QCoreApplication::translate("logQues", "Ask Question"));
    content->resize(556, 352);
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(2);
    layout->setContentsMargins(2, 6, 2, 2);
    m_hint = new QLabel(content);
    m_hint->setObjectName("label");
    layout->addWidget(m_hint);
    m_text = new QTextBrowser(content);
    m_text->setObjectName("textEdit");
    m_text->setReadOnly(false);
    m_text->setUndoRedoEnabled(true);
    // Typed text only: a paste of rich text must not carry markup or resources.
    m_text->setAcceptRichText(false);
    layout->addWidget(m_text);
    m_typeBox = new QGroupBox(QCoreApplication::translate("logQues", "Question type"), content);
    m_typeBox->setObjectName("groupBox");
    m_grid = new QGridLayout(m_typeBox);
    m_grid->setObjectName("gridLayout");
    m_grid->setContentsMargins(2, 2, 2, 2);
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(5);
    layout->addWidget(m_typeBox);
    auto* bar = new QWidget(content);
    bar->setObjectName("widget");
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName("horizontalLayout");
    m_sign = new QLabel(bar);
    m_sign->setObjectName("l_sign");
    barLayout->addWidget(m_sign);
    barLayout->addItem(new QSpacerItem(303, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_submit = new QPushButton(QCoreApplication::translate("logQues", "Submit"), bar);
    m_submit->setObjectName("btn_log");
    barLayout->addWidget(m_submit);
    m_cancel = new QPushButton(QCoreApplication::translate("logQues", "Cancel"), bar);
    m_cancel->setObjectName("btn_cancel");
    barLayout->addWidget(m_cancel);
    layout->addWidget(bar);
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, false);
    new PlaceLogger(this, "Ask dialog", [this] {
        return QList<QPair<QString, QWidget*>>{{"textEdit", m_text}, {"Submit", m_submit}};
    });

    m_text->setFocus();
    setAttribute(Qt::WA_DeleteOnClose);
    // Hidden before initTypeRadios, which shows the box once there is at least one type that is
    // not deleted.
    m_typeBox->hide();
    initTypeRadios();
    const UIBusinessMgr& business = UIBusinessMgr::instance();
    m_hint->setText(tr("Your question will be submitted to %1, %2, %3.")
                        .arg(business.hostText())
                        .arg(business.presenterText())
                        .arg(business.assistantText()));
    if (m_peers.qa)
        connect(m_peers.qa, &CNRCMgr::s_quesTypesChanged, this, &logQuesUi::slot_quesTypesChanged);
}

void logQuesUi::clearTypeRadios()
{
    // Deleting a button also takes it out of m_typeBox and its grid, so the next layout starts
    // from an empty grid.
    for (QuesTypeRadio& entry : m_types)
        delete entry.button;
    m_types.clear();
}

void logQuesUi::initTypeRadios()
{
    // The new buttons start unchecked, so a choice made before a change of types has to be made
    // again.
    clearTypeRadios();
    const C::QuesTypeList types = m_peers.qa ? m_peers.qa->getQuesTypes() : C::QuesTypeList();
    for (const C::QuesType& type : types) {
        if (type.bDeleted)
            continue;
        QuesTypeRadio entry;
        // Plain text: a radio button shows no markup, and the name is a member's text.
        entry.button = new QRadioButton(QString::fromStdString(type.typeName), m_typeBox);
        entry.typeID = type.typeID;
        entry.typeName = type.typeName;
        m_types.push_back(entry);
    }
    if (!m_types.empty())
        m_typeBox->show();
    layoutTypeRadios();
}

void logQuesUi::layoutTypeRadios()
{
    // Three radios per row: the fifth one, k = 4, goes to row 4 / 3 = 1 and column 4 % 3 = 1.
    for (size_t k = 0; k < m_types.size(); ++k)
        m_grid->addWidget(m_types[k].button, static_cast<int>(k / 3), static_cast<int>(k % 3), 1, 1);
}

// Radios with the same parent exclude each other, so at most one is checked. The result points
// into m_types and holds only until the next rebuild.
const logQuesUi::QuesTypeRadio* logQuesUi::selectedType() const
{
    for (const QuesTypeRadio& entry : m_types)
        if (entry.button && entry.button->isChecked())
            return &entry;
    return nullptr;
}

void logQuesUi::showTip(QWidget* anchor, const QString& text)
{
    ToolTipParam param;
    param.showTime = 1500;
    CToolTip::showTipNear(this, anchor, text, param);
}

void logQuesUi::slot_quesTypesChanged(C::QuesTypeList, C::QuesTypeList, C::QuesTypeList)
{
    // The lists passed in are not used; the current types are read again from the manager.
    initTypeRadios();
}

void logQuesUi::slot_logQues()
{
    // Trimmed before the checks, so blanks alone count as empty, and outer blanks are neither
    // measured nor sent.
    const QString text = m_text->toPlainText().trimmed();
    if (text.isEmpty()) {
        showTip(m_text, tr("Content cannot be empty."));
        return;
    }
    if (text.length() > kMaxLength) {
        showTip(m_text, tr("Content can't contain more than 200 words."));
        return;
    }
    const QuesTypeRadio* type = selectedType();
    // A choice is demanded only when there are radios to choose from; without types the question
    // goes out with an empty typeID.
    if (!type && !m_types.empty()) {
        showTip(m_typeBox, tr("Please set a question type first!"));
        return;
    }
    C::QuesAsk ask;
    ask.typeID = type ? type->typeID : std::string();
    ask.askTime = m_peers.login ? m_peers.login->getSvrTime() : 0;
    ask.asker = m_peers.members ? m_peers.members->getMyTermID() : short(0);
    ask.content = text.toStdString();
    if (m_peers.qa)
        m_peers.qa->askQues(ask);
    C::QuesInf ques;
    // The signal carries id 0 and the not-replied state, built here and not read back from the
    // manager.
    ques.id = 0;
    ques.ask = ask;
    ques.deal = C::QuesDeal{C::QS_NOT_REPLIED, std::string(), 0, 0, 0, 0, 0, 0};
    emit s_logQues(ques);
    // Must come before close(): closeEvent asks about any text left in the box and would do so for
    // the question just submitted.
    m_text->clear();
    close();
}

void logQuesUi::slot_cancel()
{
    close();
}

void logQuesUi::slot_textChange()
{
    // With 203 characters left is -3 and the line reports 3 too many; with exactly 200 it reports
    // 0 more.
    const int left = kMaxLength - m_text->toPlainText().length();
    m_sign->setText(left < 0 ? tr("You already exceed %1 words!").arg(-left)
                             : tr("You can still enter %1 words!").arg(left));
}

void logQuesUi::closeEvent(QCloseEvent* event)
{
    if (!m_text->toPlainText().trimmed().isEmpty()) {
        const int answer = ZTMsgBox::question(
            this, tr("Tips"), tr("Your question is not submitted, do you still want to close?"),
            ZTMsgBox::Yes | ZTMsgBox::No, ZTMsgBox::Yes, -1);
        if (answer != ZTMsgBox::Yes) {
            // Ignoring the event keeps the dialog open with its text, and so also undeleted. Text
            // of blanks alone never gets here.
            event->ignore();
            return;
        }
    }
    QNoNCDialog::closeEvent(event);
}
