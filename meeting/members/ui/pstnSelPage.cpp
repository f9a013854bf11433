/*
 * Lets the user choose between being called and calling in, and collects the number to use. The
 * constructor builds the form, works out a mode from whose terminal it is and whether that member
 * can talk, and fills the number boxes from saved and known numbers. The mode decides which rows
 * and notes are visible, and a change of audio status recomputes it while the page is open. The
 * start buttons go straight to the owner dialog, which then reads the result through choice().
 */
#include "meeting/members/ui/pstnSelPage.h"

#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/NumberHistory.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/members/ui/pstnCallDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns the widget so that it can be created, named and added in one expression. The constructor
// looks up the three start buttons by these names, so renaming one there breaks its connection.
template <typename T> T* withObjectName(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFont boldFont(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

QComboBox* numberBox(QWidget* parent, const char* name)
{
    auto* box = withObjectName(new QComboBox(parent), name);
    box->setEditable(true);
    // Keeps Enter from adding typed text to the list; entries come only from addNumber().
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(180);
    return box;
}

} // namespace

pstnSelPage::pstnSelPage(pstnCallDlg* owner) : QWidget(owner), m_owner(owner)
{
    buildForm();
    // Connected after buildForm(), so the initial setChecked() calls there do not run the slots.
    // applyMode() below brings the page into its first state.
    connect(m_callout, &QRadioButton::toggled, this, &pstnSelPage::callSelRadioToggledSlot);
    connect(m_callin, &QRadioButton::toggled, this, &pstnSelPage::callSelRadioToggledSlot);
    connect(m_myself, &QRadioButton::toggled, this, &pstnSelPage::callinRadioToggledSlot);
    connect(m_other, &QRadioButton::toggled, this, &pstnSelPage::callinRadioToggledSlot);
    for (const char* name : {"start_callOut", "start_callIn1", "start_callIn2"})
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, owner,
                &pstnCallDlg::gotoNextPage);
    m_callGroup = new QButtonGroup(this);
    m_callGroup->addButton(m_callout);
    m_callGroup->addButton(m_callin);
    m_callinGroup = new QButtonGroup(this);
    m_callinGroup->addButton(m_myself);
    m_callinGroup->addButton(m_other);

    CMemberMgr* m = memberdlg::members();
    if (m)
        connect(m, &CMemberMgr::s_audioStatus, this, &pstnSelPage::audioStatusSlot);
    const short term = owner->termID();
    // Decided once, when the page is built. audioStatusSlot reuses it and only works out the
    // talking half of the mode again.
    m_own = m && term == m->getMyTermID();
    m_calloutBox->lineEdit()->setPlaceholderText(tr("- for Ext."));

    const bool talk = m && canTalk(m->getAudioStatus(term));
    // The mode is 0 for the user's own terminal that can talk, 1 for the own terminal when muted,
    // 2 for another member who can talk and 3 for another member who is muted.
    m_mode = m_own ? (talk ? 0 : 1) : (talk ? 2 : 3);
    applyMode();

    CAppDataSaveFile* store = memberdlg::store();
    if (m_own) {
        // Added first because the first entry of an empty editable combo box becomes its current
        // text, so the number used last time is what the user sees at the start.
        const QString saved = store ? store->getString(1005) : QString();
        if (!saved.isEmpty())
            addNumber(saved);
        if (m) {
            const Conference::Contact& me = m->getMyContact();
            if (!me.phone.empty())
                addNumber(QString::fromStdString(me.phone));
            if (!me.mobile.empty())
                addNumber(QString::fromStdString(me.mobile));
            // The answer comes by signal, so the connection is made before the request. The number
            // is then added like the others.
            connect(m, &CMemberMgr::s_getPSTNNumber, this, &pstnSelPage::getPSTNNumberSlot);
            m->getPSTNNumber();
        }
    } else {
        // The number that saveNumber() on the info page kept for this terminal, empty if there was
        // none.
        const QString stored = m ? m->getPhoneNumberOfTerm(term) : QString();
        if (store) {
            const QStringList history = historyNumbers(store->getString(1006));
            for (const QString& number : history)
                addNumber(number);
        }
        if (MemberInfo* info = m ? m->getMemberInfo(term) : nullptr) {
            const QString phone = QString::fromStdString(info->member.phoneNumber);
            if (!phone.isEmpty())
                addNumber(phone);
            if (!stored.isEmpty())
                addNumber(stored);
            // With no number known for this member, the box would go on showing the first history
            // entry, which belongs to an earlier call. Blanking the text leaves the history in the
            // list.
            if (phone.isEmpty() && stored.isEmpty())
                m_calloutBox->setEditText(QString());
        }
    }
}

