/*
 * Builds the page a viewing member sees and keeps its buttons, state line and picture in step with
 * the screen-share module. A click leaves as a module call or a numbered action; the module's
 * signals come back to slots that write a system message, set the picture's control mode and
 * refresh the page through setCtrlBtnState and updateShareStateText. Both of these ask the module
 * whether a share runs, so it must hold its new state before it emits. Two parts move at run time:
 * the button page goes to the floating bar in full screen, and a mark layer replaces the picture
 * during marking.
 */
#include "meeting/screenshare/ui/ReceiveScreen.h"

#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/screenshare/ui/ImageWidget.h"
#include "meeting/screenshare/ui/ScreenMarkDlg.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/QActionBtn.h"
#include "meeting/widgets/QFullScreen.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kToolBarHeight = 27;
// The key of the button page on the floating bar; adding, showing and removing it must use the
// same number.
constexpr int kFloatBarItem = 4;
constexpr int kActionFullScreen = 78;
constexpr int kActionExitFullScreen = 79;
constexpr int kMemberActionBePresenter = 11;
constexpr int kHelpShowMode = 21;
// Got and lost work as a pair: when one is popped up, the other is first reported as acted on.
constexpr int kHelpControlGot = 25;
constexpr int kHelpControlLost = 26;
constexpr int kHelpSeconds = 3;

// The object name is the key that button() searches for and that the place logger prints. Without
// Qt::NoFocus a click would take the keyboard focus from the picture, which then gets no more keys
// to send to the sharer.
QPushButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMaximumWidth(100);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

