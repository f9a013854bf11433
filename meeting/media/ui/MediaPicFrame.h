// The picture area of the media player: the current picture of the shared media,
// letterboxed on black, at its own size or scaled; while nothing is shown, a default panel
// whose "Open file" button lets the presenter pick a file. It fetches no pictures itself:
// the player hands each one over.
#pragma once

#include "meeting/core/modules/VideoStreamStatic.h"
#include "meeting/media/ui/MediaUiServices.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QRect>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

class MediaPicFrame : public QWidget {
    Q_OBJECT
  public:
    enum SHOW_MODE { SHOW_ACTUAL_SIZE = 0, SHOW_SCALING = 1 };

    MediaPicFrame(QWidget* parent, MediaUiServices services);

    void setShowMode(SHOW_MODE mode);
    SHOW_MODE showMode() const { return m_mode; }
    // Takes a picture of ARGB32 pixels; empty pixels of size 0 x 0 bring the default panel back.
    void setFrame(const QByteArray& pixels, const QSize& size);
    void setIdle(bool idle);
    bool isIdle() const;
    void setLoadingVisible(bool visible);
    void showPaused();

    QRect drawRect() const { return m_drawRect; }
    QLabel* loadingLabel() const { return m_loading; }
    // Where the picture of `picture` goes in a frame of `frame` in `mode`.
    static QRect placePicture(SHOW_MODE mode, const QSize& picture, const QSize& frame);

  signals:
    void s_playMediaFile(QString path);

  public slots:
    void slot_speedStatic(VideoStreamStatic info);
    void slot_doSelectFile();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateDrawRect();

    MediaUiServices m_services;
    SHOW_MODE m_mode = SHOW_SCALING;
    QByteArray m_bytes;
    QImage m_picture;
    QRect m_drawRect{0, 0, 0, 0};
    QFrame* m_defaultFrame = nullptr;
    QFrame* m_showFrame = nullptr;
    QPushButton* m_openButton = nullptr;
    QLabel* m_loading = nullptr;
};

Q_DECLARE_METATYPE(MediaPicFrame::SHOW_MODE)
