// A camera's own settings, made from its driver's controls: a slider and a number for an
// integer, a check box for a switch, a list for a menu, a button for an action, grouped
// under the driver's class titles. Each change goes to the running camera at once; the
// window then shows what the camera reports (a value it rounded, a control an automatic
// mode now rules). "Default" puts back every control's default.
#pragma once

#include "meeting/core/modules/CameraSettings.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QList>
#include <QMap>
#include <QPair>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

class KCameraSettingsDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    KCameraSettingsDlg(QWidget* parent, const QString& cameraName, const CameraControls& controls,
                       std::shared_ptr<CameraControlTarget> target);

    // The widget that changes control `id` (a QSlider, QCheckBox, QComboBox or
    // QPushButton); null for none.
    QWidget* editorOf(quint32 id) const;
    // The number beside an integer control's slider; null for other controls.
    QWidget* numberOf(quint32 id) const;
    QPushButton* defaultButton() const { return m_defaultBtn; }
    QPushButton* closeButton() const { return m_closeBtn; }
    // Shows the controls as the camera reports them, but for changes not yet applied.
    void showControls(const CameraControls& controls);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    struct Row {
        CameraControl control;
        QWidget* editor = nullptr;
        QWidget* number = nullptr; // an integer's spin box
        QLabel* label = nullptr;
    };

    void addRow(QGridLayout* grid, const CameraControl& control);
    void showValue(Row& row);
    void change(quint32 id, qint32 value);
    void restoreDefaults();
    // Sends the oldest waiting change; one is on its way at a time, so a dragged slider
    // sends only the value it has when the camera is ready for it.
    void sendNext();

    std::shared_ptr<CameraControlTarget> m_target;
    QMap<quint32, Row> m_rows;
    QList<quint32> m_order; // the driver's order of the controls
    QList<QPair<quint32, qint32>> m_waiting;
    bool m_sending = false;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_defaultBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
};

// The camera engine's way to the window (registered by registerVideoUi): a window modal to
// the one the native handle names, that goes when it is closed.
class KCameraSettingsOpener : public CameraSettingsWindow {
  public:
    void showCameraSettings(quintptr parentWindow, const QString& cameraName, const CameraControls& controls,
                            std::shared_ptr<CameraControlTarget> target) override;
};