// The order matters: buildForm creates the widgets that the rest touches, and the start values are
// set before the signals that would react to them are connected.
ReceiveScreen::ReceiveScreen(QWidget* parent, ScreenViewServices services)
    : QWidget(parent), m_services(std::move(services))
{
    buildForm();
    m_splitLine->hide();
    const QString presenter = UIBusinessMgr::instance().presenterText();
    m_reqDemo->setText(tr("To be %1").arg(presenter));
    // The cast holds because buildForm creates m_reqDemo as a QActionBtn; the member's type is
    // just the base class.
    if (ActionSource* actions = ActionSource::current())
        if (QAction* action = actions->getMemberAction(kMemberActionBePresenter, 0xffff))
            static_cast<QActionBtn*>(m_reqDemo)->setAction(action, 0xffff);

    connect(m_fullScreenBtn, &QToolButton::clicked, this, &ReceiveScreen::slot_fullScreenClicked);
    connect(m_exitFullScreenBtn, &QToolButton::clicked, this, &ReceiveScreen::slot_exitFullScreenClicked);
    connect(m_reqCtl, &QPushButton::clicked, this, &ReceiveScreen::slot_requestCtrlRight);
    connect(m_cancelReqCtl, &QPushButton::clicked, this, &ReceiveScreen::slot_cancelReqCtrlRight);
    connect(m_stopCtl, &QPushButton::clicked, this, &ReceiveScreen::slot_releaseCtrlRight);
    connect(m_reqMark, &QPushButton::clicked, this, &ReceiveScreen::slot_requestMark);
    connect(m_cancelReqMark, &QPushButton::clicked, this, &ReceiveScreen::slot_cancelReqMark);
    // Without a module nothing is connected here and sharing() stays false, so the page keeps
    // showing the reminder.
    if (VScreenShare* share = m_services.module()) {
        connect(share, &VScreenShare::s_notifyStartMark, this, &ReceiveScreen::slot_startMarkReport);
        connect(share, &VScreenShare::s_notifyStopMark, this, &ReceiveScreen::slot_stopMarkReport);
        connect(share, &VScreenShare::s_notifyEnableOtherMarked, this,
                &ReceiveScreen::slot_notifyEnableOtherMarked);
        connect(share, &VScreenShare::s_notifyStartScreenShare, this,
                &ReceiveScreen::slot_notifyStartScreenShare);
        connect(share, &VScreenShare::s_notifyStopScreenShare, this,
                &ReceiveScreen::slot_notifyStopScreenShare);
        connect(share, &VScreenShare::s_notifyGiveCtrlRight, this, &ReceiveScreen::slot_notifyGiveCtrlRight);
        connect(share, &VScreenShare::s_notifyReleaseCtrlRight, this,
                &ReceiveScreen::slot_notifyReleaseCtrlRight);
        connect(share, &VScreenShare::s_notifyRejctCtrlReq, this, &ReceiveScreen::slot_notifyRejectCtrlRight);
        connect(share, &VScreenShare::s_notifyTmpSetRemoteCtrlState, this,
                &ReceiveScreen::slot_notifyTmpSetRemoteCtrlState);
        connect(share, &VScreenShare::s_callFailed, this, &ReceiveScreen::slot_callFailed);
        connect(share, &VScreenShare::s_notifyCtrlReqState, this, &ReceiveScreen::slot_notifyCtrlReqState);
    }
    if (CMemberMgr* members = m_services.memberModule())
        connect(members, &CMemberMgr::s_nicknameChanged, this, &ReceiveScreen::slot_nicknameChanged);
    m_reqCtl->show();
    m_cancelReqCtl->hide();
    m_reqCtl->setEnabled(false);
    m_reqMark->setEnabled(false);
    // The mode travels as item data, not as the index: index 0 carries OriginalSize, whose value
    // is 1.
    m_showMode->addItem(tr("Original size"), ImageWidget::OriginalSize);
    m_showMode->addItem(tr("Full display"), ImageWidget::FullDisplay);
    m_showMode->setCurrentIndex(0);
    // Called by hand because the box is connected one line later. The picture starts in
    // FullDisplay while the box starts at "Original size", so without this call the two would
    // disagree. Connecting earlier would let the set-up count as the user acting on the show-mode
    // help.
    applyShowMode();
    connect(m_showMode, &QComboBox::currentIndexChanged, this, &ReceiveScreen::slot_showModeChanged);
    setCtrlBtnState(NotInControl);
    updateShareStateText();
    hideMarkBtns();
    // The drop-down list is a widget of its own, so its show and hide events reach eventFilter
    // only when the filter sits on the view.
    m_showMode->view()->installEventFilter(this);
    connect(imageWidget(), &ImageWidget::s_mouseDoubleClick, this, &ReceiveScreen::slot_mouseDoubleClick);
    connect(imageWidget(), &ImageWidget::s_remoteScreenPicChanged, this,
            &ReceiveScreen::slot_remoteScreenPicChanged);
    m_fullScreenBtn->setVisible(UIBusinessMgr::instance().isFullUi());
    m_exitFullScreenBtn->hide();
    // Where the control buttons, the picture and the mark layer lie, for support sessions
    // and scripts.
    m_places = new PlaceLogger(this, "Share view", [this] {
        QList<QPair<QString, QWidget*>> shown;
        for (QPushButton* b : {m_reqCtl, m_cancelReqCtl, m_stopCtl})
            shown.append({b->objectName(), b});
        shown.append({"picture", imageWidget()});
        return shown;
    });
}

ReceiveScreen::~ReceiveScreen()
{
    // Lent to the floating bar, the buttons are its children until taken back.
    if (m_btnsOnFloatBar) {
        // The bar must drop the page before it is deleted, or it would keep an item whose widget
        // is gone. The delete is explicit since the page may no longer be a child that this
        // widget's own destruction reaches.
        KFloatBar::instance()->removeItem(kFloatBarItem);
        delete m_btnsPage;
    }
    // The QPointer is null when no marking is going on, and deleting null does nothing.
    delete m_markDlg.data();
}

