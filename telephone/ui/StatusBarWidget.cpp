#include "telephone/ui/StatusBarWidget.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/portal/ui/LoginDlg.h"
#include "meeting/widgets/StatusBar/NetSignalWidget.h"
#include "meeting/widgets/StatusBar/SysInfoHistoryWighet.h"
#include "meeting/widgets/StatusBar/SysInfoWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimerEvent>

namespace telcon {

namespace {

constexpr int kRefreshMs = 500;
// The scores the indicator shows without a report: off, and two bars once logged in.
constexpr int kScoreOff = 0;
constexpr int kScoreLoggedIn = 5;

void addGap(QHBoxLayout* layout)
{
    layout->addSpacerItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

} // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName("StatusBar");
    setWindowTitle("Form");
    resize(688, 32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(32);
    setMaximumHeight(32);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout_3");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName("satusFrame");
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_companyInfo = new QLabel(frame);
    m_companyInfo->setObjectName("companyInfo");
    m_companyInfo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_companyInfo->setFixedSize(24, 24);
    m_companyInfo->setScaledContents(true);
    row->addWidget(m_companyInfo);
    addGap(row);

    auto* sysInfo = new QWidget(frame);
    sysInfo->setObjectName("SysInfoWigt");
    sysInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* sysRow = new QHBoxLayout(sysInfo);
    sysRow->setObjectName("horizontalLayout_2");
    sysRow->setSpacing(0);
    sysRow->setContentsMargins(0, 0, 0, 0);
    auto* sysLabel = new QLabel(QCoreApplication::translate("StatusBar", "System message:"), sysInfo);
    sysLabel->setObjectName("systemInfoLab");
    sysLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    sysRow->addWidget(sysLabel);
    auto* tickerBk = new QWidget(sysInfo);
    tickerBk->setObjectName("systemInfoBk");
    tickerBk->setMinimumHeight(22);
    tickerBk->setMaximumHeight(22);
    auto* tickerRow = new QHBoxLayout(tickerBk);
    tickerRow->setObjectName("horizontalLayout_4");
    tickerRow->setContentsMargins(0, 0, 0, 0);
    m_ticker = new SysInfoWidget(tickerBk);
    m_ticker->setObjectName("systemInfoMsg");
    tickerRow->addWidget(m_ticker);
    sysRow->addWidget(tickerBk);
    row->addWidget(sysInfo);
    m_history = new SysInfoHistoryWighet(this);
    m_ticker->setHistory(m_history);
    addGap(row);

    auto* line = new QFrame(frame);
    line->setObjectName("vLine2");
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line);
    addGap(row);

    auto* signalBox = new QWidget(frame);
    signalBox->setObjectName("widget");
    signalBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    signalBox->setMinimumWidth(24);
    auto* grid = new QGridLayout(signalBox);
    grid->setObjectName("gridLayout");
    grid->setSpacing(0);
    grid->setContentsMargins(0, 9, 0, 9);
    m_signal = new NetSignalWidget(signalBox);
    m_signal->setObjectName("signalValue");
    m_signal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_signal->setFixedWidth(24);
    grid->addWidget(m_signal, 0, 0);
    row->addWidget(signalBox);

    m_netStateInfo = new QLabel(frame);
    m_netStateInfo->setObjectName("netStateInfo");
    m_netStateInfo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_netStateInfo->setFixedWidth(60);
    m_netStateInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_netStateInfo);
    addGap(row);

    m_companyInfo->setPixmap(OemInfo::instance().appPixmap(32, 32));
    m_netStateInfo->setOpenExternalLinks(false);
    m_netStateInfo->setText(connectionText(loginState()));
    connect(m_netStateInfo, &QLabel::linkActivated, this, &StatusBarWidget::linkClickedSlot);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN)) {
        connect(login, &CLoginMgr::s_netState, this, &StatusBarWidget::netStateSlot);
        connect(login, &CLoginMgr::s_loginSuccess, this, &StatusBarWidget::loginStateChanged);
        connect(login, &CLoginMgr::s_loginFailed, this, &StatusBarWidget::loginStateChanged);
        connect(login, &CLoginMgr::s_systemDropped, this, &StatusBarWidget::loginStateChanged);
    }
}

StatusBarWidget::~StatusBarWidget()
{
    if (m_refreshTimer)
        killTimer(m_refreshTimer);
}

int StatusBarWidget::loginState() const
{
    CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    return login ? login->getLoginState() : 0;
}

void StatusBarWidget::setStatusText(const QString& text)
{
    m_companyInfo->setText(text);
}

void StatusBarWidget::showSysMsg(const QString& text)
{
    m_history->addMessage(text);
    m_ticker->addMessage(text);
}

QStringList StatusBarWidget::sysMsgs() const
{
    return m_history->messages();
}

QString StatusBarWidget::connectionText(int state)
{
    if (state == 0) {
        if (!m_refreshTimer)
            m_refreshTimer = startTimer(kRefreshMs);
    } else if (m_refreshTimer) {
        killTimer(m_refreshTimer);
        m_refreshTimer = 0;
    }
    if (state == 0) {
        const LoginDlg* dialog = LoginDlg::current();
        const unsigned seconds = dialog ? dialog->countdown() : 0;
        return QStringLiteral("<a href=\"0\">%1</a>").arg(tr("%1 seconds later connect again").arg(seconds));
    }
    if (state == 1)
        return QStringLiteral("<a href=\"0\">%1</a>").arg(tr("Connecting..."));
    return tr("Connected");
}

void StatusBarWidget::timerEvent(QTimerEvent* event)
{
    if (m_refreshTimer && event->timerId() == m_refreshTimer) {
        m_netStateInfo->setText(connectionText(loginState()));
        return;
    }
    QWidget::timerEvent(event);
}

void StatusBarWidget::loginStateChanged()
{
    const int state = loginState();
    if (state == 0 || state == 1)
        netStateSlot(kScoreOff);
    else if (state == 2)
        netStateSlot(kScoreLoggedIn);
    m_netStateInfo->setText(connectionText(state));
}

void StatusBarWidget::netStateSlot(int level)
{
    m_signal->setNetState(level);
}

void StatusBarWidget::linkClickedSlot(const QString&)
{
    if (LoginDlg* dialog = LoginDlg::current())
        dialog->show();
}

} // namespace telcon
