// The status bar's background-music button: opens the music dialog, animates while music
// plays and reports in the message line who started or stopped it.
#pragma once

#include "meeting/core/modules/CModelBase.h"
#include "meeting/widgets/cMoveToolBtn.h"

#include <QWidget>

#include <functional>
#include <string>

class AudioMgr;
class QToolButton;

class bgMusicPage : public QWidget {
    Q_OBJECT
  public:
    // What the button reaches outside itself; by default the run's modules and window.
    struct Sources {
        AudioMgr* audio = nullptr;
        std::function<QString(short)> nickname;
        std::function<void(const QString&)> showSysMsg;
    };
    static Sources runSources();

    explicit bgMusicPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {},
                         Sources sources = runSources());

    QToolButton* button() const { return m_button; }
    bool isAnimating() const;

  public slots:
    void slot_setBGMusic();
    void slot_getPlayMusic(std::string strName);
    void slot_stopPlayMusic();
    void slot_startPlayMusic();
    void slot_PlayBackgroundMusic(short operatorID, bool sPlay);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void connectSignals();
    void showStaticIcon();
    void showAnimatedIcon();

    Sources m_sources;
    cMoveToolBtn* m_button = nullptr;
};
