#include "meeting/portal/ui/loginMeetingInf.h"

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ui/LoginMainDlg.h"
#include "meeting/portal/ui/createNetMeet.h"
#include "meeting/portal/ui/loginTableWidget.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/ZTInputBox.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

int g_bridgeTickCount = 0;

QToolButton* footButton(const QString& text, const QString& icon, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFixedHeight(30);
    return button;
}

QString clientVersion()
{
    return getClientVersion();
}

} // namespace

int loginMeetingInf::bridgeTickCount()
{
    return g_bridgeTickCount;
}

loginMeetingInf::loginMeetingInf(const QString& language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    setObjectName("MeetingListUI");
    resize(660, 460);
    const QString meeting = UIBusinessMgr::instance().meetingText();
    setWindowTitle(tr("%1 list").arg(meeting));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName("widget_2");
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    m_welcome = new QLabel(top);
    m_welcome->setObjectName("l_welcom");
    // A long greeting wraps beside the logout button instead of running under it.
    m_welcome->setMinimumHeight(30);
    m_welcome->setWordWrap(true);
    m_welcome->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_welcome->setTextFormat(Qt::PlainText);
    topRow->addWidget(m_welcome, 1);
    topRow->addSpacing(12);
    m_logoff = new QPushButton(tr("logout"), top);
    m_logoff->setObjectName("btn_logoff");
    topRow->addWidget(m_logoff);
    layout->addWidget(top);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto* middle = new QWidget(this);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setSpacing(0);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    m_table = new loginTableWidget(middle);
    m_table->setObjectName("tableWidgetStarting");
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setHighlightSections(false);
    middleLayout->addWidget(m_table);
    layout->addWidget(middle);
    auto* foot = new QWidget(this);
    foot->setObjectName("widget_5");
    auto* footRow = new QHBoxLayout(foot);
    footRow->setSpacing(2);
    footRow->setContentsMargins(0, 0, 0, 0);
    m_cNet = footButton(tr("Create net %1").arg(meeting), ":/Res/invite16.png", "btn_cNMeet", foot);
    m_cPstn = footButton(tr("Create tel %1").arg(meeting), ":/Res/usePhone.png", "btn_cPMeet", foot);
    m_account = footButton(tr("Account management"), ":/Res/config.png", "btn_gMeetMgr", foot);
    footRow->addWidget(m_cNet);
    footRow->addWidget(m_cPstn);
    footRow->addWidget(m_account);
    footRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_refresh = new QPushButton(tr("Refresh"), foot);
    m_refresh->setObjectName("btn_refresh");
    m_refresh->setFixedHeight(30);
    footRow->addWidget(m_refresh);
    layout->addWidget(foot);

    m_table->setMode(1);
    m_table->setupHeader();

    const OemInfo& oem = OemInfo::instance();
    LoginMainDlg* window = LoginMainDlg::instance();
    // Plain text: the nickname comes from the portal.
    if (oem.isOEM(OEM_ZENTOR) && m_language == QLatin1String("zh_CN"))
        m_welcome->setText(window->nickName() +
                           tr(", Zentor is the only one can communication smoothly in the chinese network "
                              "environment, Welcome to use!"));
    else
        m_welcome->setText(tr("%1, welcome to use %2!").arg(window->nickName(), oem.productName()));

    const bool canCreate = window->canCreateMeet();
    m_cNet->setVisible(canCreate);
    m_cPstn->setVisible(canCreate);
    m_account->setVisible(canCreate);
    if (oem.isOEM(OEM_WELMO))
        m_cPstn->hide();

    m_bridgeTimer.setSingleShot(true);
    applyBridgeTimer();

    connect(m_table, &QTableWidget::cellDoubleClicked, this, &loginMeetingInf::slot_cellDoubleClicked);
    connect(m_refresh, &QPushButton::clicked, this, &loginMeetingInf::slot_refresh);
    connect(m_logoff, &QPushButton::clicked, this, &loginMeetingInf::s_logout);
    connect(m_account, &QToolButton::clicked, this, &loginMeetingInf::slot_goWebMeetMgr);
    connect(m_table, &loginTableWidget::s_lableClicked, this, &loginMeetingInf::slot_lableClicked);
    connect(m_cNet, &QToolButton::clicked, this, &loginMeetingInf::slot_createNetMeet);
    connect(m_cPstn, &QToolButton::clicked, this, &loginMeetingInf::slot_createPstnMeet);
    httpCmdMgr* cmd = httpCmdMgr::instance();
    connect(cmd, &httpCmdMgr::s_cNetMeetRsp, this, &loginMeetingInf::slot_cNetMeetRsp);
    connect(cmd, &httpCmdMgr::s_cNetMeetFailed, this, &loginMeetingInf::slot_cNetMeetFailed);
    connect(cmd, &httpCmdMgr::s_cPstnMeetRsp, this, &loginMeetingInf::slot_cPstnMeetRsp);
    connect(cmd, &httpCmdMgr::s_cPstnMeetFailed, this, &loginMeetingInf::slot_cPstnMeetFailed);
    connect(cmd, &httpCmdMgr::s_loginRsp, this, &loginMeetingInf::slot_reFreshRsp);
    connect(cmd, &httpCmdMgr::s_loginFailed, this, &loginMeetingInf::slot_reFreshExe);
    connect(cmd, &httpCmdMgr::s_getBridgeInviteRsp, this, &loginMeetingInf::slot_getBridgeInviteRsp);
    connect(cmd, &httpCmdMgr::s_getBridgeInviteFailed, this, &loginMeetingInf::slot_getBridgeInviteFailed);
    connect(cmd, &httpCmdMgr::s_bridgeHandShakeRslt, this, &loginMeetingInf::slot_bridgeHandShakeRslt);
    connect(cmd, &httpCmdMgr::s_startRsp, this, &loginMeetingInf::slot_startRsp);
    connect(cmd, &httpCmdMgr::s_startFailed, this, &loginMeetingInf::slot_startFailed);
    connect(cmd, &httpCmdMgr::s_startNeedPSWD, this, &loginMeetingInf::slot_startNeedPSWD);
    connect(&m_bridgeTimer, &QTimer::timeout, this, &loginMeetingInf::slot_time2HandShake);
    // Where the buttons and the rows' "Enter" links lie, for support sessions and the scripts that drive a
    // run.
    m_places = new PlaceLogger(this, "Meeting list", [this] {
        QList<QPair<QString, QWidget*>> shown{{QStringLiteral("Refresh"), m_refresh},
                                              {QStringLiteral("Account management"), m_account},
                                              {QStringLiteral("Create net"), m_cNet}};
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (auto* cell = qobject_cast<loginOperCell*>(m_table->cellWidget(row, 4)))
                shown.append({QStringLiteral("Enter %1").arg(m_table->meetIdOfRow(row)), cell->linkLabel()});
        }
        return shown;
    });
}

