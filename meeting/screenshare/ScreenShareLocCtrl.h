// The sharer's remote-control executor: replays the controller's mouse and key messages
// as system input on a thread of its own, and pauses remote control while the sharer moves
// the local mouse. Input runs only for the controller this sharer granted, only inside
// the part of the screen the capture shares (worked out anew for each message, as the
// windows' stacking changes), and keys only while the focused window lies in it. What it
// pressed it releases when control ends, a pause starts or it stops, and a release that
// falls outside the share still runs. One process-wide object; tests build their own on a
// recording injector.
#pragma once

#include "meeting/core/modules/VScreenShare.h"
#include "platform/input/InputInjector.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <stdint.h>

struct ScreenCtrlPorts {
    // The part of the desktop a configuration shares on a monitor, in root pixels.
    using ShareRegionOf = std::function<QRegion(int monitorIndex, const VScreenShare::SSCFG& cfg)>;

    std::function<std::unique_ptr<InputInjector>()> makeInjector;
    // The monitor of an index in the grabber's order, in root pixels.
    std::function<QRect(int monitorIndex)> monitorRect;
    // Made on the executor's thread when it starts and dropped when it stops; the system's
    // cuts the region out as the capture does, over a display connection of its own.
    // Without it nothing is shared.
    std::function<ShareRegionOf()> makeShareRegion;
    std::function<int64_t()> tickMs;
    std::function<int()> doubleClickMs;

    static ScreenCtrlPorts system();
};

class ScreenShareLocCtrl : public QThread {
    Q_OBJECT
  public:
    explicit ScreenShareLocCtrl(ScreenCtrlPorts ports);
    ~ScreenShareLocCtrl() override;

    static ScreenShareLocCtrl& instance();

    // Nothing when the thread runs already (the index stays). sharer is the local terminal
    // that shares: only its grants give control (0: none do). What was sent to the executor
    // while it was stopped is thrown away.
    void start(int monitorIndex, short sharer = 0);
    // Waits for the thread without a limit.
    void stop();

  signals:
    // The module's word on who controls (0: nobody). Once the call-back has told a change
    // since the start, the module's word is an older copy of what it told and is ignored.
    void s_SetController(short controller);
    // A grant (target) or a release (target 0) as the server's call-back receives it, in
    // the order of the messages around it: a grant by anyone but the sharer ends control.
    void s_ControlNotified(short operID, short target);
    // The call-back's word that the share is over: what it relays after this runs no
    // more, whoever grants control, until the next start.
    void s_ShareStopped();
    void s_HandCtlMsg(short operID, QByteArray msg);
    // The part of the screen the capture shares.
    void s_SetShareCfg(VScreenShare::SSCFG cfg);
    void s_pauseRemote(bool bPause);

  public slots:
    void slot_SetController(short controller);
    void slot_ControlNotified(short operID, short target);
    void slot_ShareStopped();
    void slot_HandCtlMsg(short operID, QByteArray msg);
    void slot_SetShareCfg(VScreenShare::SSCFG cfg);
    void slot_CheckLocalMouseMove();

  protected:
    void run() override;

  private:
    void DoKeyEvent(const QByteArray& msg);
    void DoMouseEvent(const QByteArray& msg);
    void changeController(short controller);
    QRegion shareRegion();
    // Releases every button and key this executor pressed and has not released.
    void releaseHeld(const char* why);
    // The shared monitor, read when the thread starts and when the configuration changes:
    // looking it up costs a display connection.
    void readMonitor();
    // Drops outside the share are logged once per controller.
    void logDropOnce(bool& logged, const char* text);

    ScreenCtrlPorts m_ports;
    std::unique_ptr<InputInjector> m_injector;
    ScreenCtrlPorts::ShareRegionOf m_shareRegionOf;
    QTimer m_mouseTimer;
    int m_monitorIndex = -1;
    short m_controller = 0;
    short m_sharer = 0;
    bool m_toldByCallback = false;
    std::set<int> m_heldButtons;
    std::set<unsigned long> m_heldKeys;
    bool m_paused = false;
    QPoint m_lastPos{-1, -1};
    int64_t m_lastMoveTime = 0;
    int64_t m_lastDownTime = 0;
    int m_doubleClickMs = 400;
    VScreenShare::SSCFG m_cfg;
    QRect m_monitor;
    bool m_pointerDropLogged = false;
    bool m_keyDropLogged = false;
};
