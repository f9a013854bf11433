// What a member who does not present sees on the screen-sharing page: the share's state,
// the remote-control buttons, the display mode and full screen, and below them the
// reminder while nobody shares, the remote picture, or the mark layer while somebody marks.
// The control buttons follow the server's notices; only a request and its cancel change
// them at once.
#pragma once

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/ui/ScreenViewServices.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class ImageWidget;
class PlaceLogger;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ScreenMarkDlg;
class screenViewer;

// The widgets are created once in buildForm and live as long as the page. Two have a special
// owner: m_btnsPage is lent to the floating bar in full screen, and m_markDlg exists just between
// the start and stop notices of marking.
class ReceiveScreen : public QWidget {
    Q_OBJECT
  public:
    // Each value stands for the one control button shown: request, cancel or give up. A paused
    // control is still InControl here.
    enum CtrlBtnState { NotInControl = 0, RequestPending = 1, InControl = 2 };

    explicit ReceiveScreen(QWidget* parent = nullptr,
                           ScreenViewServices services = ScreenViewServices::runDefaults());
    ~ReceiveScreen() override;

    // Adapts the page's layout to a switch made outside; it does not make the window full screen.
    void setFullScreen(bool on);
    // The page's full-screen switch, for shares that start and end while following.
    void setHostPage(std::function<void(bool on)> pageFullScreen)
    {
        m_hostFullScreen = std::move(pageFullScreen);
    }

    static int ctrlStateToCtrlMode(int state);
    // Affects the buttons alone; the picture's mode is set separately with the value from
    // ctrlStateToCtrlMode.
    void setCtrlBtnState(int state);
    int ctrlBtnState() const { return m_ctrlState; }

    ImageWidget* imageWidget() const;
    screenViewer* viewer() const { return m_viewer; }
    // Null while nobody marks.
    ScreenMarkDlg* markDialog() const { return m_markDlg; }
    QLabel* stateLabel() const { return m_state; }
    QPushButton* button(const char* name) const;
    QComboBox* showModeBox() const { return m_showMode; }

  protected slots:
    void slot_fullScreenClicked();
    void slot_exitFullScreenClicked();
    void slot_toolTipForFullScreen();
    void slot_requestCtrlRight();
    void slot_cancelReqCtrlRight();
    void slot_releaseCtrlRight();
    void slot_requestMark();
    void slot_cancelReqMark();
    // The two mark reports swap the viewer and the mark layer; operID serves just for the message.
    void slot_startMarkReport(short operID);
    void slot_stopMarkReport(short operID);
    void slot_notifyEnableOtherMarked(short operID, bool enable);
    void slot_notifyStartScreenShare(Conference::ScreenShareInfo info);
    void slot_notifyStopScreenShare(short sharer);
    void slot_notifyGiveCtrlRight(short operID, short target);
    void slot_notifyReleaseCtrlRight(short operID, short target);
    void slot_notifyRejectCtrlRight(short operID, short target, Ice::Byte reason);
    void slot_notifyTmpSetRemoteCtrlState(short operID, bool bTmpStop);
    void slot_nicknameChanged(short operID, short terminalId, std::string oldName);
    void slot_callFailed(VScreenShare::SC_CMD_DEF cmd, QString errInfo);
    void slot_showModeChanged(int index);
    void slot_mouseDoubleClick();
    void slot_remoteScreenPicChanged();
    void slot_notifyCtrlReqState(bool allow);

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildForm();
    void updateShareStateText();
    void hideMarkBtns();
    void applyShowMode();
    bool sharing() const;

    ScreenViewServices m_services;
    // A QPointer, because the layer becomes a child of the page's client widget and may be
    // destroyed with it.
    QPointer<ScreenMarkDlg> m_markDlg;
    // May be empty when no host page was set, so it is tested before each call.
    std::function<void(bool)> m_hostFullScreen;
    int m_ctrlState = NotInControl;
    // True while the floating bar holds m_btnsPage. The destructor depends on it to remove the
    // item and delete the page, so it must change together with addItem and removeItem.
    bool m_btnsOnFloatBar = false;
    // The last value given to setFullScreen; the end of a share uses it to decide whether full
    // screen must be left.
    bool m_fullScreen = false;

    QWidget* m_toolBar = nullptr;
    QHBoxLayout* m_toolBarLayout = nullptr;
    QToolButton* m_reqDemo = nullptr;
    QWidget* m_btnsPage = nullptr;
    QPushButton* m_reqCtl = nullptr;
    QPushButton* m_cancelReqCtl = nullptr;
    QPushButton* m_stopCtl = nullptr;
    QPushButton* m_cancelReqMark = nullptr;
    QPushButton* m_reqMark = nullptr;
    QComboBox* m_showMode = nullptr;
    QFrame* m_splitLine = nullptr;
    QLabel* m_state = nullptr;
    QToolButton* m_fullScreenBtn = nullptr;
    QToolButton* m_exitFullScreenBtn = nullptr;
    QVBoxLayout* m_clientLayout = nullptr;
    QWidget* m_descPanel = nullptr;
    screenViewer* m_viewer = nullptr;
    PlaceLogger* m_places = nullptr;
    // Starts as an invalid size, which no widget has, so the first picture change is logged.
    QSize m_loggedPictureSize;
};
