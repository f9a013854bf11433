// The receiving side of the screen stream: the transport's screen call-back. It hands
// received frames to the module, holds frames that arrive before receiving starts (at
// most 100 and 32 MiB; those shorter than a frame header are dropped) and relays the
// transport's pause and resume requests. Call-backs run on the transport's threads.
// Frames handed on are counted until the thread this object lives on (the module's) took
// them: while it lags more than a few frames behind, frames are dropped until the next
// I-frame, which is asked for.
#pragma once

#include "meeting/core/base/FrameBacklog.h"
#include "meeting/core/transport/FlkFacade.h"
#include "meeting/screenshare/ScreenTransport.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>

#include <mutex>

class ScreenShareMsCallBack : public QObject, public MSScreenCallback {
    Q_OBJECT
  public:
    static constexpr int kMaxHeldFrames = 100;
    static constexpr qsizetype kMaxHeldBytes = 32 * 1024 * 1024;
    using Held = QList<QPair<QByteArray, short>>;

    explicit ScreenShareMsCallBack(ScreenTransport transport);
    ~ScreenShareMsCallBack() override;

    void Start(short sharer);
    void Stop();
    int heldCount();
    const FrameBacklog& backlog() const { return m_backlog; }

    void OnRecvScreenData(short sharerId, const unsigned char* data, int len) override;
    void OnPauseSend() override;
    void OnResumeSend() override;
    int GetLastRecvSN(short sharerId) override;

    // The held frames of sharer from its first I-frame on, in order; sets firstSN to that
    // frame's serial number. Empty when the sharer has no held I-frame.
    static QList<QByteArray> replayFrom(const Held& held, short sharer, uint32_t& firstSN);

  signals:
    void s_RecivedFrameData(const QByteArray& frameData);
    void s_PauseTransFor(bool bPause);

  private:
    ScreenTransport m_transport;
    std::mutex m_lock;
    Held m_pending;
    qsizetype m_pendingBytes = 0;
    short m_sharer = 0;
    bool m_started = false;
    FrameBacklog m_backlog;
};
