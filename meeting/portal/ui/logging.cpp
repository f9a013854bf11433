#include "meeting/portal/ui/logging.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/portal/ui/LoginMainDlg.h"
#include "platform/FileHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

logging::logging(QWidget* parent) : QWidget(parent)
{
    setObjectName("loggingui");
    resize(499, 268);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    outer->addSpacerItem(new QSpacerItem(68, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* body = new QWidget(this);
    body->setObjectName("widget_7");
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(body);
    outer->addSpacerItem(new QSpacerItem(68, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* column = new QVBoxLayout(body);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    column->addSpacerItem(new QSpacerItem(20, 100, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_label = new QLabel(tr("Ongoing authentication..."), body);
    m_label->setObjectName("label_2");
    column->addWidget(m_label);
    m_progress = new QProgressBar(body);
    m_progress->setObjectName("progressBar");
    m_progress->setRange(0, 0);
    column->addWidget(m_progress);
    column->addSpacerItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* row = new QWidget(body);
    row->setObjectName("widget_2");
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setSpacing(6);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    m_cancel = new QPushButton(tr("cancel"), row);
    m_cancel->setObjectName("pushButton_cancel");
    m_cancel->setMaximumWidth(100);
    rowLayout->addWidget(m_cancel);
    column->addWidget(row);
    column->addSpacerItem(new QSpacerItem(20, 100, QSizePolicy::Minimum, QSizePolicy::Expanding));

    connect(m_cancel, &QPushButton::clicked, this, &logging::s_cancelLogin);
    httpCmdMgr* cmd = httpCmdMgr::instance();
    connect(cmd, &httpCmdMgr::s_loginRsp, this,
            [this](const httpCmdMgr::LoginResp& rsp, const QVariant&) { emit s_loginSuccess(rsp); });
    connect(cmd, &httpCmdMgr::s_loginFailed, this,
            [this](const QString& err, const QVariant&) { emit s_loginFailed(err); });
}

void logging::doLogin()
{
    LoginMainDlg* window = LoginMainDlg::instance();
    httpCmdMgr::instance()->login(getClientVersion(), window->language(), window->userName(),
                                  window->userPswd(), OemInfo::instance().oemId(), QVariant());
}
