// The picture viewer a double click on a chat picture opens: a frameless window centred
// on the asking widget's screen, opening shrunk in steps of ten percent when the picture
// is larger than 80 percent of the screen, zooming with the wheel, dragged by the mouse,
// closed by its button, a click or a double click. One viewer at a time.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>

class MypicsWidget : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 300;
    static constexpr int kBadgeMs = 2000;

    MypicsWidget(const QString& path, QWidget* parent);
    ~MypicsWidget() override;

    // Closes the open viewer and opens path in a new one, centred on the asking widget's
    // screen.
    static MypicsWidget* showPicture(const QString& path, QWidget* asking);
    static MypicsWidget* openViewer();

    // The opening zoom for a picture on a screen: 100 up to 80 percent of the screen,
    // else the largest multiple of ten that fits, never below 10.
    static int fittingZoom(const QSize& picture, const QSize& screen, bool* tooLarge = nullptr);

    void fitToScreen();
    void setZoom(int percent, bool show);
    int zoomPercent() const { return zoom; }
    bool zoomShown() const { return showZoom; }
    QSize pictureSize() const { return displaySize; }
    const QImage& image() const { return picture; }

  public slots:
    void customContextMenuRequestedSlot(const QPoint& pos);
    void CopyImage();
    void saveImageAs();
    void OriginalSize();
    void OnCoutDown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QRect closeArea() const;

    int zoom = 100;
    QImage picture;
    QSize displaySize;
    QString picturePath;
    bool dragging = false;
    QPoint pressPos;
    QPoint dragOffset;
    QPixmap closePixmap;
    bool showZoom = false;
    QTimer zoomTimer;
};