// Creates the widgets and layouts without connecting anything. Two positions are relied on later:
// the button page at index 1 of the tool bar, where setFullScreen puts it back, and the viewer in
// m_clientLayout, behind which the mark layer is inserted.
void ReceiveScreen::buildForm()
{
    setWindowTitle(tr("Screen sharing"));
    resize(803, 516);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName("screenToolBar");
    m_toolBar->setFixedHeight(kToolBarHeight);
    m_toolBarLayout = new QHBoxLayout(m_toolBar);
    m_toolBarLayout->setObjectName("screenToolBarLayout");
    m_toolBarLayout->setSpacing(3);
    m_toolBarLayout->setContentsMargins(3, 0, 3, 3);
    auto* reqDemo = new QActionBtn(m_toolBar);
    reqDemo->setObjectName("reqDemoBtn");
    reqDemo->setMaximumWidth(100);
    reqDemo->setFocusPolicy(Qt::NoFocus);
    reqDemo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_reqDemo = reqDemo;
    m_toolBarLayout->addWidget(m_reqDemo);

    m_btnsPage = new QWidget(m_toolBar);
    m_btnsPage->setObjectName("btnsPage");
    auto* btns = new QHBoxLayout(m_btnsPage);
    btns->setObjectName("horizontalLayout_2");
    btns->setSpacing(6);
    btns->setContentsMargins(0, 0, 0, 0);
    m_reqCtl = toolButton(m_btnsPage, "reqCtlBtn", tr("Control request"));
    m_cancelReqCtl = toolButton(m_btnsPage, "cancelReqCtlBtn", tr("Cancel request"));
    m_stopCtl = toolButton(m_btnsPage, "stopCtlBtn", tr("Give up control"));
    m_cancelReqMark = toolButton(m_btnsPage, "cancelReqMarkBtn", tr("Cancel request "));
    m_reqMark = toolButton(m_btnsPage, "reqMarkBtn", tr("Mark request"));
    m_showMode = new QComboBox(m_btnsPage);
    m_showMode->setObjectName("comboShowMode");
    m_splitLine = new QFrame(m_btnsPage);
    m_splitLine->setObjectName("splitLine");
    m_splitLine->setFrameShape(QFrame::VLine);
    m_splitLine->setFrameShadow(QFrame::Sunken);
    // The list order is the order from left to right. The casts give the elements one common type,
    // without which the braced list could not be deduced.
    for (QWidget* w : {static_cast<QWidget*>(m_reqCtl), static_cast<QWidget*>(m_cancelReqCtl),
                       static_cast<QWidget*>(m_stopCtl), static_cast<QWidget*>(m_cancelReqMark),
                       static_cast<QWidget*>(m_reqMark), static_cast<QWidget*>(m_showMode),
                       static_cast<QWidget*>(m_splitLine)})
        btns->addWidget(w);
    m_toolBarLayout->addWidget(m_btnsPage);
    // This stretch and its twin behind the label share the free width, which keeps the state text
    // in the middle between the buttons and the full-screen buttons.
    m_toolBarLayout->addStretch(1);
    m_state = new QLabel(m_toolBar);
    m_state->setObjectName("screenShareState");
    m_toolBarLayout->addWidget(m_state);
    m_toolBarLayout->addStretch(1);
    m_fullScreenBtn = new QToolButton(m_toolBar);
    m_fullScreenBtn->setObjectName("fullScreenBtn");
    m_fullScreenBtn->setIcon(QIcon(":/Res/fullScreen.png"));
    m_fullScreenBtn->setText(tr("Full Screen"));
    m_fullScreenBtn->setToolTip(tr("Full screen"));
    m_fullScreenBtn->setFocusPolicy(Qt::NoFocus);
    m_exitFullScreenBtn = new QToolButton(m_toolBar);
    m_exitFullScreenBtn->setObjectName("exitFullScreenBtn");
    m_exitFullScreenBtn->setText(tr("Exit Full Screen"));
    m_exitFullScreenBtn->setFocusPolicy(Qt::NoFocus);
    m_toolBarLayout->addWidget(m_fullScreenBtn);
    m_toolBarLayout->addWidget(m_exitFullScreenBtn);
    layout->addWidget(m_toolBar);

    auto* client = new QWidget(this);
    client->setObjectName("screenClient");
    m_clientLayout = new QVBoxLayout(client);
    m_clientLayout->setObjectName("verticalLayout_2");
    m_clientLayout->setSpacing(0);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_descPanel = new QWidget(client);
    m_descPanel->setObjectName("scrnDsecWidget");
    auto* desc = new QVBoxLayout(m_descPanel);
    desc->setObjectName("verticalLayout_5");
    desc->setSpacing(6);
    desc->setContentsMargins(0, 0, 0, 0);
    desc->addStretch(1);
    auto* centre = new QWidget(m_descPanel);
    centre->setObjectName("widget");
    auto* centreLayout = new QHBoxLayout(centre);
    centreLayout->setObjectName("horizontalLayout");
    centreLayout->setSpacing(0);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(centre);
    label->setObjectName("desc_label_box");
    label->setMargin(11);
    label->setText(tr("[Reminder]: Only the %1 can start screen sharing. ")
                       .arg(UIBusinessMgr::instance().presenterText()));
    centreLayout->addStretch(1);
    centreLayout->addWidget(label);
    centreLayout->addStretch(1);
    desc->addWidget(centre);
    desc->addStretch(1);
    // The reminder and the viewer sit in the same layout; updateShareStateText shows one and hides
    // the other.
    m_clientLayout->addWidget(m_descPanel);
    m_viewer = new screenViewer(client, m_services);
    m_viewer->setObjectName("screenaViewer");
    m_clientLayout->addWidget(m_viewer);
    layout->addWidget(client);
}

