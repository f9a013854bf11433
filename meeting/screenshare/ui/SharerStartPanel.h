// The presenter's view of the screen-sharing page until the full sharer panel comes: the
// share's state and the buttons that start and stop sharing the screen the window lies on.
// The buttons follow the module's start and stop notices, never the clicks.
#pragma once

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/ui/ScreenViewServices.h"

#include <QWidget>

class QLabel;
class QToolButton;

class SharerStartPanel : public QWidget {
    Q_OBJECT
  public:
    explicit SharerStartPanel(QWidget* parent = nullptr,
                              ScreenViewServices services = ScreenViewServices::runDefaults());

    void setFullScreen(bool on) { m_fullScreen = on; }
    QLabel* stateLabel() const { return m_state; }
    QToolButton* startButton() const { return m_start; }
    QToolButton* stopButton() const { return m_stop; }

  public slots:
    void slot_startShare();
    void slot_stopShare();
    void slot_notifyStartScreenShare(Conference::ScreenShareInfo info);
    void slot_notifyStopScreenShare(short sharer);
    void slot_callFailed(VScreenShare::SC_CMD_DEF cmd, QString errInfo);

  private:
    void updateShareState();

    ScreenViewServices m_services;
    QLabel* m_state = nullptr;
    QToolButton* m_start = nullptr;
    QToolButton* m_stop = nullptr;
    bool m_fullScreen = false;
};
