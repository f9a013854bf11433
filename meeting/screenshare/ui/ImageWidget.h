// The picture of a screen somebody else shares: drawn at its own size inside a scroll area
// or fitted to it, with the sharer's pointer labelled with whoever controls it, an arrow
// at the visible edge towards a pointer scrolled out of view and a waiting animation after
// ten silent seconds. While the own member controls the screen, local mouse and keys over
// the picture go to the sharer as remote-control messages.
#pragma once

#include "meeting/core/modules/CModelBase.h"
#include "meeting/screenshare/ui/ScreenViewServices.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <set>
#include <string>
#include <utility>

class QAbstractScrollArea;
class QLabel;
class QMovie;
class QScrollAreaDragHandler;

class ImageWidget : public QWidget {
    Q_OBJECT
  public:
    enum CtrlMode { ViewOnly = 0, Controlling = 1, ControlPaused = 2 };
    enum ShowMode { FullDisplay = 0, OriginalSize = 1 };
    static constexpr int kMoveIntervalMs = 200;
    static constexpr int kNoDataMs = 10000;
    static constexpr int kEdgeMargin = 80;

    explicit ImageWidget(QWidget* parent = nullptr,
                         ScreenViewServices services = ScreenViewServices::runDefaults());
    ~ImageWidget() override;

    void setCtrlMode(int mode);
    int ctrlMode() const { return m_ctrlMode; }
    void setShowMode(int mode);
    int showMode() const { return m_showMode; }
    void resetForShareStart();
    void resetForShareStop();
    // The module's picture; it lends the decoder's pixels, so use it at once.
    QImage screenImage() const;
    void setScrollArea(QAbstractScrollArea* area);
    void startSizeTimer() { m_sizeTimer.start(10); }

    // What the views and tests read back.
    QSize pictureSize() const { return m_picSize; }
    const QImage& fittedImage() const { return m_fitted; }
    bool isFitted() const { return m_isFitted; }
    QRect cursorRect() const { return m_cursorRect; }
    const QPixmap& cursorPixmap() const { return m_cursorPixmap; }
    // The direction code of the edge arrow (8: the pointer is visible) and its movie's file.
    int indicatorCode() const { return m_indicatorCode; }
    QLabel* indicator() const { return m_indicator; }
    bool isAnimating() const { return m_animTimer.isActive(); }
    int animationFrame() const { return m_animFrame; }

    QPoint widgetToScreen(const QPoint& p) const;
    QPoint screenToWidget(const QPoint& p) const;
    // The pointer's label: the name cut after a width of 8, wide characters counting 2.
    static QString cursorLabel(const QString& name);
    // The fitted size of a picture in an area, the aspect kept.
    static QSize fittedSize(const QSize& picture, const QSize& area);

  signals:
    void s_mouseDoubleClick();
    void s_remoteScreenPicChanged();

  public slots:
    void res_notifyFameData(short shareID, QRect& rtChanged);
    void res_notifyMousePos(short shareID, int x, int y);
    void res_sendMousePosTimeout();
    void slot_sizeChanged();
    void slot_imgChanged(QRect rtChanged);
    void on_animationTimer();
    void on_unRecvDataTimer();
    void slot_nicknameChanged(short operID, short terminalId, std::string oldName);
    void slot_scrollValueChg(int value);

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void updateCursor();
    void buildCursorPixmap();
    void updateIndicator();
    void updateDragEnabled();
    void scrollBy(int dx, int dy);
    bool isNearVisibleEdge(const QPoint& pos) const;
    QRect visiblePart() const;
    void pinToEdge(QMouseEvent* e);
    void animationStart();
    void animationStop();
    void sendKey(QKeyEvent* e, bool up);
    void forwardButton(QMouseEvent* e, int action);
    // Lets go on the sharer every key and button pressed here and not let go: the view
    // sees no release once it lost the focus or control ended, and the sharer would go on
    // holding (and repeating) them.
    void releaseHeld(const char* why);

    ScreenViewServices m_services;
    int m_ctrlMode = ViewOnly;
    QSize m_picSize;
    QPixmap m_cursorPixmap;
    QRect m_cursorRect;
    QImage m_fitted;
    bool m_isFitted = false;
    int m_showMode = FullDisplay;
    QPoint m_pendingPos;
    QPoint m_lastSentPos;
    QTimer m_mousePosTimer;
    QTimer m_sizeTimer;
    QTimer m_noDataTimer;
    QTimer m_animTimer;
    QPointer<QAbstractScrollArea> m_scrollArea;
    QScrollAreaDragHandler* m_dragHandler = nullptr;
    int m_animFrame = 0;
    QLabel* m_indicator = nullptr;
    QMovie* m_indicatorMovie = nullptr;
    int m_indicatorCode = 8;
    QPoint m_lastGlobalPos;
    // Pressed on the sharer and not let go: keys as (virtual key, extended), buttons by
    // their message code.
    std::set<std::pair<int, bool>> m_heldKeys;
    std::set<int> m_heldButtons;
    // Where the sharer last heard of the pointer, for the buttons let go.
    QPoint m_lastInputPos;
};

// The scroll area that carries an ImageWidget; the receiving view's picture.
class screenViewer : public QWidget {
    Q_OBJECT
  public:
    explicit screenViewer(QWidget* parent = nullptr,
                          ScreenViewServices services = ScreenViewServices::runDefaults());
    ImageWidget* imageWidget() const { return m_image; }
    QAbstractScrollArea* scrollArea() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    ImageWidget* m_image = nullptr;
};