ImageWidget* ReceiveScreen::imageWidget() const
{
    return m_viewer->imageWidget();
}

// Searches the page's present descendants at any depth and returns null when the name is not among
// them, so callers must test the result.
QPushButton* ReceiveScreen::button(const char* name) const
{
    return findChild<QPushButton*>(name);
}

// A missing module counts as no share. Where this returned true, the module pointer is therefore
// known to be non-null, and updateShareStateText and setCtrlBtnState dereference it on that
// ground.
bool ReceiveScreen::sharing() const
{
    VScreenShare* share = m_services.module();
    return share && share->isSharing();
}

// A pending request still maps to ViewOnly, since input may go to the sharer only once control is
// granted. ControlPaused has no button state and is set by slot_notifyTmpSetRemoteCtrlState alone.
int ReceiveScreen::ctrlStateToCtrlMode(int state)
{
    return state == InControl ? ImageWidget::Controlling : ImageWidget::ViewOnly;
}

void ReceiveScreen::updateShareStateText()
{
    VScreenShare* share = m_services.module();
    const bool on = sharing();
    QString text;
    if (on) {
        // Controller 0 means that nobody was given control, and the sharer is then named as
        // controller too: with sharer 7 and controller 0 both places show the nickname of 7.
        const short controller = share->getCtrlerID();
        text = tr("Screen owner:%1").arg(m_services.nickname(share->getSharerID())) +
               tr("  Controler:%1").arg(m_services.nickname(controller ? controller : share->getSharerID()));
    } else {
        text = tr("(Currently no screen sharing)");
    }
    m_state->setText(text);
    m_descPanel->setVisible(!on);
    // While a mark layer exists it stands in the viewer's place. Without the second test a
    // nickname change during marking would bring the viewer back beside it.
    m_viewer->setVisible(on && !m_markDlg);
}

