// Ports of the sharer's executor that record the input it replays, on one monitor that
// the share covers whole.
#pragma once

#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "platform/input/RecordingInjector.h"

#include <QRect>
#include <QRegion>

#include <functional>
#include <memory>

inline ScreenCtrlPorts recordingCtrlPorts(std::shared_ptr<RecordingInjector::Shared> input, QRect monitor,
                                          std::function<int64_t()> tickMs)
{
    ScreenCtrlPorts ports;
    ports.makeInjector = [input] { return std::make_unique<RecordingInjector>(input); };
    ports.monitorRect = [monitor](int) { return monitor; };
    ports.makeShareRegion = [monitor] {
        return [monitor](int, const VScreenShare::SSCFG&) { return QRegion(monitor); };
    };
    ports.tickMs = std::move(tickMs);
    ports.doubleClickMs = [] { return 400; };
    return ports;
}
