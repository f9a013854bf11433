// The sharing side's pacing: asks the capture thread for one frame at a time, only when
// the media transport can take it, sends each encoded frame, decides when a frame must be
// an I-frame, answers the I-frame requests of terminals on the local network, reports the
// frame and data rates, clears the desktop picture while sharing and starts the
// remote-control executor. Lives on the GUI thread.
#pragma once

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/CatchThread.h"
#include "meeting/screenshare/FrameLogTally.h"
#include "meeting/screenshare/ScreenTransport.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QTimer>

#include <functional>
#include <stdint.h>

class ScreenShareLocCtrl;

class ScreenShareLocCatch : public QObject {
    Q_OBJECT
  public:
    enum State { Stopped = 0, Running = 1, Paused = 2 };

    // ownTermId gives the member module's own terminal id. With captureThread false the
    // capture thread never runs (tests answer its requests themselves) and the desktop
    // keeps its picture; otherwise the picture goes for the share (SysStateRestorer).
    ScreenShareLocCatch(ScreenTransport transport, std::function<short()> ownTermId,
                        ScreenShareLocCtrl* executor, bool captureThread = true);
    ~ScreenShareLocCatch() override;

    void setCatchCfg(const VScreenShare::SSCFG& cfg);
    const VScreenShare::SSCFG& catchCfg() const { return m_catchCfg; }
    void start();
    void stop();
    void SetPause(bool pause);
    void getSrcPic();

    int state() const { return m_state; }
    uint32_t curSN() const { return m_curSN; }
    CatchThread& catchThread() { return m_catchThread; }
    const QTimer& catchTimer() const { return m_catchTimer; }
    // The serial number after sn; 0 is never used.
    static uint32_t nextSN(uint32_t sn) { return sn == 0xFFFFFFFFu ? 1 : sn + 1; }

  signals:
    void s_LocCatchFailed();
    void s_frameRate(float frameRate, float dataRate);
    void s_GetSrcPic(const QByteArray& imgDat, const QSize& imgSZ);
    void s_LocFrameData(const QByteArray& frameData);
    void s_TmpSetRemoteCtrlState(bool bTmpStop);

  public slots:
    void slot_OnTimerCatchOneFrame();
    void slot_OnCatchRsp(EncodedScreenFrame frame);
    void slot_ReCodecRsp(EncodedScreenFrame frame);

  private:
    void updateRates(int64_t now);
    void clearDesktopPicture();
    void restoreDesktopPicture();

    ScreenTransport m_transport;
    std::function<short()> m_ownTermId;
    ScreenShareLocCtrl* m_executor;
    bool m_useCaptureThread;
    VScreenShare::SSCFG m_catchCfg;
    CatchThread m_catchThread;
    int m_state = Stopped;
    uint32_t m_curSN = 1;
    bool m_iFramePending = false;
    QTimer m_catchTimer;
    int64_t m_lastAskTime = 0;
    int64_t m_lastIFrameTime = 0;
    int64_t m_lastSendTime = 0;
    uint32_t m_lastIFrameSN = 0;
    QList<QPair<int64_t, int>> m_sendStats;
    FrameLogTally m_tally{"sent"};
};