// Shows exactly one of the three control buttons for a valid state, then enables them by the
// share: with RequestPending and a running share just "Cancel request" is visible and usable. It
// changes neither the picture's control mode nor anything on the server, so callers that grant or
// end control also call setCtrlMode.
void ReceiveScreen::setCtrlBtnState(int state)
{
    m_ctrlState = state;
    if (m_places)
        m_places->update();
    m_reqCtl->setVisible(state == NotInControl);
    m_cancelReqCtl->setVisible(state == RequestPending);
    m_stopCtl->setVisible(state == InControl);
    const bool on = sharing();
    m_reqDemo->setVisible(!on);
    VScreenShare* share = m_services.module();
    // The request button also needs the module's leave to request, which slot_notifyCtrlReqState
    // updates between calls. The test of on comes first and guards the pointer.
    m_reqCtl->setEnabled(on && share->getCtrlReqState());
    m_cancelReqCtl->setEnabled(on);
    m_stopCtl->setEnabled(on);
}

// Marks are requested from the sharer's side in this client; the view never offers it.
void ReceiveScreen::hideMarkBtns()
{
    m_reqMark->hide();
    m_cancelReqMark->hide();
}

void ReceiveScreen::applyShowMode()
{
    imageWidget()->setShowMode(m_showMode->currentData(Qt::UserRole).toInt());
}

// Switches to the pending state without waiting for the server. The answer arrives later in
// slot_notifyGiveCtrlRight, slot_notifyRejectCtrlRight or, when the call itself failed,
// slot_callFailed.
void ReceiveScreen::slot_requestCtrlRight()
{
    m_services.sysMsg(tr("Remote control request has been submitted."));
    if (VScreenShare* share = m_services.module())
        share->requestCtrlRight();
    setCtrlBtnState(RequestPending);
}

void ReceiveScreen::slot_cancelReqCtrlRight()
{
    m_services.sysMsg(tr("Cancellation of remote control request has been submitted."));
    setCtrlBtnState(NotInControl);
    if (VScreenShare* share = m_services.module())
        share->cancelCtrlReq();
}

// Leaves the buttons alone: "Give up control" stays until slot_notifyReleaseCtrlRight confirms it,
// so after a failed call the page still shows that the member is in control.
void ReceiveScreen::slot_releaseCtrlRight()
{
    if (VScreenShare* share = m_services.module())
        share->releaseCtrlRight(m_services.myTermId());
}

void ReceiveScreen::slot_requestMark()
{
    m_services.sysMsg(tr("Request for marking screen  has been submitted."));
    if (VScreenShare* share = m_services.module())
        share->requestMarked();
    hideMarkBtns();
}

void ReceiveScreen::slot_cancelReqMark()
{
    m_services.sysMsg(tr("Cancellation of requesting for marking screen  has been submitted."));
    if (VScreenShare* share = m_services.module())
        share->cancelMarkedReq();
    hideMarkBtns();
}

// Asks for the main window's action instead of calling setFullScreen, which merely rearranges this
// page. The callback may be unset and is tested first.
void ReceiveScreen::slot_fullScreenClicked()
{
    if (m_services.triggerAction)
        m_services.triggerAction(kActionFullScreen);
}

void ReceiveScreen::slot_exitFullScreenClicked()
{
    if (m_services.triggerAction)
        m_services.triggerAction(kActionExitFullScreen);
}

// Toggles by what QFullScreen holds at that moment, not by m_fullScreen. The picture and the mark
// layer both lead here, so a double click acts the same during marking.
void ReceiveScreen::slot_mouseDoubleClick()
{
    if (m_services.triggerAction)
        m_services.triggerAction(QFullScreen::instance()->fullScreenWidget() ? kActionExitFullScreen
                                                                             : kActionFullScreen);
}

void ReceiveScreen::slot_showModeChanged(int index)
{
    // The box reports -1 when no item is selected; there is no mode to read then.
    if (index < 0)
        return;
    applyShowMode();
    if (m_services.helpActedOn)
        m_services.helpActedOn(kHelpShowMode);
}

bool ReceiveScreen::eventFilter(QObject* watched, QEvent* e)
{
    // An open list must not slide away with the floating bar in full screen.
    if (watched == m_showMode->view()) {
        if (e->type() == QEvent::Show)
            KFloatBar::instance()->setAutoHide(false);
        else if (e->type() == QEvent::Hide)
            KFloatBar::instance()->setAutoHide(true);
    }
    // The filter just watches: the event goes on to the base class in every case, so the list
    // opens and closes as usual.
    return QWidget::eventFilter(watched, e);
}