void pstnSelPage::buildForm()
{
    setObjectName(QStringLiteral("pstnSelPage"));
    resize(547, 317);
    auto* layout = withObjectName(new QVBoxLayout(this), "verticalLayout_4");
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);

    m_callout =
        withObjectName(new QRadioButton(tr("System will call out to my phone"), this), "radioButton_callout");
    m_callout->setFont(boldFont(m_callout));
    // Gives choice() a defined answer from the start; m_myself is preset below in the same way for
    // calling in.
    m_callout->setChecked(true);
    layout->addWidget(m_callout);

    m_calloutInfo = withObjectName(new QWidget(this), "widget_callout_info");
    auto* infoRow = new QHBoxLayout(m_calloutInfo);
    m_calloutLabel =
        withObjectName(new QLabel(tr("System will call out to my phone."), m_calloutInfo), "label");
    m_calloutLabel->setWordWrap(true);
    infoRow->addWidget(m_calloutLabel);
    layout->addWidget(m_calloutInfo);

    m_calloutSet = withObjectName(new QWidget(this), "widget_callout_set");
    auto* setRow = new QHBoxLayout(m_calloutSet);
    m_numberLabel = withObjectName(new QLabel(tr("My phone number:"), m_calloutSet), "label_4");
    setRow->addWidget(m_numberLabel);
    m_calloutBox = numberBox(m_calloutSet, "callout_comboBox");
    setRow->addWidget(m_calloutBox, 1);
    setRow->addWidget(withObjectName(new QPushButton(tr("Start"), m_calloutSet), "start_callOut"));
    layout->addWidget(m_calloutSet);

    auto* line = withObjectName(new QFrame(this), "line_4");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    m_callin =
        withObjectName(new QRadioButton(tr("I will call the access number"), this), "radioButton_callin");
    m_callin->setFont(boldFont(m_callin));
    layout->addWidget(m_callin);

    m_callinInfo = withObjectName(new QWidget(this), "widget_callin_info");
    auto* callinInfoRow = new QHBoxLayout(m_callinInfo);
    m_callinLabel = withObjectName(
        new QLabel(tr("I use a fixed-line or mobile phone to call into."), m_callinInfo), "label_10");
    m_callinLabel->setWordWrap(true);
    callinInfoRow->addWidget(m_callinLabel);
    layout->addWidget(m_callinInfo);

    m_callinWidget = withObjectName(new QWidget(this), "widget_callin");
    // Holds both ways of calling in, each with its own start button, so hiding this one widget
    // hides the whole call-in form.
    auto* callin = new QVBoxLayout(m_callinWidget);
    callin->setContentsMargins(20, 0, 0, 0);
    m_myself =
        withObjectName(new QRadioButton(tr("Using my definite phone"), m_callinWidget), "radioButton_myself");
    m_myself->setChecked(true);
    callin->addWidget(m_myself);
    auto* callinSet = withObjectName(new QWidget(m_callinWidget), "widget_callin_set");
    auto* callinSetRow = new QHBoxLayout(callinSet);
    callinSetRow->addWidget(withObjectName(new QLabel(tr("My phone number:"), callinSet), "label_6"));
    m_callinBox = numberBox(callinSet, "callin_comboBox");
    callinSetRow->addWidget(m_callinBox, 1);
    m_startCallIn1 = withObjectName(new QPushButton(tr("Start"), callinSet), "start_callIn1");
    callinSetRow->addWidget(m_startCallIn1);
    callin->addWidget(callinSet);
    m_other = withObjectName(new QRadioButton(tr("Using other phone"), m_callinWidget), "radioButton_other");
    callin->addWidget(m_other);
    auto* otherInfo = withObjectName(new QWidget(m_callinWidget), "widget_callin_other_info");
    auto* otherRow = new QHBoxLayout(otherInfo);
    otherRow->addWidget(
        withObjectName(new QLabel(tr("I am not sure the current telephone number."), otherInfo), "label_7"));
    otherRow->addStretch();
    m_startCallIn2 = withObjectName(new QPushButton(tr("Start"), otherInfo), "start_callIn2");
    otherRow->addWidget(m_startCallIn2);
    callin->addWidget(otherInfo);
    layout->addWidget(m_callinWidget);
    layout->addStretch();
}

bool pstnSelPage::canTalk(Conference::ASTATUS status)
{
    return int(status) == 3 || int(status) == 5;
}

QString pstnSelPage::muteNote() const
{
    return tr(
        "Note: Currently you are muted, if you wish to talk you must click the button \"request to speak\" "
        "after this call connected. ");
}

// A new number goes to the end of both lists; one already there becomes the text of both boxes.
// Adding A, then B, then B again leaves the list A, B, and the text changes from A to B.
void pstnSelPage::addNumber(const QString& number)
{
    const QString shown = normalizedPhoneNumber(number);
    // Looking in one box is enough, because entries are added to both together. The search uses
    // the normalized form, so two spellings that normalize alike make one entry.
    if (m_calloutBox->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        m_calloutBox->addItem(shown, QVariant());
        m_callinBox->addItem(shown, QVariant());
    } else {
        m_calloutBox->setEditText(shown);
        m_callinBox->setEditText(shown);
    }
}

