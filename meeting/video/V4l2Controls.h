// The user controls of a V4L2 node (brightness, exposure, white balance...) as the camera
// settings window shows them, read and set through the injectable layer of
// platform/V4l2Io.h on the thread that owns the node.
#pragma once

#include "meeting/core/modules/CameraSettings.h"

namespace platform {
class V4l2Io;
}

// What a driver's answers may make the reading ask: the indexes of one menu, the private
// ids asked one by one, the controls listed one after the other (one driver has some tens).
constexpr int kMaxCameraMenuIndexes = 256;
constexpr int kMaxCameraPrivateControls = 256;
constexpr int kMaxCameraControls = 1024;

// Every control of an open node the window can show, in the driver's order, each control
// class's title first: disabled controls and those of types the window has no widget for
// (64-bit, strings, bit masks, compound values) are left out, as is a title with nothing
// under it. Drivers that cannot list their controls one after the other are asked for the
// standard and the private ones by number. A menu's range beyond kMaxCameraMenuIndexes
// indexes is cut, the private ids end at kMaxCameraPrivateControls and the list at
// kMaxCameraControls or at an answer whose id is not above the one before (each logged).
CameraControls readV4l2Controls(platform::V4l2Io& io, int fd);
// Sets one control; false (logged) when the driver refuses the value.
bool setV4l2Control(platform::V4l2Io& io, int fd, quint32 id, qint32 value);