void ReceiveScreen::slot_notifyStartScreenShare(Conference::ScreenShareInfo info)
{
    VScreenShare* share = m_services.module();
    m_reqCtl->setEnabled(share && share->getCtrlReqState() && share->isSharing());
    // A member who follows the presenter is taken to full screen through the host page; anyone
    // else gets a tip to click, if one can be shown.
    if (m_services.followsPresenter && m_services.followsPresenter()) {
        if (m_hostFullScreen)
            m_hostFullScreen(true);
    } else if (m_services.followTip) {
        m_services.followTip(
            tr("%1 sharing the screen, you can click here to follow interface and watch remote screen!")
                .arg(UIBusinessMgr::instance().presenterText()));
    }
    m_services.sysMsg(tr("\"%1\" has started screen sharing").arg(m_services.nickname(info.sharer)));
    imageWidget()->resetForShareStart();
    // A new share begins with nobody here in control, so a state left over from the previous share
    // is cleared before the page is shown.
    setCtrlBtnState(NotInControl);
    updateShareStateText();
    hideMarkBtns();
    // With this as the receiver the timer is dropped if the page is destroyed within the two
    // seconds.
    QTimer::singleShot(2000, this, &ReceiveScreen::slot_toolTipForFullScreen);
}

void ReceiveScreen::slot_toolTipForFullScreen()
{
    if (m_services.popHelp)
        m_services.popHelp(kHelpShowMode, this, m_showMode, QRect(-1, -1, -1, -1), 0);
}

void ReceiveScreen::slot_notifyStopScreenShare(short sharer)
{
    m_services.sysMsg(tr("\"%1\" has ended screen sharing").arg(m_services.nickname(sharer)));
    imageWidget()->resetForShareStop();
    setCtrlBtnState(NotInControl);
    updateShareStateText();
    hideMarkBtns();
    // The share view goes: full screen goes with it, followed or chosen by the user, and
    // through the main window's "Exit Full Screen", which remembers it, so that the next
    // page opens as a page, not full screen.
    if (m_fullScreen && m_services.triggerAction)
        m_services.triggerAction(kActionExitFullScreen);
    // m_fullScreen is read afresh: if the action above has already led to setFullScreen(false),
    // the host is called just for a follower.
    const bool following = m_services.followsPresenter && m_services.followsPresenter();
    if ((m_fullScreen || following) && m_hostFullScreen)
        m_hostFullScreen(false);
}

void ReceiveScreen::slot_notifyGiveCtrlRight(short operID, short target)
{
    // Both names go in with one arg call. With chained calls a first nickname containing "%2"
    // would be filled with the second name.
    m_services.sysMsg(tr("\"%1\" granted the remote control permissions to the \"%2\".")
                          .arg(m_services.nickname(operID), m_services.nickname(target)));
    updateShareStateText();
    const bool mine = target == m_services.myTermId();
    if (mine) {
        if (m_services.helpActedOn)
            m_services.helpActedOn(kHelpControlLost);
        if (m_services.popHelp)
            m_services.popHelp(kHelpControlGot, this, nullptr, QRect(-1, -1, -1, -1), kHelpSeconds);
    }
    // The notice reaches bystanders too. If this terminal is 5 and control goes to 7, the state
    // becomes NotInControl, which also ends a request still pending here.
    const int state = mine ? InControl : NotInControl;
    imageWidget()->setCtrlMode(ctrlStateToCtrlMode(state));
    setCtrlBtnState(state);
}

