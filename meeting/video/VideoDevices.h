// The cameras of the machine: the V4L2 capture nodes, and the synthetic cameras the test
// settings ask for ("TestCfg.ini", key "syntheticCamera" = how many, each with its own
// pattern). A camera is named by its name or its device path.
#pragma once

#include "meeting/video/CameraFormats.h"

#include <QList>
#include <QPair>
#include <QString>

class CAppDataSaveFile;
class KVideoInputDevice;
namespace platform {
class V4l2Io;
}

constexpr int kMaxSyntheticCameras = 16;

struct VideoDeviceContext {
    CAppDataSaveFile* settings = nullptr; // null: the process's store
    platform::V4l2Io* io = nullptr;       // null: the system calls
};

// Appends (name, path) of every camera; false when there is none.
bool listVideoDevices(QList<QPair<QString, QString>>& out,
                      const VideoDeviceContext& ctx = VideoDeviceContext());
// Opens the camera named `id`; null when there is none or it offers no usable format.
KVideoInputDevice* createVideoInputDevice(const QString& id,
                                          const VideoDeviceContext& ctx = VideoDeviceContext());
// The camera's capture formats; false when it cannot be opened or has none.
bool queryDeviceCapabilities(const QString& id, Capabilities& caps,
                             const VideoDeviceContext& ctx = VideoDeviceContext());
