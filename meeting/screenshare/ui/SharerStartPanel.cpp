/*
 * Shows whether a share is running and turns the two button clicks into calls on the VScreenShare
 * module. The panel keeps no share state of its own: updateShareState asks the module each time
 * and sets the label and buttons from the answer. It runs once at construction and again on each
 * start or stop notice, which also posts a system message. Failed calls come back through
 * slot_callFailed and change only the messages, not the buttons.
 */
#include "meeting/screenshare/ui/SharerStartPanel.h"

#include "meeting/core/base/ModuleLog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton* shareButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setMinimumHeight(80);
    // The button widens with the row up to 182 pixels; the stretches on both sides of the row take
    // the rest and keep it centred.
    b->setMaximumWidth(182);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}
} // namespace

SharerStartPanel::SharerStartPanel(QWidget* parent, ScreenViewServices services)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName("ScreenSharer");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_state = new QLabel(this);
    m_state->setObjectName("screenShareState");
    m_state->setAlignment(Qt::AlignCenter);
    m_state->setFixedHeight(24);
    layout->addWidget(m_state);
    layout->addStretch(1);
    // Created without a parent: addLayout below hands it to the outer layout, which then owns it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_start = shareButton(this, "startShareBtn", tr("Start sharing"));
    m_stop = shareButton(this, "stopShareBtn", tr("Stop sharing"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // With the stretch of 1 above, spare height is split 1 to 2: of 300 spare pixels, 100 go above
    // the buttons and 200 below.
    layout->addStretch(2);
    connect(m_start, &QToolButton::clicked, this, &SharerStartPanel::slot_startShare);
    connect(m_stop, &QToolButton::clicked, this, &SharerStartPanel::slot_stopShare);
    // Without a module the panel is still built and shows that nothing is shared.
    if (VScreenShare* share = m_services.module()) {
        connect(share, &VScreenShare::s_notifyStartScreenShare, this,
                &SharerStartPanel::slot_notifyStartScreenShare);
        connect(share, &VScreenShare::s_notifyStopScreenShare, this,
                &SharerStartPanel::slot_notifyStopScreenShare);
        connect(share, &VScreenShare::s_callFailed, this, &SharerStartPanel::slot_callFailed);
    }
    // Picks up a share that was already running before the panel was made, for which no start
    // notice will come.
    updateShareState();
}

void SharerStartPanel::slot_startShare()
{
    VScreenShare* share = m_services.module();
    if (!share)
        return;
    VScreenShare::SSCFG cfg;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The index is the position in Qt's screen list of the screen this widget is on: on the second
    // of two screens it is 1. It is worked out at each click, so moving the window changes what
    // the next share shows.
    cfg.monitorIndex = int(screens.indexOf(screen()));
    zlog::ScreenShr.detail("screen share all screen");
    share->setShareCfg(cfg);
    share->startScreenShare();
}

void SharerStartPanel::slot_stopShare()
{
    if (VScreenShare* share = m_services.module())
        share->stopScreenShare();
}

void SharerStartPanel::slot_notifyStartScreenShare(Conference::ScreenShareInfo info)
{
    updateShareState();
    m_services.sysMsg(tr("\"%1\" started the screen sharing").arg(m_services.nickname(info.sharer)));
}

void SharerStartPanel::slot_notifyStopScreenShare(short sharer)
{
    updateShareState();
    m_services.sysMsg(tr("\"%1\" ended the screen sharing").arg(m_services.nickname(sharer)));
}

void SharerStartPanel::slot_callFailed(VScreenShare::SC_CMD_DEF cmd, QString errInfo)
{
    QString text;
    if (cmd == VScreenShare::SC_START)
        text = tr("Failed to start sharing");
    else if (cmd == VScreenShare::SC_STOP)
        text = tr("Failed to end sharing");
    else
        return;
    m_services.sysMsg(text + ", " + errInfo);
}

void SharerStartPanel::updateShareState()
{
    VScreenShare* share = m_services.module();
    const bool sharing = share && share->isSharing();
    if (sharing) {
        const short controller = share->getCtrlerID();
        // A controller id of 0 means that nobody has been given control, so the sharer is named:
        // with controller 0 and sharer 7 the label shows the nickname of 7.
        m_state->setText(
            tr("Your screen is being shared ...") +
            tr("  Controller:%1").arg(m_services.nickname(controller ? controller : share->getSharerID())));
    } else {
        m_state->setText(tr("There is no screen sharing currently!"));
    }
    // Exactly one of the two buttons is visible at a time.
    m_start->setVisible(!sharing);
    m_stop->setVisible(sharing);
}
