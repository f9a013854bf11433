// The dialog that offers a display mode within what a share sends (above 800x600, below
// 1920x1440) when the screen is larger, switches to the chosen one, and gives the earlier
// mode back when it is destroyed (the panel destroys it when the share stops). The
// earlier mode is recorded in a file of the program folder (owner-only) before a switch
// and cleared by the restore, so a run after a crash gives it back too.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QComboBox;
class QDialogButtonBox;

// The display's modes and switching them (XRandR on the run's display; tests give a fake).
class DisplayModeSwitch {
  public:
    struct Mode {
        QSize size;
        int depth = 32;
    };
    virtual ~DisplayModeSwitch() = default;
    // In the display's order, repeated sizes included.
    virtual std::vector<Mode> modes() = 0;
    virtual QSize currentSize() = 0;
    virtual bool setSize(const QSize& size) = 0;

    static std::unique_ptr<DisplayModeSwitch> xrandr();
};

class ResolutionSetting : public QNoNCDialog {
    Q_OBJECT
  public:
    static ResolutionSetting* instance(QWidget* parent);
    static ResolutionSetting* current();
    static void destroyInstance();
    // The switch every new dialog and the crash restore use; null: XRandR.
    static void setModeSwitchFactory(std::function<std::unique_ptr<DisplayModeSwitch>()> factory);
    // The record of the mode before a switch.
    static QString recordPath();
    // Gives back a mode a crashed run left recorded; true when one was restored.
    static bool restoreAfterCrash();
    // The sizes to offer: 32 bits, inside the range, a size repeated next to itself once.
    static std::vector<QSize> offeredSizes(const std::vector<DisplayModeSwitch::Mode>& modes);

    ~ResolutionSetting() override;
    void setCurrentSize(const QSize& size);
    void setDisplayResolution(int width, int height);
    void fillResolutions();
    QComboBox* comboBox() const { return m_combo; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }
    QSize originalSize() const { return m_originalSize; }
    QSize appliedSize() const { return m_appliedSize; }

  public slots:
    void slot_rejectApply();
    void slot_proveApply();

  private:
    explicit ResolutionSetting(QWidget* parent);

    std::unique_ptr<DisplayModeSwitch> m_modes;
    QComboBox* m_combo = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QSize m_originalSize;
    QSize m_appliedSize;
};
