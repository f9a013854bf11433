// A tool button whose icon plays an animation (a QMovie, such as an animated GIF): each
// frame the movie produces becomes the icon; after stop() the last frame stays until the
// owner sets another icon.
#pragma once

#include <QMovie>
#include <QToolButton>

class cMoveToolBtn : public QToolButton {
    Q_OBJECT
  public:
    explicit cMoveToolBtn(QWidget* parent = nullptr);

    void setFileName(const QString& path);
    void start();
    void stop();
    bool isRunning() const { return movie.state() == QMovie::Running; }

  private slots:
    void slot_frameChanged(int frameNumber);

  private:
    QMovie movie;
};
