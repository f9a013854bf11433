// The user controls of a V4L2 node (brightness, exposure, white balance...) as the camera
// settings window shows them, read and set through the injectable layer of
// platform/V4l2Io.h on the thread that owns the node.
#pragma once

#include "meeting/core/modules/CameraSettings.h"

namespace platform {
class V4l2Io;
}

// Every control of an open node the window can show, in the driver's order, each control
// class's title first: disabled controls and those of types the window has no widget for
// (64-bit, strings, bit masks, compound values) are left out, as is a title with nothing
// under it. Drivers that cannot list their controls one after the other are asked for the
// standard and the private ones by number.
CameraControls readV4l2Controls(platform::V4l2Io& io, int fd);
// Sets one control; false (logged) when the driver refuses the value.
bool setV4l2Control(platform::V4l2Io& io, int fd, quint32 id, qint32 value);
