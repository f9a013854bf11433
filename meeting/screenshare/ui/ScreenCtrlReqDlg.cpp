/*
 * Asks the sharer to grant or refuse remote control and passes the answer to the share module, and
 * separately offers a faster picture mode when transfer is slow. Two file-wide pointers hold the
 * open dialog of each kind, and the show functions reuse it. Both dialogs delete themselves after
 * closing, so their closeEvent clears the pointer at once and a new request in the meantime gets a
 * new dialog. An answer runs in a fixed order: the module call, the checkbox state, then the
 * close.
 */
#include "meeting/screenshare/ui/ScreenCtrlReqDlg.h"

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<ScreenCtrlReqDlg> g_ctrlReqDlg;
QPointer<NotifyChangeImgModeDlg> g_imgModeDlg;

// A closed dialog is forgotten at once, before its deferred deletion.
template <class Dlg> void forgetClosed(QCloseEvent* e, QPointer<Dlg>& open, Dlg* self)
{
    // A close the base class ignored leaves the dialog open and still registered. The comparison
    // keeps a dialog from clearing a pointer that closeCtrlReqDlg has already emptied or that
    // names a newer dialog.
    if (e->isAccepted() && open == self)
        open = nullptr;
}

constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

// Title bar, content and the delete-on-close every one of the two has.
QWidget* frame(QNoNCDialog* dlg, int titleButtons, const char* formName, const QString& title, QSize size)
{
    // A pointer kept by a caller dangles once the event loop has deleted the closed dialog.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setTitleBar(new StandardTitleBar(dlg, titleButtons), false);
    auto* content = new QWidget(dlg);
    content->setObjectName(formName);
    content->setWindowTitle(title);
    dlg->setContentWidget(content, true);
    dlg->setWindowTitle(title);
    dlg->resize(size);
    return content;
}
} // namespace

