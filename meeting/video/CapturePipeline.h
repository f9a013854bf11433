// Turns a camera's raw sample into the device's output picture: MJPEG decoding, the
// YV12 chroma swap, conversion to I420 (with the vertical flip), deinterlacing, the 16:9
// crop, scale or pad, the scaling down to the size sent, and denoising.
#pragma once

#include "meeting/video/CAVFilters.h"
#include "meeting/video/CameraFormats.h"
#include "meeting/video/DenoiseCore.h"

#include <QByteArray>
#include <QSize>

class CAppDataSaveFile;

class CapturePipeline {
  public:
    // settings: the store for the denoise argument "HQDN3D" (null: the process's).
    explicit CapturePipeline(CAppDataSaveFile* settings = nullptr);
    ~CapturePipeline();
    CapturePipeline(const CapturePipeline&) = delete;
    CapturePipeline& operator=(const CapturePipeline&) = delete;

    struct Switches {
        bool deNoise = true;
        bool deinterlace = false;
        bool flip = false;
        int scaleType = 0;
        // The size the encoder sends: a picture larger both ways is scaled down to it
        // before denoising, which then works on the pixels that are sent only.
        QSize netSize;
    };

    // The output format of every picture (I420).
    static int outputFormat();
    // 16:9 size for a picture by the scale type (0/1 shrink one side, 2 widen one).
    static QSize targetSize(QSize size, int scaleType);

    // raw holds `rawBytes` bytes of a picture in `format` as announced by the camera;
    // on success (1) data, format and size hold the output picture. 0: no usable picture.
    int process(const FrameInfo& format, const uint8_t* raw, int rawBytes, const Switches& sw, int& outFormat,
                QByteArray& data, QSize& size);

    // For tests: whether the denoise graph is set up, and how often it was.
    bool denoiseReady() const { return m_denoise.isSetUp(); }
    int denoiseSetups() const { return m_denoiseSetups; }

  private:
    bool denoise(QByteArray& data, int format, QSize size);
    static QByteArray& reusable(QByteArray& buffer, int bytes);

    CAppDataSaveFile* m_settings;
    void* m_mjpeg = nullptr;
    CAVFilters m_denoise;
    // I420 pictures: the graph's filter parses the setting, this runs its arithmetic.
    DenoiseCore m_core;
    QByteArray m_converted;
    QByteArray m_scaled;
    int m_denoiseSetups = 0;
};