void pstnSelPage::getPSTNNumberSlot(const std::string& pstnNum)
{
    if (!pstnNum.empty())
        addNumber(QString::fromStdString(pstnNum));
}

// Gives callMode 0 for a call out, 1 for calling in from the given number and 2 for calling in
// from an unknown one. Mode 2 returns early, without a number or a check.
pstnChoice pstnSelPage::choice() const
{
    pstnChoice c;
    QComboBox* box = nullptr;
    if (m_callout->isChecked()) {
        c.callMode = 0;
        box = m_calloutBox;
    } else if (m_myself->isChecked()) {
        c.callMode = 1;
        box = m_callinBox;
    } else {
        c.callMode = 2;
        return c;
    }
    const QString text = box->currentText().trimmed();
    c.checkErr = checkPhoneNumber(text, c.number);
    // On an error the typed text is put back, so that the caller can quote it in the message and
    // can still tell blank input from a wrong number.
    if (c.checkErr != 0)
        c.number = text;
    return c;
}

// Changing the choice makes both radio buttons emit toggled, so this runs for each of them. It
// therefore ignores the argument and reads m_callout, which gives the same final state however
// often it runs.
void pstnSelPage::callSelRadioToggledSlot(bool)
{
    const bool out = m_callout->isChecked();
    const QString meeting = UIBusinessMgr::instance().meetingText();
    // When the user can talk, the chosen option shows its form and the other one only its
    // description. With the call out chosen, m_calloutSet and m_callinInfo are visible.
    if (m_mode == 0) {
        m_calloutInfo->setVisible(!out);
        m_calloutSet->setVisible(out);
        m_callinWidget->setVisible(!out);
        m_callinInfo->setVisible(out);
    } else if (out) {
        m_calloutLabel->setText(muteNote());
        m_calloutInfo->show();
        m_calloutSet->show();
        m_callinLabel->setText(tr("I use a fixed-line or mobile phone to call into the %1.").arg(meeting));
        m_callinWidget->hide();
        m_callinInfo->show();
    } else {
        m_calloutLabel->setText(
            tr("System will call out to my phone, and you can listen to the speech of this %1.")
                .arg(meeting));
        m_calloutSet->hide();
        m_calloutInfo->show();
        m_callinLabel->setText(muteNote());
        m_callinInfo->show();
        m_callinWidget->show();
    }
}

// The number box is only disabled for another phone, so its text is still there when the user
// switches back. Just the start button of the chosen way is visible.
void pstnSelPage::callinRadioToggledSlot(bool)
{
    const bool mine = m_myself->isChecked();
    m_callinBox->setEnabled(mine);
    m_startCallIn1->setVisible(mine);
    m_startCallIn2->setVisible(!mine);
}

// Can run again on an open page, so each branch sets visibility outright and does not count on
// what the mode before it left behind.
void pstnSelPage::applyMode()
{
    switch (m_mode) {
    case 0:
        m_calloutInfo->hide();
        m_callinWidget->hide();
        // Called directly because no button has to change here, and without a toggle the slots
        // would not run. The argument has no effect.
        callSelRadioToggledSlot(true);
        callinRadioToggledSlot(true);
        break;
    case 1:
        m_callinWidget->hide();
        callSelRadioToggledSlot(true);
        callinRadioToggledSlot(true);
        break;
    default:
        m_callout->setText(tr("Call this number"));
        // Placed before the visibility calls: if the button does toggle, callSelRadioToggledSlot
        // runs first and the lines below have the last word. For another member only the call out
        // is offered, so everything for calling in is hidden.
        m_callout->setChecked(true);
        m_numberLabel->setText(tr("The user's phone number:"));
        m_calloutSet->show();
        m_calloutInfo->hide();
        m_callin->hide();
        m_callinInfo->hide();
        m_callinWidget->hide();
        // The note is needed only when the other member is muted; in mode 2 the description stays
        // hidden.
        if (m_mode == 3) {
            m_calloutLabel->setText(tr("Note : The current user is muted,if  you wish to talk you must "
                                       "request after this connected"));
            m_calloutInfo->show();
        }
        break;
    }
}

void pstnSelPage::audioStatusSlot(short, short termId, Conference::ASTATUS oldAs, Conference::ASTATUS newAs,
                                  bool)
{
    // The signal reports other members as well, and a repeated status must not set up the page
    // again while the user is filling it in.
    if (termId != m_owner->termID() || oldAs == newAs)
        return;
    CMemberMgr* m = memberdlg::members();
    if (!m || !m->getMemberInfo(termId))
        return;
    const bool talk = canTalk(newAs);
    // For example, when a muted user's own status changes to 3, canTalk() turns true, the mode
    // goes from 1 to 0 and the mute note disappears. For another member the same change goes from
    // 3 to 2.
    m_mode = m_own ? (talk ? 0 : 1) : (talk ? 2 : 3);
    applyMode();
}