// The services must supply module, nickname and sysMsg, which are called without a test;
// bridgeTerminal may be empty.
ScreenCtrlReqDlg::ScreenCtrlReqDlg(short operID, ScreenViewServices services)
    : QNoNCDialog(nullptr, kFlags), m_services(std::move(services)), m_operID(operID)
{
    QWidget* content = frame(this, 0, "screenCtrlReqDlg", tr("Tip"), QSize(531, 116));
    setRejectAcceptEnabled(false, false);
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("verticalLayout");
    m_label = new QLabel(content);
    m_label->setObjectName("label");
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // The text contains a participant's nickname; as plain text, markup in it is shown literally
    // and not interpreted.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);
    auto* row = new QWidget(content);
    row->setObjectName("widget");
    auto* buttons = new QHBoxLayout(row);
    buttons->setObjectName("horizontalLayout");
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_allow = new QCheckBox(tr("Allow control req"), row);
    m_allow->setObjectName("checkBox");
    buttons->addWidget(m_allow);
    buttons->addSpacerItem(new QSpacerItem(68, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_give = new QPushButton(tr("Grant permission"), row);
    m_give->setObjectName("giveRight");
    m_reject = new QPushButton(tr("Reject the request"), row);
    m_reject->setObjectName("rejectRight");
    buttons->addWidget(m_give);
    buttons->addWidget(m_reject);
    layout->addWidget(row);

    // Where the answers lie, for support sessions and scripts.
    new PlaceLogger(this, "Control request", [this] {
        return QList<QPair<QString, QWidget*>>{{"giveRight", m_give}, {"rejectRight", m_reject}};
    });

    connect(m_give, &QPushButton::clicked, this, &ScreenCtrlReqDlg::slot_giveRight);
    connect(m_reject, &QPushButton::clicked, this, &ScreenCtrlReqDlg::slot_rejectRight);
    m_label->setText(
        tr("%1 is requesting for remote-control permission...").arg(m_services.nickname(operID)));
    VScreenShare* share = m_services.module();
    m_allow->setChecked(share && share->getCtrlReqState());
    // A bridge terminal has nobody at it to ask.
    if (m_services.bridgeTerminal && m_services.bridgeTerminal())
        QTimer::singleShot(1, this, &ScreenCtrlReqDlg::slot_giveRight);
}

ScreenCtrlReqDlg::~ScreenCtrlReqDlg() = default;

void ScreenCtrlReqDlg::closeEvent(QCloseEvent* e)
{
    // The base class decides first, since forgetClosed looks at whether the event was accepted.
    QNoNCDialog::closeEvent(e);
    forgetClosed(e, g_ctrlReqDlg, this);
}

void ScreenCtrlReqDlg::slot_giveRight()
{
    if (VScreenShare* share = m_services.module())
        share->giveCtrlRight(m_operID);
    // The checkbox has no connection of its own: its value reaches the module here and in
    // slot_rejectRight, so closing the dialog without an answer discards a changed tick.
    slot_cbStateChane(m_allow->isChecked());
    close();
}

void ScreenCtrlReqDlg::slot_rejectRight()
{
    if (VScreenShare* share = m_services.module())
        share->rejectCtrlReq(m_operID, kReasonRefused);
    m_services.sysMsg(tr("You reject \"%1\"'s requesting for remote-control permission.")
                          .arg(m_services.nickname(m_operID)));
    slot_cbStateChane(m_allow->isChecked());
    close();
}

void ScreenCtrlReqDlg::slot_cbStateChane(bool bcheck)
{
    VScreenShare* share = m_services.module();
    // An unchanged value causes no call to the module.
    if (share && bcheck != share->getCtrlReqState())
        share->setCtrlReqState(bcheck);
}

ScreenCtrlReqDlg* showCtrlReqDlg(short operID, ScreenViewServices services)
{
    // The new operID and services are dropped when a dialog is open; operatorId() on the result
    // tells the caller whose request is showing.
    if (g_ctrlReqDlg)
        return g_ctrlReqDlg;
    g_ctrlReqDlg = new ScreenCtrlReqDlg(operID, std::move(services));
    g_ctrlReqDlg->show();
    return g_ctrlReqDlg;
}

void closeCtrlReqDlg()
{
    if (g_ctrlReqDlg) {
        ScreenCtrlReqDlg* dlg = g_ctrlReqDlg;
        // Emptied before the close, so code that runs during it already finds no open dialog. No
        // grant or refusal is sent to the module this way.
        g_ctrlReqDlg = nullptr;
        dlg->close();
    }
}

ScreenCtrlReqDlg* currentCtrlReqDlg()
{
    return g_ctrlReqDlg;
}

NotifyChangeImgModeDlg::NotifyChangeImgModeDlg() : QNoNCDialog(nullptr, kFlags)
{
    QWidget* content = frame(this, 1, "NotifyChangeImgMode", tr("Tip"), QSize(486, 97));
    setRejectAcceptEnabled(true, false);
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("verticalLayout");
    auto* label =
        new QLabel(tr("Screen image transfer is a bit slow. You can switch to \"Speed priority\" mode, "
                      "reduce the quality to improve the transmission speed."),
                   content);
    label->setObjectName("label");
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* row = new QWidget(content);
    row->setObjectName("widget");
    auto* buttons = new QHBoxLayout(row);
    buttons->setObjectName("horizontalLayout");
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addSpacerItem(new QSpacerItem(68, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_change = new QPushButton(tr("Speed priority"), row);
    m_change->setObjectName("changeBtn");
    buttons->addWidget(m_change);
    buttons->addSpacerItem(new QSpacerItem(67, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_keep = new QPushButton(tr("Keep unchanged"), row);
    m_keep->setObjectName("keepBtn");
    buttons->addWidget(m_keep);
    buttons->addSpacerItem(new QSpacerItem(68, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(row);
    connect(m_change, &QPushButton::clicked, this, &NotifyChangeImgModeDlg::slot_changeImgMode);
    // Keeping the mode just closes the dialog, with no signal to the caller.
    connect(m_keep, &QPushButton::clicked, this, &QWidget::close);
}

NotifyChangeImgModeDlg::~NotifyChangeImgModeDlg() = default;

void NotifyChangeImgModeDlg::closeEvent(QCloseEvent* e)
{
    QNoNCDialog::closeEvent(e);
    forgetClosed(e, g_imgModeDlg, this);
}

void NotifyChangeImgModeDlg::slot_changeImgMode()
{
    // The dialog changes no mode itself: whoever showed it has to be connected to this signal. It
    // goes out before the close, while the dialog is still registered.
    emit s_change2SpeedPriority();
    close();
}

NotifyChangeImgModeDlg* showNotifyChangeImgModeDlg()
{
    // The same object comes back while the hint is open, so a caller that connects after every
    // call would be connected to it more than once.
    if (!g_imgModeDlg) {
        g_imgModeDlg = new NotifyChangeImgModeDlg;
        g_imgModeDlg->show();
    }
    return g_imgModeDlg;
}

NotifyChangeImgModeDlg* currentNotifyChangeImgModeDlg()
{
    return g_imgModeDlg;
}