// The same notice covers two events: a controller who gives up is both operID and target, while
// differing IDs mean that somebody took the control away. Mode and buttons are reset whoever the
// target is; the help shows just for the member who lost control.
void ReceiveScreen::slot_notifyReleaseCtrlRight(short operID, short target)
{
    if (operID == target)
        m_services.sysMsg(
            tr("\"%1\" has given up the remote control permissions.").arg(m_services.nickname(operID)));
    else
        m_services.sysMsg(
            tr("\"%1\" has withdrawn the remote control permissions.").arg(m_services.nickname(operID)));
    updateShareStateText();
    if (target == m_services.myTermId()) {
        if (m_services.helpActedOn)
            m_services.helpActedOn(kHelpControlGot);
        if (m_services.popHelp)
            m_services.popHelp(kHelpControlLost, this, nullptr, QRect(-1, -1, -1, -1), kHelpSeconds);
    }
    imageWidget()->setCtrlMode(ImageWidget::ViewOnly);
    setCtrlBtnState(NotInControl);
}

void ReceiveScreen::slot_notifyRejectCtrlRight(short, short target, Ice::Byte reason)
{
    // Other members' rejections arrive here as well and must not reset a request of our own.
    if (target != m_services.myTermId())
        return;
    // Reset before the message box, so the buttons are right even while the box waits for an
    // answer. The picture's mode needs no change, as it stays ViewOnly during a request.
    setCtrlBtnState(NotInControl);
    const QString text = reason == 1 ? tr("Your remote-control request failed! (Someone is requesting.)")
                                     : tr("Your remote-control request was rejected!");
    m_services.sysMsg(text);
    if (m_services.messageBox)
        m_services.messageBox(ScreenViewServices::Box::Information, tr("Tip"), text);
}

// A pause changes the picture's mode and leaves the buttons: the controller keeps InControl and
// can still give up control while paused. For the controller bTmpStop true gives ControlPaused and
// false gives Controlling again; everybody else gets ViewOnly.
void ReceiveScreen::slot_notifyTmpSetRemoteCtrlState(short, bool bTmpStop)
{
    VScreenShare* share = m_services.module();
    const bool controller = share && share->getCtrlerID() == m_services.myTermId();
    imageWidget()->setCtrlMode(!controller
                                   ? ImageWidget::ViewOnly
                                   : (bTmpStop ? ImageWidget::ControlPaused : ImageWidget::Controlling));
}

void ReceiveScreen::slot_nicknameChanged(short, short terminalId, std::string)
{
    VScreenShare* share = m_services.module();
    // The state line names just these two members, so other renames need no refresh.
    if (share && (terminalId == share->getCtrlerID() || terminalId == share->getSharerID()))
        updateShareStateText();
}

void ReceiveScreen::slot_notifyCtrlReqState(bool allow)
{
    m_reqCtl->setEnabled(sharing() && allow);
}

void ReceiveScreen::slot_callFailed(VScreenShare::SC_CMD_DEF cmd, QString errInfo)
{
    QString text;
    switch (cmd) {
    case VScreenShare::SC_REQCTRL:
        text = tr("Failed to request remote control");
        // Takes back the pending state that slot_requestCtrlRight set in advance.
        setCtrlBtnState(NotInControl);
        break;
    case VScreenShare::SC_RELEASECTRL:
        text = tr("Failed to give up remote control");
        break;
    case VScreenShare::SC_REQMARK:
        text = tr("Failed to request for marking screen ");
        hideMarkBtns();
        break;
    default:
        // Failures of other commands end here without a system message.
        return;
    }
    m_services.sysMsg(text + ", " + errInfo);
}

