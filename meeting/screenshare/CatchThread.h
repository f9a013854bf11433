// The sharer's capture thread: owns the screen grabber, drives the process-wide screen
// encoder and hands out one encoded frame per request. Callers emit the request signals;
// every slot runs on this thread.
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

class CScreenInfo;

// One frame request.
struct SCDoCatch {
    bool catchNew = true; // false: encode the last picture again
    uint32_t sn = 0;
    bool iFrame = false;
};
Q_DECLARE_METATYPE(SCDoCatch)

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
    // Ends the thread and waits for it.
    void stop();

    // Held within the captured monitor; desktop position of the pointer minus its origin.
    static ScreenPoint clampCursor(const ScreenPoint& desktop, const ScreenRect& monitor);

  signals:
    void s_CatchFailed();
    void s_CatchRsp(QByteArray rslt);
    void s_ReCodecRsp(QByteArray rslt);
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
    std::vector<AnalyzeStepDef*> m_pipeline;
    short m_sharer = 0;
    std::unique_ptr<CScreenInfo> m_grabber;
    QImage m_background;
    // A monitor larger than a share sends, scaled down.
    std::vector<uint8_t> m_scaled;
};
