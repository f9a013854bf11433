#include "meeting/portal/ui/createNetMeet.h"

#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ui/DialogPlacement.h"
#include "meeting/portal/ui/LoginMainDlg.h"
#include "meeting/portal/ui/loginOperCell.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char kMoreOptions[] = "<a href=\"0\">%1</a>";

QWidget* optionRow(QCheckBox* box, labelTips* tip, int height, int spacing)
{
    auto* row = new QWidget;
    row->setFixedHeight(height);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(tip);
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

QWidget* buttonRow(QToolButton* start, QToolButton* cancel)
{
    auto* row = new QWidget;
    row->setObjectName("widget_4");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 9, 9, 9);
    for (QToolButton* button : {start, cancel}) {
        layout->addSpacerItem(new QSpacerItem(68, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        button->setFixedSize(100, 25);
        layout->addWidget(button);
    }
    layout->addSpacerItem(new QSpacerItem(68, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

labelTips* helpIcon(const QString& tip)
{
    auto* label = new labelTips(nullptr);
    label->setTipText(tip);
    return label;
}

void openCreationPage(int urlId)
{
    LoginMainDlg* window = LoginMainDlg::instance();
    // The portal knows no token: the account's digest is posted to it from a private page.
    portal::openAccountPage(OemInfo::instance().getUrl(urlId), window->userName(), window->userPswd());
}

} // namespace

createNetMeet::createNetMeet(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    const QString meeting = UIBusinessMgr::instance().meetingText();
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget;
    content->setObjectName("createNet");
    content->resize(549, 215);
    auto* layout = new QVBoxLayout(content);
    auto* group = new QGroupBox(content);
    auto* groupLayout = new QHBoxLayout(group);
    auto* labelColumn = new QVBoxLayout;
    auto* subjectLabel = new QLabel(tr("Subject:"));
    subjectLabel->setFixedHeight(20);
    labelColumn->addWidget(subjectLabel);
    labelColumn->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    groupLayout->addLayout(labelColumn);
    auto* rows = new QVBoxLayout;
    m_subject = new QLineEdit;
    m_subject->setObjectName("ledit_subj");
    rows->addWidget(m_subject);
    m_pswdBox = new QCheckBox;
    m_pswdBox->setObjectName("cb_pswd");
    rows->addWidget(optionRow(
        m_pswdBox,
        helpIcon(tr("If use the password of the %1,\nnot invited participants joining the %2 need password")
                     .arg(meeting, meeting)),
        20, 2));
    m_regular = new QCheckBox;
    m_regular->setObjectName("cb_regular");
    rows->addWidget(optionRow(m_regular,
                              helpIcon(tr("The fixed %1 will not be ended automatically when there is no "
                                          "attendees,\nand the documents will be kept")
                                           .arg(meeting)),
                              20, 2));
    m_link = new QLabel(QString(kMoreOptions).arg(tr("More options(scheduled,invite,permissions...)")));
    m_link->setObjectName("l_wOpt");
    rows->addWidget(m_link);
    groupLayout->addLayout(rows);
    layout->addWidget(group);
    m_start = new QToolButton;
    m_start->setObjectName("bt_start");
    m_start->setText(tr("start now"));
    m_cancel = new QToolButton;
    m_cancel->setObjectName("btn_cancel");
    m_cancel->setText(tr("cancel"));
    layout->addWidget(buttonRow(m_start, m_cancel));
    content->setWindowTitle(tr("Create net %1").arg(meeting));
    setContentWidget(content, true);

    m_subject->setText(tr("%1's net %2").arg(LoginMainDlg::instance()->nickName(), meeting));
    LoginMainDlg* window = LoginMainDlg::instance();
    httpCmdMgr::meetPswdReq request{getClientVersion(), window->userName(), window->userPswd(),
                                    OemInfo::instance().oemId()};
    // Listening before the request goes: its failure may come back while it is being sent.
    m_pswdBox->setEnabled(false);
    connect(httpCmdMgr::instance(), &httpCmdMgr::s_getPswdRsp, this, &createNetMeet::slot_getPswdRsp);
    connect(httpCmdMgr::instance(), &httpCmdMgr::s_getPswdFailed, this, &createNetMeet::slot_getPswdFailed);
    m_pswdBox->setText(tr("use %1 password").arg(meeting));
    httpCmdMgr::instance()->getMeetPswd(request, QVariant());
    m_regular->setText(tr("Fixed %1").arg(meeting));

    connect(m_start, &QToolButton::clicked, this, &createNetMeet::slot_start);
    connect(m_cancel, &QToolButton::clicked, this, &createNetMeet::slot_cancel);
    connect(m_link, &QLabel::linkActivated, this, &createNetMeet::slot_linkClick);
    connect(m_pswdBox, &QCheckBox::stateChanged, this, &createNetMeet::slot_cbPswdStateChange);
    placeOverOwner(this);
}

void createNetMeet::slot_getPswdRsp(const httpCmdMgr::meetPswdRsp& rsp, const QVariant&)
{
    m_meetPswd = rsp.MeetPswd;
    m_pswdFailed = false;
    m_pswdBox->setEnabled(true);
}

void createNetMeet::slot_getPswdFailed(const QString& errDesc, const QVariant&)
{
    // No password to use: the box stays off and says why.
    m_pswdFailed = true;
    m_pswdBox->setChecked(false);
    m_pswdBox->setEnabled(false);
    m_pswdBox->setText(
        tr("The %1 password could not be fetched: %2").arg(UIBusinessMgr::instance().meetingText(), errDesc));
}

void createNetMeet::slot_cbPswdStateChange(int state)
{
    QString text = tr("Use the %1 password").arg(UIBusinessMgr::instance().meetingText());
    if (state == Qt::Unchecked) {
        m_pswdBox->setText(text);
    } else if (state == Qt::Checked) {
        if (!m_meetPswd.isEmpty())
            text += "(" + tr("password:") + m_meetPswd + ")";
        m_pswdBox->setText(text);
    }
}

void createNetMeet::slot_start()
{
    const QString meeting = UIBusinessMgr::instance().meetingText();
    if (m_subject->text().isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"), tr("%1 subject can not be empty!").arg(meeting), ZTMsgBox::Ok, 0,
                          -1);
        return;
    }
    if (m_pswdFailed) {
        ZTMsgBox::warning(this, tr("Tip"),
                          tr("Create Net %1 failure(Reason: get %2 password failed)!").arg(meeting, meeting),
                          ZTMsgBox::Ok, 0, -1);
        done(QDialog::Rejected);
        return;
    }
    LoginMainDlg* window = LoginMainDlg::instance();
    m_request.ClientVer = getClientVersion();
    m_request.UserName = window->userName();
    m_request.UserPswd = window->userPswd();
    m_request.OEMKey = OemInfo::instance().oemId();
    m_request.MeetSubject = m_subject->text();
    m_request.IsRegular = m_regular->isChecked() ? 1 : 0;
    m_request.MeetPswd = m_pswdBox->isChecked() ? m_meetPswd : QString();
    done(QDialog::Accepted);
}

void createNetMeet::slot_cancel()
{
    done(QDialog::Rejected);
}

void createNetMeet::slot_linkClick(const QString&)
{
    openCreationPage(12);
}

createPstnMeet::createPstnMeet(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    const QString meeting = UIBusinessMgr::instance().meetingText();
    const QString host = UIBusinessMgr::instance().hostText();
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget;
    content->setObjectName("createPstn");
    content->resize(597, 234);
    auto* layout = new QVBoxLayout(content);
    auto* group = new QGroupBox(content);
    auto* grid = new QGridLayout(group);
    auto* subjectLabel = new QLabel(tr("Subject:"));
    subjectLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    subjectLabel->setFixedHeight(20);
    m_subject = new QLineEdit;
    m_subject->setObjectName("edit_subject");
    auto* telLabel = new QLabel(tr("%1 telephone:").arg(host));
    telLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    telLabel->setFixedHeight(20);
    m_telephone = new QLineEdit;
    m_telephone->setObjectName("edit_htel");
    grid->addWidget(subjectLabel, 0, 0);
    grid->addWidget(m_subject, 0, 1, 1, 2);
    grid->addWidget(telLabel, 1, 0);
    grid->addWidget(m_telephone, 1, 1, 1, 2);
    auto* options = new QWidget;
    auto* optionLayout = new QVBoxLayout(options);
    optionLayout->setSpacing(7);
    optionLayout->setContentsMargins(0, 0, 0, 0);
    m_sendMsg = new QCheckBox(tr("SMS notification after call out failure"));
    m_sendMsg->setChecked(true);
    m_allowSpeak = new QCheckBox(tr("allow to speak  automatically when enter"));
    m_allowSpeak->setChecked(true);
    m_acceptApply = new QCheckBox(tr("accept speak apply automatically"));
    m_acceptApply->setChecked(true);
    optionLayout->addWidget(optionRow(
        m_sendMsg,
        helpIcon(tr("If checked, the system will send a notification message when call failed, \ntell the "
                    "participant how to take the initiative to call access number to join the %1")
                     .arg(meeting)),
        16, 0));
    optionLayout->addWidget(optionRow(m_allowSpeak,
                                      helpIcon(tr("If uncheck,all attendees will default in a state that can "
                                                  "not speak, \ninput *6 can apply for speaking")),
                                      16, 0));
    optionLayout->addWidget(
        optionRow(m_acceptApply,
                  helpIcon(tr("If checked,the participant press *6 can speak directly,\nif "
                              "not checked, the participant can not speak untill the %1 "
                              "approval")
                               .arg(host)),
                  16, 0));
    m_link = new QLabel(QString(kMoreOptions).arg(tr("More options(scheduled,invite,permissions...)")));
    m_link->setObjectName("l_gWMgr");
    m_link->setMinimumHeight(20);
    optionLayout->addWidget(m_link);
    grid->addWidget(options, 2, 2);
    layout->addWidget(group);
    m_start = new QToolButton;
    m_start->setObjectName("btn_start");
    m_start->setText(tr("Start now"));
    m_cancel = new QToolButton;
    m_cancel->setObjectName("btn_cancel");
    m_cancel->setText(tr("Cancel"));
    layout->addWidget(buttonRow(m_start, m_cancel));
    content->setWindowTitle(tr("Create pstn %1").arg(meeting));
    setContentWidget(content, true);

    LoginMainDlg* window = LoginMainDlg::instance();
    m_subject->setText(tr("%1's telephone %2").arg(window->nickName(), meeting));
    m_telephone->setText(window->phoneNumber());
    connect(m_start, &QToolButton::clicked, this, &createPstnMeet::slot_start);
    connect(m_cancel, &QToolButton::clicked, this, &createPstnMeet::slot_cancel);
    connect(m_link, &QLabel::linkActivated, this, &createPstnMeet::slot_linkClick);
    placeOverOwner(this);
}

void createPstnMeet::slot_start()
{
    if (m_subject->text().isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"), tr("Meet subject can not be empty!"), ZTMsgBox::Ok, 0, -1);
        return;
    }
    const QString phone = m_telephone->text().simplified();
    if (phone.isEmpty()) {
        ZTMsgBox::information(
            this, tr("Tip"), tr("%1's telephone can not be empty!").arg(UIBusinessMgr::instance().hostText()),
            ZTMsgBox::Ok, 0, -1);
        return;
    }
    QString normalised;
    if (const int code = checkPhoneNumber(phone, normalised); code != 0) {
        ZTMsgBox::information(this, tr("Tip"), portal::literalText(phoneNumberErrText(phone, code)),
                              ZTMsgBox::Ok, 0, -1);
        return;
    }
    LoginMainDlg* window = LoginMainDlg::instance();
    m_request.ClientVer = getClientVersion();
    m_request.UserName = window->userName();
    m_request.UserPswd = window->userPswd();
    m_request.OEMKey = OemInfo::instance().oemId();
    m_request.MeetSubject = m_subject->text();
    m_request.HostTelephone = normalised;
    m_request.AutoAcceptVoice = m_acceptApply->isChecked() ? 1 : 0;
    m_request.SendMsgCallFailure = m_sendMsg->isChecked() ? 1 : 0;
    m_request.AutoAllowSpeak = m_allowSpeak->isChecked() ? 1 : 0;
    done(QDialog::Accepted);
}

void createPstnMeet::slot_cancel()
{
    done(QDialog::Rejected);
}

void createPstnMeet::slot_linkClick(const QString&)
{
    openCreationPage(13);
}