void loginMeetingInf::setBusy(bool busy)
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_table, m_cNet, m_cPstn, m_logoff, m_refresh, m_account})
        widget->setEnabled(!busy);
}

void loginMeetingInf::slot_refresh()
{
    m_table->clearRows();
    m_table->adjustColumnWidths();
    LoginMainDlg* window = LoginMainDlg::instance();
    m_table->setTipLoading(true);
    m_table->showTip(true);
    httpCmdMgr::instance()->login(clientVersion(), m_language, window->userName(), window->userPswd(),
                                  OemInfo::instance().oemId(), QVariant());
}

void loginMeetingInf::slot_goWebMeetMgr()
{
    LoginMainDlg* window = LoginMainDlg::instance();
    if (!portal::openAccountPage(OemInfo::instance().getUrl(8), window->userName(), window->userPswd()))
        zlog::MainLogin.detail("Open webSite %s fail.",
                               OemInfo::instance().getUrl(8).toLocal8Bit().constData());
}

void loginMeetingInf::slot_setMeetList(const QList<httpCmdMgr::MeetInfo>& meetList)
{
    for (const httpCmdMgr::MeetInfo& info : meetList) {
        if (info.MeetStatus == 0 || info.MeetStatus == 1)
            m_table->addMeetingRow(info);
    }
    m_meetings = meetList;
    m_table->adjustColumnWidths();
    if (m_places)
        m_places->update();
}

const httpCmdMgr::MeetInfo* loginMeetingInf::findMeeting(int meetId) const
{
    for (const httpCmdMgr::MeetInfo& info : m_meetings) {
        if (info.ID == meetId)
            return &info;
    }
    return nullptr;
}

void loginMeetingInf::slot_lableClicked(int meetId, loginOperCell::labelType type)
{
    if (type == loginOperCell::Enter)
        startMeeting(meetId);
}

