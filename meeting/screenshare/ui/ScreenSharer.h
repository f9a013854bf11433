// The presenter's panel of the screen-sharing page: what to share (the screen, one
// program's windows picked in CEnumWndDlg, or an area), quality or speed, whether others
// may ask for control; start and stop; and the share's events as the module reports them
// (starts, ends, control requests answered in ScreenCtrlReqDlg, grants, failures). The
// buttons follow the module's notices, never the clicks. It owns the program watch.
#pragma once

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/ui/ScreenViewServices.h"
#include "meeting/screenshare/ui/ShareManager.h"

#include <QTimer>
#include <QWidget>

#include <string>

class CShareAreaDlg;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class ScreenSharerToolBar;

class ScreenSharer : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kActionScreenSharing = 59;
    static constexpr int kActionFullScreen = 78;
    static constexpr int kActionExitFullScreen = 79;
    static constexpr int kBridgeShareScreen = 5;

    explicit ScreenSharer(QWidget* parent = nullptr,
                          ScreenViewServices services = ScreenViewServices::runDefaults());
    ~ScreenSharer() override;

    void setFullScreen(bool on);
    void applyShareCfg();
    // The screen's size against the share's limit, and the follow-mode offer; false when
    // the user turned the share down.
    bool checkBeforeShare();
    void updateShareState();
    void updateFloatBar();

    const VScreenShare::SSCFG& shareCfg() const { return m_cfg; }
    ShareManager* shareManager() { return &m_shareManager; }
    CShareAreaDlg* areaDialog() const { return m_areaDlg; }
    ScreenSharerToolBar* toolBar() const { return m_toolBar; }
    QLabel* stateLabel() const { return m_state; }
    // What the pre-check asks the resolution dialog; tests replace it.
    std::function<bool(const QSize& screen)> askResolution;
    // The program picker; tests replace it. True with a chosen window.
    std::function<bool(platform::XWindowId& window, QString& title, int64_t& pid)> pickProgram;

  signals:
    void s_showMin();
    void s_showMax();

  public slots:
    void showDescWidget();
    void slot_callFailed(VScreenShare::SC_CMD_DEF cmd, QString errInfo);
    void slot_notifyStartScreenShare(Conference::ScreenShareInfo info);
    void slot_notifyStopScreenShare(short sharer);
    void slot_notifyRequestCtrlRight(short operID);
    void slot_notifyCancelCtrlReq(short operID);
    void slot_notifyGiveCtrlRight(short operID, short target);
    void slot_notifyReleaseCtrlRight(short operID, short target);
    void slot_notifyTmpSetRemoteCtrlState(short operID, bool bTmpStop);
    void slot_frameRate(float frameRate, float dataKBRate);
    void slot_nicknameChanged(short operID, short terminalId, std::string oldName);
    void slot_startShare();
    void slot_stopShare();
    void slot_updateAreaShareRt(QRect rt);
    void slot_AllowedCtrlReq(bool bChecked);
    void slot_notifyCtrlReqState(bool allow);
    void slot_picQuality(bool bChecked);
    void slot_notifyBridgeOutType(short termID, int brigeOutType, short operId);
    void slot_setFullScreen();
    void slot_exitFullScreen();

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void buildForm();
    void connectSignals();
    QRect panelScreen() const;
    int panelScreenNumber() const;

    ScreenViewServices m_services;
    CShareAreaDlg* m_areaDlg = nullptr;
    ShareManager m_shareManager;
    ScreenSharerToolBar* m_toolBar = nullptr;
    VScreenShare::SSCFG m_cfg;
    bool m_lowRateHintShown = false;
    bool m_videoClosedForShare = false;
    bool m_fullScreen = false;
    QTimer m_descTimer;

    QLabel* m_state = nullptr;
    QToolButton* m_exitFull = nullptr;
    QToolButton* m_full = nullptr;
    QGroupBox* m_shareType = nullptr;
    QRadioButton* m_screenBtn = nullptr;
    QRadioButton* m_windowBtn = nullptr;
    QRadioButton* m_areaBtn = nullptr;
    QRadioButton* m_quality = nullptr;
    QRadioButton* m_speed = nullptr;
    QRadioButton* m_allowCtrl = nullptr;
    QRadioButton* m_denyCtrl = nullptr;
    QToolButton* m_start = nullptr;
    QToolButton* m_stop = nullptr;
    QWidget* m_descPanel = nullptr;
    QLabel* m_desc = nullptr;
};
