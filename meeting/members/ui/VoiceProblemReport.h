// Once a second during a meeting: asks the voice engine about howling, strong noise and
// a loudspeaker; tells a speaking participant (closing the microphone on howling) and
// reports howling and noise to the server. Also shows the too-many-microphones box.
#pragma once

#include "meeting/widgets/ZTMsgBox.h"
#include <QObject>

#include <QPointer>
#include <QTimer>

#include "meeting/members/ui/comboxModWidget.h"
#include <QAbstractButton>

class VoiceProblemReport : public QObject {
    Q_OBJECT
  public:
    explicit VoiceProblemReport(QObject* parent = nullptr);

    void start(comboxModWidget* selector);
    void stop();
    void showMicCrowdDlg();

    bool isRunning() const { return m_started; }
    // The engine hears nothing while the microphone is not captured: checks rest then.
    bool isChecking() const { return m_timer.isActive(); }
    ZTMsgBox* howlingBox() const { return m_howlingBox; }
    ZTMsgBox* noiseBox() const { return m_noiseBox; }
    ZTMsgBox* micCrowdBox() const { return m_micCrowdBox; }
    bool isNoiseBoxSuppressed() const { return m_noiseSuppressed; }
    // Loudspeaker hints shown in this process.
    static int loudspeakerHints();

  protected slots:
    void slot_DlgClosed(QWidget* box);
    void slot_Timeout2Check();

  private:
    void followMicrophone();
    void showHowlingBox();
    void showNoiseBox();
    void showLoudspeakerHint();
    ZTMsgBox* makeBox(const QString& text);

    QPointer<comboxModWidget> m_selector;
    QTimer m_timer;
    QPointer<ZTMsgBox> m_howlingBox;
    QPointer<ZTMsgBox> m_noiseBox;
    QPointer<ZTMsgBox> m_micCrowdBox;
    bool m_noiseSuppressed = false;
    bool m_started = false;
};
