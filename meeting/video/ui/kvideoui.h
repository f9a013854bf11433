// One video tile: paints the last picture of one member camera, with the member's name,
// the paused and HD labels, a hover bar and a context menu. A tile takes pictures only
// while it is registered with the controller: visible, bound, not paused and the
// member's camera sending (the settings preview shows the own camera whatever its state).
#pragma once

#include "meeting/core/modules/VideoMgr.h"

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAction;
class QLabel;
class QToolButton;
class KVideoUiController;
class videoUiBar;

// A tile's picture, kept while a wall exchanges two tiles.
struct FrameSnapshot {
    QByteArray data;
    QSize size;
    bool hdShown = false;
};

// The payload of a tile dragged onto another; it forgets the source when that goes.
class MyDragMimeData : public QMimeData {
    Q_OBJECT
  public:
    explicit MyDragMimeData(QWidget* source);
    QWidget* source() const { return m_source; }

  private slots:
    void slot_destroyed();

  private:
    QWidget* m_source;
};

class KVideoUI : public QWidget {
    Q_OBJECT
  public:
    enum State { Showing = 0, Waiting = 1, Paused = 2 };
    static constexpr int kNoDataMs = 10000;
    static constexpr const char* kDragFormat = "ZTVideo/WallWidget";

    KVideoUI(int kind, QWidget* parent);
    ~KVideoUI() override;

    void setKind(int kind);
    int kind() const { return m_kind; }
    short termId() const { return m_termId; }
    qint8 camId() const { return m_camId; }
    QString displayName() const { return m_displayName; }
    bool hasFrame() const { return !m_frameData.isEmpty(); }
    bool isReceiving() const { return m_receiving; }
    const QImage& image() const { return m_image; }
    QString videoId() const;
    void setVideoId(const QString& id);
    void setTermCam(short termId, qint8 camId);
    // One decoded picture: 32-bit pixels row after row; level 0 normal, 1 HD, above UD.
    void showFrame(const QByteArray& data, const QSize& size, int level);
    void setPaused(bool paused);
    bool isPaused() const { return m_state == Paused; }
    bool isWaiting() const { return m_state == Waiting; }
    void saveFrame(FrameSnapshot& out) const;
    void restoreFrame(const FrameSnapshot& in);
    // Two tiles of a wall trade their videos and pictures, so neither goes blank while
    // it waits for its next frame.
    static void exchange(KVideoUI* a, KVideoUI* b);

    // The text of the name label, the labels and buttons of the form.
    QLabel* nameLabel() const { return m_name; }
    QLabel* pauseLabel() const { return m_pause; }
    QLabel* hdLabel() const { return m_hd; }
    QLabel* speedLabel() const { return m_speed; }
    QToolButton* closeButton() const { return m_close; }
    QToolButton* continueButton() const { return m_continue; }
    videoUiBar* bar() const { return m_bar; }
    const QTimer& noDataTimer() const { return m_noDataTimer; }
    // The context menu as the right button opens it (null for the settings preview);
    // the caller runs or deletes it.
    QMenu* buildContextMenu();
    void ensureBar();

    // Saves the picture as a JPEG under "Tmp/" of the program folder for a document
    // board; the file, or empty when nothing was saved.
    QString savePictureForDoc();
    // The file name a nickname gives under "Tmp/": no separators, no "..", no control
    // characters; "unkown" for an empty name.
    static QString docFileName(const QString& nickname);

  signals:
    void s_switchVideo();
    void s_videoContextChange();
    void s_continuePlay();
    void s_dropEvent(KVideoUI* pSrc, KVideoUI* pDst);

  public slots:
    void slot_speedStatic(VideoStreamStatic stat);
    void slot_nicknameChanged(short operID, short terminalId, std::string oldName);
    void slot_videoStatus(short operId, short termId, Conference::VSTATUS oldVs, Conference::VSTATUS newVs);
    void slot_recvDataTimer();
    void onCloseUi();
    void onLocalVideoModeChange();
    void OnPhotoBtnClicked();
    void OnSaveAsClicked();
    void OnCreateWbClicked();
    void slot_tipTimeout();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildForm();
    void updateReceiving();
    void startReceiving();
    void stopReceiving(bool keepImage);
    void clearImage();
    void setImage(const QByteArray& data, const QSize& size);
    void refreshName();
    void updatePauseLabel();
    void showContinueButton();
    void layoutOverlays();
    void tellNoPicture();

    QLabel* m_name = nullptr;
    QLabel* m_pause = nullptr;
    QLabel* m_hd = nullptr;
    QLabel* m_speed = nullptr;
    QToolButton* m_close = nullptr;
    bool m_receiving = false;
    short m_termId = 0;
    qint8 m_camId = 1;
    int m_kind = 0;
    QString m_displayName;
    QByteArray m_frameData;
    QImage m_image;
    int m_state = Showing;
    QTimer m_noDataTimer;
    QAction* m_saveAsAction = nullptr;
    QAction* m_createDocAction = nullptr;
    QAction* m_hideLocalAction = nullptr;
    QToolButton* m_continue = nullptr;
    videoUiBar* m_bar = nullptr;
    bool m_registered = false;

    static bool s_cpuNoticeShown;
    static bool s_cpuNoticeVisible;
};

Q_DECLARE_METATYPE(KVideoUI*)
