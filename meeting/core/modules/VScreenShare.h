// The screen-share module's interface (module 14 "SCREEN_SHARE"): what the sharer panel
// and the other features reach through the registry. It starts with the capture
// configuration that the panel fills and the capture thread takes.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QRect>
#include <QSet>

#include <stdint.h>

class VScreenShare {
  public:
    // X11 window ids of shared top-level windows.
    using WindowHandle = unsigned long;

    struct SSCFG {
        int monitorIndex = -1; // -1: the primary monitor
        int imageMode = 0;     // 1: H.264 frames
        QList<QRect> areaRects;
        QSet<WindowHandle> shareWindows;
        QMap<int64_t, WindowHandle> shareProcesses; // process id -> one of its windows

        // Whole-screen sharing again; the image mode stays.
        void reset()
        {
            monitorIndex = -1;
            areaRects.clear();
            shareWindows.clear();
            shareProcesses.clear();
        }
    };

    virtual ~VScreenShare() = default;
};

Q_DECLARE_METATYPE(VScreenShare::SSCFG)
