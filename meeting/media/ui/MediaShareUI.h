// The whole content of the main window's media page: who shares media, the player, and for
// members other than the presenter, while nothing is shared, a panel saying that only the
// presenter can start media. It writes every start, pause and stop into the system messages
// and, after a file ended or failed, lets the presenter's client go on with the play list's
// next file (asking first after a failure).
#pragma once

#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/ui/MediaUiServices.h"

#include <QWidget>

class MediaPlayer;
class PlaceLogger;
class QFrame;
class QLabel;
class QToolButton;

class MediaShareUI : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kFailureCountdownSeconds = 5;

    explicit MediaShareUI(QWidget* parent, MediaUiServices services = MediaUiServices::program());

    void setFullScreen(bool full);

    MediaPlayer* player() const { return m_player; }
    QLabel* stateLabel() const { return m_state; }
    QFrame* waitingPanel() const { return m_defaultFrame; }
    QWidget* titleBar() const { return m_title; }

  public slots:
    void slot_actorTypeChanged(short termId, char oldActor, char newActor);
    void slot_notifyStartMedia(short termID);
    void slot_notifyStopMedia(short operatorID, MediaMgr::STOP_REASON reason, QString desc);
    void slot_notifyPauseMedia(short termID, bool bPause);

  private:
    void refreshState();
    void eventLine(short termId, const QString& word);
    bool isPresenter() const;

    MediaUiServices m_services;
    QWidget* m_title = nullptr;
    QLabel* m_state = nullptr;
    QToolButton* m_fullScreenBtn = nullptr;
    MediaPlayer* m_player = nullptr;
    QFrame* m_defaultFrame = nullptr;
    PlaceLogger* m_places = nullptr;
};
