/*
 * Builds the window that asks an attendee to answer a roll call. The button sends the confirmation
 * and accepts the dialog, while a stop from the roll-call module or a dropped connection rejects
 * it. The form is built first, since the rest of the constructor fills and connects its widgets. A
 * one-second timer then drives the shown duration, counting on from the starting value handed in.
 */
#include "meeting/notice/ui/CheckInDlg.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/CRollCallMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/notice/ui/RollCallClock.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's texts, in the catalogue context of the dialog.
struct CheckInTexts {
    Q_DECLARE_TR_FUNCTIONS(CheckInDlg)
};

} // namespace

CheckInDlg::CheckInDlg(QWidget* parent, short operId, int passedTime)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 0), true);
    // buildForm sets m_operator, m_time and m_response, null until here; the lines below use them.
    QWidget* content = buildForm();
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());

    connect(m_response, &QPushButton::clicked, this, &CheckInDlg::clickConfirmBtnSlot);
    new PlaceLogger(this, "Check-in dialog", [this] {
        return QList<QPair<QString, QWidget*>>{{"Response", m_response}};
    });
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    // Null without a member module or when the table holds no such member; the name then stays
    // empty.
    const MemberInfo* leader = members ? members->getMemberInfo(operId) : nullptr;
    // Another member's nickname: plain text.
    m_operator->setText(leader ? QString::fromStdString(leader->member.nickname) : QString());

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CheckInDlg::timeOutSlot);
    // With the dialog as receiver, this connection and the next end when it is destroyed.
    if (auto* rollCall = moduleAs<CRollCallMgr>(MODULE_ROLLCALL))
        connect(rollCall, &CRollCallMgr::s_rollCallStop, this, &CheckInDlg::rollCallStopSlot);
    if (auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_systemDropped, this, &CheckInDlg::slot_systemDropped);
    m_timer.start();
    // Timeouts come through the event loop, so none can tick before the count is set.
    m_counter = passedTime;

    // Replaces the flags given to the base: a tool window kept above others. Set before the first
    // show, since Qt hides a visible window whose flags change.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    zlog::RollCall.info("check-in dialog for the roll call of %d", int(operId));
}

CheckInDlg::~CheckInDlg()
{
    m_timer.stop();
}

QWidget* CheckInDlg::buildForm()
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("CheckInDlg"));
    form->setWindowTitle(CheckInTexts::tr("Roll call"));
    form->resize(407, 111);
    auto* layout = new QVBoxLayout(form);

    auto* first = new QHBoxLayout;
    m_operator = new QLabel(form);
    m_operator->setObjectName(QStringLiteral("label_operator"));
    // Keeps a nickname's angle brackets as typed; by default a label guesses whether its text is
    // rich.
    m_operator->setTextFormat(Qt::PlainText);
    auto* info = new QLabel(CheckInTexts::tr("Roll call now, please click \"response\" button."), form);
    info->setObjectName(QStringLiteral("label_info_2"));
    first->addWidget(m_operator);
    first->addWidget(info);
    first->addStretch();
    layout->addLayout(first);

    auto* second = new QHBoxLayout;
    auto* duration = new QLabel(CheckInTexts::tr("Roll-call duration:"), form);
    duration->setObjectName(QStringLiteral("label"));
    m_time = new QLabel(QStringLiteral("00:00"), form);
    m_time->setObjectName(QStringLiteral("label_time"));
    m_time->setStyleSheet(QStringLiteral("color: rgb(255, 85, 0);\nfont: 87 9pt \"Arial Black\";"));
    second->addWidget(duration);
    second->addWidget(m_time);
    second->addStretch();
    layout->addLayout(second);

    auto* third = new QHBoxLayout;
    third->addSpacerItem(new QSpacerItem(139, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_response = new QPushButton(CheckInTexts::tr("Response"), form);
    m_response->setObjectName(QStringLiteral("pushButton"));
    m_response->setFixedSize(100, 30);
    third->addWidget(m_response);
    third->addSpacerItem(new QSpacerItem(139, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(third);
    return form;
}

// Counts before showing: opened with 90, the first tick shows the time for 91.
void CheckInDlg::timeOutSlot()
{
    ++m_counter;
    m_time->setText(rollCallClock(m_counter));
}

void CheckInDlg::clickConfirmBtnSlot()
{
    // The request is sent, not awaited: the dialog closes at once, and a later failure goes to
    // RollCallRsp.
    if (auto* rollCall = moduleAs<CRollCallMgr>(MODULE_ROLLCALL))
        rollCall->confirmRollCall();
    zlog::RollCall.info("check-in answered");
    QDialog::accept();
}

// Whoever stopped it, the roll call is over and there is nothing left to answer.
void CheckInDlg::rollCallStopSlot(short)
{
    QDialog::reject();
}

void CheckInDlg::slot_systemDropped()
{
    QDialog::reject();
}
