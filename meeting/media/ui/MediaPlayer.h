// The picture frame, the tool bar and the play list as one widget of the media panel: it
// turns the bar's and the list's requests into media-module calls, pulls each announced
// picture from the module into the frame, keeps the bar in step with the media state and
// the own role, pauses and resumes on the presenter's single click on the picture and
// toggles full screen on anybody's double click.
#pragma once

#include "meeting/media/ui/MediaPicFrame.h"
#include "meeting/media/ui/MediaUiServices.h"

#include <ice/Control/Media.h>

#include <QSize>
#include <QTimer>
#include <QWidget>

class MediaMgr;
class MediaPlayList;
class MediaToolBar;

class MediaPlayer : public QWidget {
    Q_OBJECT
  public:
    // How long a file chosen during a playback waits for the module to become idle.
    static constexpr int kIdleWaitMs = 5000;

    MediaPlayer(QWidget* parent, MediaUiServices services);

    void showFor(bool visible);
    void playFile(const QString& path);
    QString nextItem() const;
    QString currentPath() const { return m_currentPath; }
    void refreshControls();
    void onMediaStateChanged();
    void setFullScreen(bool full);

    MediaPicFrame* picFrame() const { return m_picFrame; }
    MediaToolBar* toolBar() const { return m_toolBar; }
    MediaPlayList* playList() const { return m_playList; }
    bool isWaitingForIdle() const { return m_playTimer.isActive(); }

  public slots:
    void slot_memberMediaData(short id);
    void slot_setShowMode(MediaPicFrame::SHOW_MODE mode);
    void slot_playMedia(QString name);
    void slot_mediaOpened(long total, QSize picSize);
    void slot_startPlayMedia();
    void slot_stopPlayMedia();
    void slot_pauseMedia(bool bPause);
    void slot_showPlayList(bool show);
    void slot_playItemMedia();
    void slot_MouseClickPauseMedia();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    MediaMgr* media() const;
    Conference::MEDIA_STATE state() const;
    bool isPresenter() const;

    MediaUiServices m_services;
    QString m_currentPath;
    QTimer m_playTimer;
    QTimer m_clickTimer;
    qint64 m_waitStartedMs = 0;
    bool m_listShown = false;
    // The first picture of a playback is logged.
    bool m_pictureShown = false;
    QWidget* m_leftPage = nullptr;
    MediaPicFrame* m_picFrame = nullptr;
    MediaToolBar* m_toolBar = nullptr;
    MediaPlayList* m_playList = nullptr;
};
