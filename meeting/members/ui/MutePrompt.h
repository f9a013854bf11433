// Tells the user that the system has muted an audio device and offers to turn the mute
// off. One dialog for the run: later requests show it again.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class QPushButton;

class MutePrompt : public QNoNCDialog {
    Q_OBJECT
  public:
    MutePrompt(const QString& deviceName, QWidget* parent);
    ~MutePrompt() override;

    // The dialog, made on the first call with that call's device and parent.
    static MutePrompt* instance(const QString& deviceName, QWidget* parent);

    QString deviceName() const { return m_device; }
    QPushButton* turnOffButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

  private slots:
    void DisMute();

  private:
    QString m_device;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
