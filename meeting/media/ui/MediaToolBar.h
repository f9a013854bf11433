// The control strip under the media picture. The presenter gets the progress with elapsed
// and total time, stop and play/pause, mute and volume, display size, definition, full
// screen and the play-list toggle; everybody else the playing file's name, the display
// size, the (disabled) definition and full screen. Playback requests leave as signals for
// the player; the bar itself only seeks, sets the definition and reads the media state.
#pragma once

#include "meeting/media/ui/MediaPicFrame.h"
#include "meeting/media/ui/MediaUiServices.h"

#include <ice/Control/Media.h>

#include <QFrame>
#include <QSize>

class CToolTip;
class QAction;
class QActionGroup;
class QClickSlider;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

class MediaToolBar : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kPresenterHeight = 90;
    static constexpr int kViewerHeight = 40;

    MediaToolBar(QWidget* parent, MediaUiServices services);
    ~MediaToolBar() override;

    void setMediaState(Conference::MEDIA_STATE state);
    void setPresenterMode(bool isPresenter);
    void setDuration(int seconds);
    void setPosition(int seconds);
    void setVideoSize(const QSize& size);
    void followPictureSize(const QSize& size);
    void setFullScreen(bool full);

    static QString formatTime(int seconds);
    static int levelOfSize(const QSize& size);

    int currentLevel() const { return m_level; }
    QClickSlider* progressBar() const { return m_progress; }
    QClickSlider* volumeBar() const { return m_volume; }
    QMenu* definitionMenu() const { return m_defMenu; }
    QMenu* sizeMenu() const { return m_sizeMenu; }
    CToolTip* tip() const { return m_tip; }

  signals:
    void s_startPlayMedia();
    void s_stopPlayMedia();
    void s_pauseMedia(bool bPause);
    void s_showPlayList(bool bShow);
    void s_setShowMode(MediaPicFrame::SHOW_MODE mode);

  public slots:
    void changeFullScreenState();
    void ss_mediaStopPlay();
    void ss_mediaStartPlay();
    void ss_VolumeBtnClicked();
    void ss_mediaSizeBtnClicked();
    void ss_MediaDefBtnClicked();
    void ss_FullScreenBtnClicked();
    void ss_ExitFullScreenBtnClicked();
    void ss_ListBtnClicked();
    void ss_volumeVarChanged(int var);
    void ss_sliderMoved(int pos);
    void ss_valueChanged(int value);
    void ss_valueMoved(int value);
    void slot_onSetDisplayScale(QAction* action);
    void slot_onSetVideoDefinition(QAction* action);

  private:
    void resetTimes();
    void setVolume(int volume);
    QAction* findDefinitionAction(int level) const;
    Conference::MEDIA_STATE mediaState() const;
    QString levelName(int level) const;
    void applyLevel(QAction* action, int level);
    QToolButton* toolButton(const QString& name, const QString& tip, const QString& icon, QSize size,
                            QSize iconSize, bool autoRaise);

    MediaUiServices m_services;
    bool m_muted = false;
    bool m_listShown = false;
    int m_level = 4;
    QSize m_pictureSize;
    CToolTip* m_tip = nullptr;
    QMenu* m_sizeMenu = nullptr;
    QActionGroup* m_sizeGroup = nullptr;
    QMenu* m_defMenu = nullptr;
    QActionGroup* m_defGroup = nullptr;
    QWidget* m_progressArea = nullptr;
    QClickSlider* m_progress = nullptr;
    QLabel* m_playTime = nullptr;
    QLabel* m_totalTime = nullptr;
    QLabel* m_playing = nullptr;
    QToolButton* m_stopBtn = nullptr;
    QToolButton* m_playBtn = nullptr;
    QToolButton* m_volumeBtn = nullptr;
    QClickSlider* m_volume = nullptr;
    QToolButton* m_sizeBtn = nullptr;
    QToolButton* m_defBtn = nullptr;
    QToolButton* m_fullBtn = nullptr;
    QToolButton* m_exitFullBtn = nullptr;
    QToolButton* m_listBtn = nullptr;
};
