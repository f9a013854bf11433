// A camera's own settings (brightness, exposure, white balance...) as its driver offers
// them, and the window that shows them. The video windows register the window; the camera
// engine opens it with a camera's controls and a target that applies each change on the
// camera's own thread, while the camera keeps capturing.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

struct CameraControl {
    enum class Type { Integer, Boolean, Menu, IntegerMenu, Button, Group };
    quint32 id = 0;
    Type type = Type::Integer;
    QString name;
    qint32 minimum = 0;
    qint32 maximum = 0;
    qint32 step = 1;
    qint32 defaultValue = 0;
    qint32 value = 0;
    // A menu's entries: the control's value for the entry and its text.
    QList<QPair<qint32, QString>> menu;
    bool readOnly = false; // shown, never changed
    bool inactive = false; // not in effect now (an automatic mode rules it): shown disabled
    // Whether the window lets the user change it.
    bool changeable() const { return type != Type::Group && !readOnly && !inactive; }
};
using CameraControls = QList<CameraControl>;

class CameraControlTarget {
  public:
    virtual ~CameraControlTarget() = default;
    // Sets control `id` to `value` on the camera's thread (a button control is pressed),
    // then calls `readBack` on the GUI thread with every control as the camera reports
    // them afterwards. Returns at once; once the camera is closed, nothing happens.
    virtual void setControl(quint32 id, qint32 value,
                            std::function<void(const CameraControls&)> readBack) = 0;
};

class CameraSettingsWindow : public ProcessInstance<CameraSettingsWindow> {
  public:
    virtual ~CameraSettingsWindow() = default;
    // Shows the settings of camera `cameraName`, modal to the window of native handle
    // `parentWindow` (0: none), and returns at once. GUI thread only.
    virtual void showCameraSettings(quintptr parentWindow, const QString& cameraName,
                                    const CameraControls& controls,
                                    std::shared_ptr<CameraControlTarget> target) = 0;
};
