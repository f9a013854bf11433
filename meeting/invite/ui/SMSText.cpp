#include "meeting/invite/ui/SMSText.h"

#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "platform/TextHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

SMSText* g_smsText = nullptr;

} // namespace

void SMSText::showSmsText(QWidget* parent)
{
    if (!g_smsText)
        g_smsText = new SMSText(parent);
    g_smsText->show();
}

SMSText* SMSText::current()
{
    return g_smsText;
}

QString SMSText::invitationText()
{
    CMemberMgr* members = invitedlg::members();
    QString inviter = UIBusinessMgr::instance().hostText();
    QString subject, time, url, pstn, pstnPwd;
    if (members) {
        if (members->getMyActor() & Conference::HOST_AT)
            inviter = members->getNickname(members->getMyTermID());
        subject = members->getMeetingProperty("subject");
        const QString schedule = members->getMeetingProperty("scheduletime");
        if (!schedule.isEmpty())
            time = utcToLocalTimeText(schedule).remove(16, 3);
        url = members->getMeetingProperty("url");
        pstn = normalizedPhoneNumber(members->getMeetingProperty("pstnnum"));
        pstnPwd = members->getMeetingProperty("pstnpwd");
    }
    return tr("%1 invites you to participate [%2] start at %3, computer join link:%4, if you only use the "
              "phone to "
              "join, please call %5 and enter the password %6.")
        .arg(inviter, subject, time, url, pstn, pstnPwd);
}

SMSText::SMSText(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("SMSText");
    content->setWindowTitle(tr("SMSText"));
    content->resize(352, 180);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* box = new QGroupBox(content);
    box->setObjectName("groupBox");
    box->setFixedHeight(110);
    box->setAutoFillBackground(true);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setSpacing(6);
    boxLayout->setContentsMargins(11, 11, 11, 11);
    m_info = new QLabel(box);
    m_info->setObjectName("info");
    QFont font(QStringLiteral("微软雅黑"), 14);
    m_info->setFont(font);
    m_info->setWordWrap(true);
    // Subject, address and nicknames are other people's text: shown literally.
    m_info->setTextFormat(Qt::PlainText);
    m_info->setText(invitationText());
    boxLayout->addWidget(m_info);
    layout->addWidget(box);
    auto* row = new QWidget(content);
    row->setObjectName("widget");
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setSpacing(6);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addStretch();
    auto* close = new QPushButton(tr("Close"), row);
    close->setObjectName("closeBtn");
    rowLayout->addWidget(close);
    layout->addWidget(row);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    setRejectAcceptEnabled(true, false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

SMSText::~SMSText()
{
    if (g_smsText == this)
        g_smsText = nullptr;
}
