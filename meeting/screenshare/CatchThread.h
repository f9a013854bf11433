// The sharer's capture thread: owns the screen grabber and its screen encoder and hands
// out one encoded frame per request, with the frame's facts. Callers emit the request
// signals; every slot runs on this thread. Grabber and encoder live from a configuration
// to the stop, which gives their buffers back.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QThread>

#include <memory>
#include <vector>

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/codec/AnalyzeSteps.h"
#include "meeting/screenshare/codec/ScreenPrimitives.h"

class CBuffer;
class CScreenInfo;
class VEncode_imp;

// One frame request.
struct SCDoCatch {
    bool catchNew = true; // false: encode the last picture again
    uint32_t sn = 0;
    bool iFrame = false;
};
Q_DECLARE_METATYPE(SCDoCatch)

// One encoded frame as the capture thread hands it over: its serial number, whether it is
// a key frame and the bytes of records behind its header (0: no change), beside its bytes,
// so that the receiver never reads them back out of the frame.
struct EncodedScreenFrame {
    uint32_t sn = 0;
    bool iFrame = false;
    uint32_t payloadBytes = 0;
    QByteArray bytes;
};
Q_DECLARE_METATYPE(EncodedScreenFrame)

struct SCImgQualityCfg {
    uint8_t bitsPerPixel = 16;
};
Q_DECLARE_METATYPE(SCImgQualityCfg)

class CatchThread : public QThread {
    Q_OBJECT
  public:
    CatchThread();
    ~CatchThread() override;

    void start();
    // Ends the thread and waits for it; the thread's grabber, encoder and buffers are gone
    // and their memory given back to the system.
    void stop();

    // Held within the captured monitor; desktop position of the pointer minus its origin.
    static ScreenPoint clampCursor(const ScreenPoint& desktop, const ScreenRect& monitor);

  signals:
    void s_CatchFailed();
    void s_CatchRsp(EncodedScreenFrame frame);
    void s_ReCodecRsp(EncodedScreenFrame frame);
    void s_GetSrcImgRsp(QByteArray imgDat, QSize imgSz);

    void s_StopCatch();
    void s_CatchCfg(short sharer, VScreenShare::SSCFG cfg);
    void s_Docatch(SCDoCatch job);
    void s_ReCodec();
    void s_GetSrcImg();

  private slots:
    void slot_StopCatch();
    void slot_CatchCfg(short sharer, VScreenShare::SSCFG cfg);
    void slot_Docatch(SCDoCatch job);
    void slot_ReCodec();
    void slot_GetSrcImg();

  private:
    // The encoded bytes of out with the facts of the encoder's last frame.
    EncodedScreenFrame frameOut(const CBuffer& out) const;
    void releaseShare();

    std::vector<AnalyzeStepDef*> m_pipeline;
    short m_sharer = 0;
    std::unique_ptr<VEncode_imp> m_encoder;
    std::unique_ptr<CScreenInfo> m_grabber;
    QImage m_background;
    // A monitor larger than a share sends, scaled down.
    std::vector<uint8_t> m_scaled;
};