void ReceiveScreen::slot_startMarkReport(short operID)
{
    m_services.sysMsg(tr("\"%1\" has started screen mark.").arg(m_services.nickname(operID)));
    // A repeated start notice keeps the existing layer and its marks; hiding the viewer below is
    // harmless to repeat.
    if (!m_markDlg) {
        // The image borrows the decoder's pixels, so it is fetched here, handed on within this
        // call and not stored.
        const QImage picture = imageWidget()->screenImage();
        m_markDlg = new ScreenMarkDlg(false, nullptr, Qt::Tool | Qt::FramelessWindowHint, m_services);
        m_markDlg->setSourceImage(picture);
        VScreenShare* share = m_services.module();
        m_markDlg->setMarkEnabled(share && share->markState());
        // Inserting gives the parentless dialog the client widget as parent. That drops its window
        // type, so it becomes an embedded part of the page at the viewer's place instead of a
        // separate tool window.
        m_clientLayout->insertWidget(m_clientLayout->indexOf(m_viewer) + 1, m_markDlg);
        m_markDlg->show();
        connect(m_markDlg, &ScreenMarkDlg::s_mouseDoubleClick, this, &ReceiveScreen::slot_mouseDoubleClick);
    }
    m_viewer->hide();
    m_places->update();
}

// Runs for each picture change, so the places are logged again just when the widget's size differs
// from the last logged one. During marking the viewer is hidden and the layer has to be fed every
// new picture from here.
void ReceiveScreen::slot_remoteScreenPicChanged()
{
    if (imageWidget()->size() != m_loggedPictureSize) {
        m_loggedPictureSize = imageWidget()->size();
        m_places->update();
    }
    if (m_markDlg)
        m_markDlg->setSourceImage(imageWidget()->screenImage());
}

void ReceiveScreen::slot_notifyEnableOtherMarked(short, bool enable)
{
    if (m_markDlg)
        m_markDlg->setMarkEnabled(enable);
}

void ReceiveScreen::slot_stopMarkReport(short operID)
{
    m_services.sysMsg(tr("\"%1\" has stopped screen mark.").arg(m_services.nickname(operID)));
    if (m_markDlg) {
        // Deletion waits for the event loop, so a handler of the dialog that is still running can
        // finish. The pointer is cleared by hand because the QPointer would stay set until then,
        // and the page would go on treating the layer as present.
        m_markDlg->deleteLater();
        m_markDlg = nullptr;
    }
    m_viewer->show();
    m_places->update();
}

// Arranges the page for full screen or back; the window itself is switched elsewhere. Calling it
// twice with the same value is allowed for.
void ReceiveScreen::setFullScreen(bool on)
{
    m_fullScreen = on;
    // The tool bar disappears just in full screen during a share. In full screen without a share
    // it stays, as it carries the line saying so.
    m_toolBar->setVisible(!sharing() || !on);
    // In full screen the floating bar's tab hangs over the page's top edge: the tool bar's
    // line ("(Currently no screen sharing)") goes below it.
    const int tab = on ? KFloatBar::slidUpDepth() : 0;
    // The height grows by the same amount as the top margin, so the content keeps its room: with a
    // tab of 10 the bar is 37 high, minus 10 above and 3 below leaves 24, as in the normal 27 - 3.
    m_toolBar->setFixedHeight(kToolBarHeight + tab);
    m_toolBarLayout->setContentsMargins(3, tab, 3, 3);
    m_exitFullScreenBtn->setVisible(on);
    m_fullScreenBtn->setVisible(!on);
    KFloatBar* bar = KFloatBar::instance();
    if (on) {
        bar->addItem(kFloatBarItem, m_btnsPage, true);
        bar->setItemVisible(kFloatBarItem, true);
        m_btnsOnFloatBar = true;
        m_splitLine->show();
    } else {
        if (m_btnsOnFloatBar)
            bar->removeItem(kFloatBarItem);
        m_btnsOnFloatBar = false;
        // Index 1 is the page's old place behind the presenter button. Taking it back changes its
        // parent, which hides a widget in Qt, hence the show() that follows.
        m_toolBarLayout->insertWidget(1, m_btnsPage);
        m_btnsPage->show();
        m_splitLine->hide();
    }
    // The picture needs the keyboard focus to receive keys for the sharer. The focus is set a
    // little later, when the rearranging is done, and the QPointer covers a picture destroyed in
    // the meantime.
    QPointer<ImageWidget> image = imageWidget();
    QTimer::singleShot(30, this, [image] {
        if (image)
            image->setFocus();
    });
}