void loginMeetingInf::slot_cellDoubleClicked(int row, int)
{
    const int meetId = m_table->meetIdOfRow(row);
    if (meetId == -1)
        return;
    const httpCmdMgr::MeetInfo* info = findMeeting(meetId);
    if (info && info->MeetStatus == 0)
        return;
    startMeeting(meetId);
}

void loginMeetingInf::startMeeting(int meetId)
{
    QString meetPswd;
    const httpCmdMgr::MeetInfo* info = findMeeting(meetId);
    if (info && info->NeedPswd == 1) {
        bool ok = false;
        const QString text = ZTInputBox::getText(this, tr("Password"), tr("Please enter the password:"),
                                                 QLineEdit::Password, QString(), &ok);
        if (!ok)
            return;
        meetPswd = portal::passwordDigest(text);
    }
    sendStart(meetId, meetPswd, 0);
}

void loginMeetingInf::sendStart(int meetId, const QString& meetPswd, int bridgeRound)
{
    LoginMainDlg* window = LoginMainDlg::instance();
    if (bridgeRound == 0)
        setBusy(true);
    httpCmdMgr::instance()->startMeet(clientVersion(), window->userName(), window->userPswd(), meetId,
                                      meetPswd, OemInfo::instance().oemId(),
                                      cookieOf({bridgeRound, meetId, !meetPswd.isEmpty()}));
}

QVariant loginMeetingInf::cookieOf(const Request& request)
{
    return QVariant::fromValue(request);
}

bool loginMeetingInf::requestOf(const QVariant& cookie, Request& request)
{
    if (cookie.metaType() != QMetaType::fromType<Request>())
        return false;
    request = cookie.value<Request>();
    return true;
}

bool loginMeetingInf::isCurrentRound(const QVariant& cookie) const
{
    Request request;
    return requestOf(cookie, request) && request.bridgeRound == m_bridgeRound;
}

void loginMeetingInf::slot_startRsp(const httpCmdMgr::startResponse& rsp, const QVariant&)
{
    setBusy(false);
    zlog::MainLogin.detail("slot_startRsp. (%s)", portal::redactBlob(rsp.ZTMTStr).toLocal8Bit().constData());
    emit s_enterMeet(rsp.ZTMTStr);
}

void loginMeetingInf::slot_startFailed(const QString& errDesc, const QVariant&)
{
    setBusy(false);
    zlog::MainLogin.detail("slot_startFailed. (%s)", errDesc.toLocal8Bit().constData());
    PopupInfoDlg::popText(this, nullptr, portal::literalText(errDesc), 3);
}

void loginMeetingInf::slot_startNeedPSWD(const QVariant& cookie)
{
    Request request;
    if (!requestOf(cookie, request))
        return;
    if (request.bridgeRound != 0) {
        // Nobody sits at a bridge terminal to answer a box: the next poll tries again.
        zlog::MainLogin.detail("auto enter meeting %d: password refused", request.meetId);
        return;
    }
    bool ok = false;
    const QString text = ZTInputBox::getText(
        this, tr("Password"),
        request.hadPswd ? tr("The password is incorrect. Please enter the password again:")
                        : tr("Please enter the password:"),
        QLineEdit::Password, QString(), &ok);
    if (!ok) {
        setBusy(false);
        return;
    }
    sendStart(request.meetId, portal::passwordDigest(text), 0);
}

void loginMeetingInf::slot_reFreshRsp(const httpCmdMgr::LoginResp& loginRsp, const QVariant&)
{
    m_table->clearRows();
    m_table->adjustColumnWidths();
    slot_setMeetList(loginRsp.MeetList);
    m_table->showTip(false);
}

void loginMeetingInf::slot_reFreshExe(const QString& errDesc, const QVariant&)
{
    m_table->setTipFailed(errDesc);
    zlog::MainLogin.detail("slot_reFreshExe. (%s)", errDesc.toUtf8().constData());
}

bool loginMeetingInf::mayCreate()
{
    if (LoginMainDlg::instance()->canCreateMeet())
        return true;
    ZTMsgBox::warning(this, tr("Tip"),
                      tr("Sorry, but you don't have the right to create a new %1!")
                          .arg(UIBusinessMgr::instance().meetingText()),
                      ZTMsgBox::Ok, 0, -1);
    return false;
}

void loginMeetingInf::slot_createNetMeet()
{
    if (!mayCreate())
        return;
    createNetMeet dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Busy before the command goes: its failure may come back while it is being sent.
    setBusy(true);
    httpCmdMgr::instance()->createNetMeet(dialog.getRequest(), QVariant());
}

