#include "meeting/portal/ui/LoginUI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/portal/ui/loginTableWidget.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/ZTInputBox.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

const QString LoginUI::pswdPlaceholder = QString(10, ' ');

namespace {

QLabel* rightLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QSpacerItem* hSpacer(int width = 40)
{
    return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem* vSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// The edition's service telephone number; no edition carries one yet.
QString serviceNumber()
{
    return QString();
}

// The password field keeps this many characters; a longer password cannot be entered.
constexpr int kPasswordChars = 16;

} // namespace

LoginUI::LoginUI(bool autoLogin, const QString& language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    buildForm();
    connect(m_tabs, &QTabWidget::currentChanged, this, &LoginUI::slot_currentChanged);
    connect(m_loginBtn, &QPushButton::clicked, this, &LoginUI::slot_LoginClicked);
    connect(m_account, &QComboBox::currentIndexChanged, this, &LoginUI::slot_currentAccountChanged);
    connect(m_remember, &QCheckBox::stateChanged, this, &LoginUI::slot_RPwStateChanged);
    connect(m_autoLogin, &QCheckBox::stateChanged, this, &LoginUI::slot_autoLStateChanged);

    const OemInfo& oem = OemInfo::instance();
    const QString home = "<a href='0'>" + tr("Home:") + "http://" + oem.webHost().toHtmlEscaped() + "</a>";
    m_home->setText(home);
    m_home2->setText(home);
    connect(m_forget, &QLabel::linkActivated, this, &LoginUI::slot_forgetLinkClicked);
    connect(m_register, &QLabel::linkActivated, this, &LoginUI::slot_registerLinkClicked);
    connect(m_home, &QLabel::linkActivated, this, &LoginUI::slot_serviceLinkClicked);
    connect(m_home2, &QLabel::linkActivated, this, &LoginUI::slot_serviceLinkClicked);
    connect(m_advBtn, &QPushButton::clicked, this, &LoginUI::s_advSetting);
    connect(m_joinBtn, &QPushButton::clicked, this, &LoginUI::slot_UrlJoin);

    const bool zentor = oem.isOEM(OEM_ZENTOR), ombu = oem.isOEM(OEM_OMBU), orsal = oem.isOEM(OEM_ORSAL);
    m_forget->setVisible(zentor || ombu || orsal);
    m_register->setVisible(zentor || ombu || orsal);
    for (QLabel* label : {m_home, m_home2})
        label->setVisible(zentor || orsal);
    // "Hotline:" without a number says nothing: shown only with one.
    for (QLabel* label : {m_service, m_service2}) {
        label->setText(tr("Hotline:") + ' ' + serviceNumber());
        label->setVisible((zentor || orsal) && !serviceNumber().isEmpty());
    }

    m_table->setMode(0);
    m_table->setupHeader();

    const bool chinese = zentor && m_language == QLatin1String("zh_CN");
    m_publicity->setVisible(chinese);
    m_publicity2->setVisible(chinese);

    const QString meeting = UIBusinessMgr::instance().meetingText();
    m_tabs->setTabText(0, tr("History %1").arg(meeting));
    m_linkLabel->setText(tr("%1 link:").arg(meeting));
    m_joinBtn->setText(tr("Join %1").arg(meeting));

    connect(m_table, &QTableWidget::cellDoubleClicked, this, &LoginUI::slot_cellDoubleClicked);
    connect(m_table, &loginTableWidget::s_lableClicked, this, &LoginUI::slot_lableClicked);
    httpCmdMgr* cmd = httpCmdMgr::instance();
    connect(cmd, &httpCmdMgr::s_historyRsp, this, &LoginUI::slot_historyRsp);
    connect(cmd, &httpCmdMgr::s_historyFailed, this, &LoginUI::slot_historyFailed);
    connect(cmd, &httpCmdMgr::s_startRsp, this, &LoginUI::slot_startRsp);
    connect(cmd, &httpCmdMgr::s_startFailed, this, &LoginUI::slot_startFailed);
    connect(cmd, &httpCmdMgr::s_startNeedPSWD, this, &LoginUI::slot_startNeedPSWD);
    connect(cmd, &httpCmdMgr::s_linkJoinRsp, this, &LoginUI::slot_linkJoinRsp);
    connect(cmd, &httpCmdMgr::s_linkJoinFailed, this, &LoginUI::slot_linkJoinFailed);
    connect(cmd, &httpCmdMgr::s_linkJoinNeedPSWD, this, &LoginUI::slot_linkJoinNeedPSWD);

    if (oem.isOEM(OEM_DRAVIK))
        m_tabs->removeTab(2);
    // Where the login fields lie, for support sessions and the scripts that drive a run.
    new PlaceLogger(this, "Login page", [this] {
        return QList<QPair<QString, QWidget*>>{{"Advanced Settings", m_advBtn},
                                               {"account", m_account},
                                               {"password", m_password},
                                               {"Login", m_loginBtn}};
    });
    restoreLoginState(autoLogin);
}

void LoginUI::buildForm()
{
    setObjectName("LoginUi");
    resize(522, 317);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QHBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabWidget");
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->setTabShape(QTabWidget::Rounded);
    layout->addWidget(m_tabs);

    // History.
    auto* history = new QWidget;
    history->setObjectName("tab_history");
    auto* historyLayout = new QVBoxLayout(history);
    m_table = new loginTableWidget(history);
    m_table->setObjectName("tableWidget");
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderItem(0, new QTableWidgetItem(tr("Subject")));
    m_table->setHorizontalHeaderItem(1, new QTableWidgetItem("xxx"));
    m_table->setHorizontalHeaderItem(2, new QTableWidgetItem(tr("Operation")));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    historyLayout->addWidget(m_table);
    m_tabs->addTab(history, "History xxx");

    // Link.
    auto* links = new QWidget;
    links->setObjectName("tab_links");
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->addSpacerItem(vSpacer());
    m_publicity2 = new QLabel(links);
    m_publicity2->setObjectName("label_publicity2");
    m_publicity2->setAlignment(Qt::AlignCenter);
    linksLayout->addWidget(m_publicity2);
    auto* grid = new QGridLayout;
    m_linkLabel = rightLabel("xxx link:", links);
    m_link = new QLineEdit(links);
    m_link->setObjectName("lineEdit_link");
    m_link->setMinimumWidth(175);
    m_nickname = new QLineEdit(links);
    m_nickname->setObjectName("lineEdit_nickname");
    m_nickname->setMinimumWidth(175);
    grid->addWidget(m_linkLabel, 0, 1);
    grid->addWidget(m_link, 0, 2);
    grid->addItem(hSpacer(), 1, 0);
    grid->addWidget(rightLabel(tr("Your nickname:"), links), 1, 1);
    grid->addWidget(m_nickname, 1, 2);
    grid->addItem(hSpacer(), 1, 3);
    linksLayout->addLayout(grid);
    linksLayout->addSpacerItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* joinRow = new QHBoxLayout;
    m_joinBtn = new QPushButton("Join xxx", links);
    m_joinBtn->setObjectName("pushButton_join");
    m_joinBtn->setFixedSize(130, 35);
    joinRow->addSpacerItem(hSpacer());
    joinRow->addWidget(m_joinBtn);
    joinRow->addSpacerItem(hSpacer());
    linksLayout->addLayout(joinRow);
    linksLayout->addSpacerItem(vSpacer());
    auto* serviceRow2 = new QHBoxLayout;
    m_service2 = new QLabel(tr("Hotline:"), links);
    m_home2 = new QLabel(links);
    m_home2->setTextFormat(Qt::RichText);
    serviceRow2->addWidget(m_service2);
    serviceRow2->addSpacerItem(hSpacer());
    serviceRow2->addWidget(m_home2);
    linksLayout->addLayout(serviceRow2);
    m_tabs->addTab(links, tr("Link membership"));

    // Login.
    auto* login = new QWidget;
    login->setObjectName("tab_login");
    auto* loginLayout = new QVBoxLayout(login);
    loginLayout->addSpacerItem(vSpacer());
    m_publicity = new QLabel(login);
    m_publicity->setObjectName("label_publicity");
    m_publicity->setAlignment(Qt::AlignCenter);
    loginLayout->addWidget(m_publicity);
    auto* fields = new QWidget(login);
    fields->setObjectName("widget_6");
    auto* fieldGrid = new QGridLayout(fields);
    m_account = new QComboBox(fields);
    m_account->setObjectName("comboBox_account");
    m_account->setEditable(true);
    m_register = new QLabel("<html><body><a href=\"0\">" + tr("Sign up free") + "</a></body></html>", fields);
    m_register->setObjectName("label_register");
    m_password = new QLineEdit(fields);
    m_password->setObjectName("lineEdit_password");
    m_password->setMaxLength(kPasswordChars);
    m_password->setEchoMode(QLineEdit::Password);
    m_pswdNote = new QLabel(tr("At most %1 characters").arg(kPasswordChars), fields);
    m_pswdNote->setObjectName("label_pswdNote");
    m_pswdNote->setVisible(false);
    connect(m_password, &QLineEdit::textChanged, m_pswdNote, [this](const QString& text) {
        m_pswdNote->setVisible(text.size() >= kPasswordChars && text != pswdPlaceholder);
    });
    m_forget = new QLabel(
        "<html><head/><body><p><a href=\"0\">" + tr("Forgot Password") + "</a></p></body></html>", fields);
    m_forget->setObjectName("label_forgetPw");
    fieldGrid->addWidget(rightLabel(tr("Account:"), fields), 0, 1);
    fieldGrid->addWidget(m_account, 0, 2);
    fieldGrid->addWidget(m_register, 0, 3);
    fieldGrid->addItem(hSpacer(), 1, 0);
    fieldGrid->addWidget(rightLabel(tr("Password:"), fields), 1, 1);
    fieldGrid->addWidget(m_password, 1, 2);
    fieldGrid->addWidget(m_forget, 1, 3);
    fieldGrid->addItem(hSpacer(), 1, 4);
    auto* checks = new QHBoxLayout;
    m_remember = new QCheckBox(tr("Remmber"), fields);
    m_remember->setObjectName("checkBox_rememb");
    m_remember->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_autoLogin = new QCheckBox(tr("Auto Login"), fields);
    m_autoLogin->setObjectName("checkBox_autoLogin");
    m_autoLogin->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    checks->addWidget(m_remember);
    checks->addWidget(m_autoLogin);
    fieldGrid->addLayout(checks, 2, 2);
    fieldGrid->addWidget(m_pswdNote, 2, 3);
    loginLayout->addWidget(fields);
    auto* buttons = new QWidget(login);
    buttons->setObjectName("widget_2");
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(9, 9, 9, 0);
    buttonRow->addSpacerItem(hSpacer(10));
    m_loginBtn = new QPushButton(tr("Login"), buttons);
    m_loginBtn->setObjectName("pushButton_login");
    m_loginBtn->setFixedSize(100, 35);
    buttonRow->addWidget(m_loginBtn);
    buttonRow->addSpacerItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* advColumn = new QVBoxLayout;
    advColumn->setSpacing(0);
    advColumn->addSpacerItem(vSpacer());
    m_advBtn = new QPushButton(tr("Advanced Settings"), buttons);
    m_advBtn->setObjectName("pushButton_advSet");
    m_advBtn->setFixedHeight(25);
    m_advBtn->setMinimumWidth(75);
    advColumn->addWidget(m_advBtn);
    buttonRow->addLayout(advColumn);
    buttonRow->addSpacerItem(hSpacer(10));
    loginLayout->addWidget(buttons);
    loginLayout->addSpacerItem(vSpacer());
    auto* serviceBox = new QWidget(login);
    serviceBox->setObjectName("widget_9");
    auto* serviceRow = new QHBoxLayout(serviceBox);
    serviceRow->setContentsMargins(0, 0, 0, 0);
    m_service = new QLabel(tr("Hotline:"), serviceBox);
    m_home = new QLabel(serviceBox);
    m_home->setTextFormat(Qt::RichText);
    serviceRow->addWidget(m_service);
    serviceRow->addSpacerItem(hSpacer(322));
    serviceRow->addWidget(m_home);
    loginLayout->addWidget(serviceBox);
    m_tabs->addTab(login, tr("Login"));
    m_tabs->setCurrentIndex(2);

    setTabOrder(m_loginBtn, m_advBtn);
    setTabOrder(m_advBtn, m_account);
    setTabOrder(m_account, m_password);
    setTabOrder(m_password, m_remember);
    setTabOrder(m_remember, m_autoLogin);
    setTabOrder(m_autoLogin, m_link);
    setTabOrder(m_link, m_nickname);
    setTabOrder(m_nickname, m_joinBtn);
    setTabOrder(m_joinBtn, m_tabs);
}

QList<SavedAccount> LoginUI::loadAccounts()
{
    return portal::parseLoginUsers(getAppDataSaveFile()->getWholeString(AppData::loginUsers));
}

QList<httpCmdMgr::HistoryMeeting> LoginUI::loadRecentMeetings()
{
    CAppDataSaveFile* store = getAppDataSaveFile();
    QList<httpCmdMgr::HistoryMeeting> meetings;
    const QStringList ids = store->getString(AppData::meetList).split(';', Qt::SkipEmptyParts);
    for (const QString& id : ids.mid(0, 20)) {
        const int meetId = id.toInt();
        meetings.append({meetId, store->getMeetString(meetId, AppData::meetKey)});
    }
    return meetings;
}

void LoginUI::restoreLoginState(bool autoLogin)
{
    m_accounts = loadAccounts();
    for (const SavedAccount& entry : m_accounts)
        setAccountItem(entry);
    m_account->setCurrentIndex(0);
    m_loginBtn->setDefault(true);
    QString a = getAppDataSaveFile()->getString(AppData::autoLogin);
    if (a.isEmpty())
        a = "1";
    m_remember->setChecked(m_accounts.isEmpty() || !m_accounts.first().digest.isEmpty());
    m_autoLogin->setChecked(a.toInt() != 0);
    if (m_autoLogin->isChecked()) {
        m_tabs->setCurrentIndex(m_tabs->count() - 1);
        // Only a remembered password logs in by itself: without one the login would send
        // the digest of an empty field.
        if (autoLogin && !m_accounts.isEmpty() && !m_accounts.first().digest.isEmpty())
            QTimer::singleShot(300, this, &LoginUI::slot_LoginClicked);
    } else if (autoLogin && !loadRecentMeetings().isEmpty()) {
        // Becoming current loads the history.
        m_tabs->setCurrentIndex(0);
    }
}

void LoginUI::slot_currentAccountChanged(int index)
{
    QString text;
    if (index >= 0) {
        text = m_account->itemData(index, Qt::UserRole).toString();
        if (!text.isEmpty())
            text = pswdPlaceholder;
    }
    m_password->setText(text);
    m_remember->setChecked(!text.isEmpty());
}

void LoginUI::setAccountItem(const SavedAccount& entry)
{
    for (int i = 0; i < m_account->count(); ++i) {
        if (m_account->itemText(i) == entry.account) {
            m_account->setItemData(i, entry.digest, Qt::UserRole);
            return;
        }
    }
    m_account->addItem(entry.account, entry.digest);
}

void LoginUI::saveAccount(const SavedAccount& entry)
{
    // The list lives only in the owner-only settings file: it holds password digests.
    getAppDataSaveFile()->setString(AppData::loginUsers,
                                    portal::formatLoginUsers(portal::rememberAccount(loadAccounts(), entry)));
}

void LoginUI::slot_LoginClicked()
{
    const QString account = m_account->currentText();
    const QString text = m_password->text();
    QString pswd;
    const int found = m_account->findText(account, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (text == pswdPlaceholder && found >= 0)
        pswd = m_account->itemData(found, Qt::UserRole).toString();
    else
        pswd = portal::passwordDigest(text);
    if (account.isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"), tr("Please enter a valid account!"), ZTMsgBox::Ok, 0, -1);
        return;
    }
    if (pswd.isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"), tr("Please enter a valid password!"), ZTMsgBox::Ok, 0, -1);
        return;
    }
    const SavedAccount entry{account, m_remember->isChecked() ? pswd : QString()};
    setAccountItem(entry);
    saveAccount(entry);
    getAppDataSaveFile()->setInt(AppData::autoLogin, m_autoLogin->isChecked() ? 2 : 0);
    m_accountName = account;
    m_pswd = pswd;
    emit s_startLogin(account, pswd);
}

void LoginUI::slot_currentChanged(int index)
{
    if (index != 0)
        return;
    m_table->setEnabled(true);
    m_table->clearRows();
    m_table->adjustColumnWidths();
    m_table->setTipLoading(true);
    m_table->showTip(true);
    const QList<httpCmdMgr::HistoryMeeting> recent = loadRecentMeetings();
    if (recent.isEmpty()) {
        m_table->showTip(false);
        return;
    }
    httpCmdMgr::instance()->getHistoryMeetings(getClientVersion(), m_language, recent,
                                               OemInfo::instance().oemId(), QVariant());
}

void LoginUI::openPortalPage(const QString& url)
{
    if (openUrlInBrowser(url) < 32)
        zlog::MainLogin.detail("Open webSite %s fail.", url.toLocal8Bit().constData());
}

void LoginUI::slot_forgetLinkClicked(const QString&)
{
    openPortalPage(OemInfo::instance().getUrl(11));
}

void LoginUI::slot_registerLinkClicked(const QString&)
{
    openPortalPage(OemInfo::instance().getUrl(14));
}

void LoginUI::slot_serviceLinkClicked(const QString&)
{
    openPortalPage("http://" + OemInfo::instance().webHost());
}

void LoginUI::slot_RPwStateChanged(int)
{
    if (!m_remember->isChecked() && m_autoLogin->isChecked())
        m_autoLogin->setChecked(false);
}

void LoginUI::slot_autoLStateChanged(int)
{
    if (m_autoLogin->isChecked())
        m_remember->setChecked(true);
}

void LoginUI::slot_historyRsp(const httpCmdMgr::LoginResp& loginRsp, const QVariant&)
{
    m_meetings = loginRsp.MeetList;
    for (const httpCmdMgr::MeetInfo& info : m_meetings)
        m_table->addHistoryRow(info);
    m_table->adjustColumnWidths();
    m_table->showTip(false);
}

void LoginUI::slot_historyFailed(const QString& errDesc, const QVariant&)
{
    m_table->setTipLoading(false);
    ZTMsgBox::critical(this, tr("Tip"), portal::literalText(errDesc), ZTMsgBox::Ok, 0, -1);
}

const httpCmdMgr::MeetInfo* LoginUI::findMeeting(int meetId) const
{
    for (const httpCmdMgr::MeetInfo& info : m_meetings) {
        if (info.ID == meetId)
            return &info;
    }
    return nullptr;
}

void LoginUI::slot_cellDoubleClicked(int row, int)
{
    const int id = m_table->meetIdOfRow(row);
    if (id == -1)
        return;
    const httpCmdMgr::MeetInfo* info = findMeeting(id);
    if (info && info->MeetStatus == 2)
        return;
    slot_lableClicked(id, loginOperCell::Enter);
}

bool LoginUI::askPassword(QString& digest, bool again)
{
    bool ok = false;
    const QString text =
        ZTInputBox::getText(this, tr("Password"),
                            again ? tr("The password is incorrect. Please enter the password again:")
                                  : tr("Please enter the password:"),
                            QLineEdit::Password, QString(), &ok);
    if (!ok)
        return false;
    digest = portal::passwordDigest(text);
    return true;
}

void LoginUI::slot_lableClicked(int meetId, loginOperCell::labelType type)
{
    if (type != loginOperCell::Enter)
        return;
    CAppDataSaveFile* store = getAppDataSaveFile();
    PendingStart start;
    start.meetId = meetId;
    start.meetKey = store->getMeetString(meetId, AppData::meetKey);
    start.memberType = store->getMeetInt(meetId, AppData::memberType, 0);
    start.memberId = store->getMeetInt(meetId, AppData::memberID, 0);
    start.nickName = store->getMeetString(meetId, AppData::nickName);
    QString meetPswd;
    const httpCmdMgr::MeetInfo* info = findMeeting(meetId);
    if (info && info->NeedPswd == 1 && !askPassword(meetPswd))
        return;
    sendStart(start, meetPswd);
}

void LoginUI::sendStart(const PendingStart& start, const QString& meetPswd)
{
    m_lastStart = start;
    m_startHadPswd = !meetPswd.isEmpty();
    m_table->setEnabled(false);
    httpCmdMgr::instance()->startMeet2(getClientVersion(), start.meetId, start.meetKey, meetPswd,
                                       start.memberType, start.memberId, start.nickName,
                                       OemInfo::instance().oemId(), QVariant());
}

void LoginUI::slot_startRsp(const httpCmdMgr::startResponse& rsp, const QVariant&)
{
    m_table->setEnabled(true);
    zlog::MainLogin.detail("slot_startRsp. (%s)", portal::redactBlob(rsp.ZTMTStr).toLocal8Bit().constData());
    emit s_enterMeet(rsp.ZTMTStr);
}

void LoginUI::slot_startFailed(const QString& errDesc, const QVariant&)
{
    m_table->setEnabled(true);
    zlog::MainLogin.detail("slot_startFailed. (%s)", errDesc.toLocal8Bit().constData());
    ZTMsgBox::critical(this, tr("Err"), portal::literalText(errDesc), ZTMsgBox::Ok, 0, -1);
}

void LoginUI::slot_startNeedPSWD(const QVariant&)
{
    // Only a start this page sent asks here; the meeting list page answers its own.
    if (m_table->isEnabled())
        return;
    QString meetPswd;
    if (!askPassword(meetPswd, m_startHadPswd)) {
        m_table->setEnabled(true);
        return;
    }
    sendStart(m_lastStart, meetPswd);
}

void LoginUI::slot_UrlJoin()
{
    const QString link = m_link->text();
    const QString name = m_nickname->text();
    if (link.isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"),
                          tr("Please enter a valid %1 link!").arg(UIBusinessMgr::instance().meetingText()),
                          ZTMsgBox::Ok, 0, -1);
        return;
    }
    if (name.isEmpty()) {
        ZTMsgBox::warning(this, tr("Tip"), tr("Nickname cannot be empty."), ZTMsgBox::Ok, 0, -1);
        return;
    }
    m_table->setEnabled(false);
    m_joinHadPswd = false;
    httpCmdMgr::instance()->joinByLink(link, name, QString(), OemInfo::instance().oemId(), QVariant());
}

void LoginUI::slot_linkJoinRsp(const httpCmdMgr::startResponse& startRsp, const QVariant&)
{
    m_table->setEnabled(true);
    zlog::MainLogin.detail("slot_linkJoinRsp. (%s)",
                           portal::redactBlob(startRsp.ZTMTStr).toLocal8Bit().constData());
    emit s_enterMeet(startRsp.ZTMTStr);
}

void LoginUI::slot_linkJoinFailed(const QString& errDesc, const QVariant&)
{
    m_table->setEnabled(true);
    ZTMsgBox::critical(this, tr("Err"), portal::literalText(errDesc), ZTMsgBox::Ok, 0, -1);
}

void LoginUI::slot_linkJoinNeedPSWD(const QVariant&)
{
    const QString link = m_link->text();
    const QString name = m_nickname->text();
    QString meetPswd;
    if (!askPassword(meetPswd, m_joinHadPswd)) {
        m_table->setEnabled(true);
        return;
    }
    m_table->setEnabled(false);
    m_joinHadPswd = true;
    httpCmdMgr::instance()->joinByLink(link, name, meetPswd, OemInfo::instance().oemId(), QVariant());
}