void loginMeetingInf::slot_createPstnMeet()
{
    if (!mayCreate())
        return;
    createPstnMeet dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Busy before the command goes: its failure may come back while it is being sent.
    setBusy(true);
    httpCmdMgr::instance()->createPstnMeet(dialog.getRequest(), QVariant());
}

void loginMeetingInf::slot_cNetMeetRsp(const httpCmdMgr::createMeetRsp& createRsp, const QVariant&)
{
    setBusy(false);
    zlog::MainLogin.detail("slot_cNetMeetRsp. (%s)",
                           portal::redactBlob(createRsp.ZTMTStr).toLocal8Bit().constData());
    emit s_enterMeet(createRsp.ZTMTStr);
}

void loginMeetingInf::slot_cNetMeetFailed(const QString& errDesc, const QVariant&)
{
    setBusy(false);
    zlog::MainLogin.detail("slot_cNetMeetFailed. (%s)", errDesc.toLocal8Bit().constData());
    ZTMsgBox::critical(this, tr("Err"), portal::literalText(errDesc), ZTMsgBox::Ok, 0, -1);
}

void loginMeetingInf::slot_cPstnMeetRsp(const httpCmdMgr::createMeetRsp& createRsp, const QVariant&)
{
    setBusy(false);
    zlog::MainLogin.detail("slot_cPstnMeetRsp. (%s)",
                           portal::redactBlob(createRsp.ZTMTStr).toLocal8Bit().constData());
    emit s_enterMeet(createRsp.ZTMTStr);
}

void loginMeetingInf::slot_cPstnMeetFailed(const QString& errDesc, const QVariant&)
{
    setBusy(false);
    zlog::MainLogin.detail("slot_cPstnMeetFailed. (%s)", errDesc.toLocal8Bit().constData());
    ZTMsgBox::critical(this, tr("Err"), portal::literalText(errDesc), ZTMsgBox::Ok, 0, -1);
}

void loginMeetingInf::applyBridgeTimer()
{
    ++m_bridgeRound;
    if (getAppDataSaveFile()->getInt(AppData::isMeetingBridge, 0) != 0) {
        m_bridgeTimer.setSingleShot(true);
        m_bridgeTimer.setInterval(10000);
        slot_time2HandShake();
    } else {
        m_bridgeTimer.stop();
    }
}

void loginMeetingInf::slot_time2HandShake()
{
    int meetId = 0;
    LoginMainDlg* window = LoginMainDlg::instance();
    const QString oem = OemInfo::instance().oemId();
    if (MeetingApp::instance().isMeetingAppRunning(&meetId)) {
        ++g_bridgeTickCount;
        if (!handshakeOnTick(g_bridgeTickCount)) {
            m_bridgeTimer.start();
            return;
        }
        httpCmdMgr::instance()->bridgeHandShake(clientVersion(), window->userName(), window->userPswd(), oem,
                                                2, meetId, cookieOf({m_bridgeRound}));
        return;
    }
    httpCmdMgr::instance()->getBridgeInvite(clientVersion(), window->userName(), window->userPswd(), oem,
                                            cookieOf({m_bridgeRound}));
}

void loginMeetingInf::slot_getBridgeInviteRsp(const QList<httpCmdMgr::MeetInfo>& meetList,
                                              const QVariant& cookie)
{
    if (!isCurrentRound(cookie))
        return;
    m_bridgeTimer.start();
    if (meetList.isEmpty() || MeetingApp::instance().isMeetingAppRunning(nullptr))
        return;
    const httpCmdMgr::MeetInfo* chosen = nullptr;
    for (const httpCmdMgr::MeetInfo& info : meetList) {
        if (info.MemberCount > 0)
            chosen = &info;
    }
    if (!chosen)
        return;
    zlog::MainLogin.detail("auto enter meeting: %d", chosen->ID);
    sendStart(chosen->ID, portal::passwordDigest(chosen->Pswd), m_bridgeRound);
}

void loginMeetingInf::slot_getBridgeInviteFailed(const QString&, const QVariant& cookie)
{
    if (isCurrentRound(cookie))
        m_bridgeTimer.start();
}

void loginMeetingInf::slot_bridgeHandShakeRslt(bool, const QVariant& cookie)
{
    if (isCurrentRound(cookie))
        m_bridgeTimer.start();
}
