// The notice banner: a frameless translucent strip kept on top near the bottom of the
// main window's screen, in which the notice's text scrolls from right to left in the
// notice's size, speed and number of passes. At most one exists; "I know!" dismisses a
// closable notice, elsewhere a press drags the strip up or down. Without a compositor
// the strip is cut to its text and link, which shows on a white ground.
#pragma once

#include <ice/Control/Notice.h>

#include <QLinearGradient>
#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class NotifyWidget : public QWidget {
    Q_OBJECT
  public:
    // Closes a current banner, then makes a new one with that parent (null allowed).
    static NotifyWidget* createNotify(QWidget* parent);
    static NotifyWidget* currentNotify();

    // Prepares the banner for the notice and starts it; the caller shows it. A notice
    // without text leaves the banner as it is.
    void setNoticeInfo(const Conference::NoticeInfo& notice);
    // Hides the banner, deletes it later and forgets it.
    void closeNotify();

    // Point size of the text for a notice's size: 16, 22, else 28.
    static int pointSizeFor(int fontSize);
    // Milliseconds per one-pixel step for a notice's speed: 60, 30, else 15.
    static int stepIntervalFor(int playSpeed);

    // What the banner shows and where it stands.
    QString shownText() const { return m_text; }
    const QFont& textFont() const { return m_font; }
    int period() const { return m_textRect.width(); }
    int offset() const { return m_offset; }
    // Negative: without end.
    int passesLeft() const { return m_passesLeft; }
    int stepIntervalMs() const { return m_timer.interval(); }
    bool isScrolling() const { return m_timer.isActive(); }
    // The "I know!" area that dismisses a closable notice.
    QRect linkRect() const { return QRect(width() - 70, 0, 65, 20); }
    bool isOverLink() const { return m_overLink; }
    // Without a compositor the window has the shape of its text and link (its mask).
    bool isShaped() const { return m_shaped; }

  public slots:
    // One step: one pixel to the left; after the last pass the banner hides.
    void slot_MovieTimeout();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    explicit NotifyWidget(QWidget* parent);
    ~NotifyWidget() override;
    void placeOnScreen(int textHeight);
    void reshape();

    static constexpr int kTextTop = 15;

    QRect m_textRect;
    int m_offset = 0;
    QPixmap m_picture;
    bool m_dragging = false;
    int m_dragOffset = 0;
    int m_passesLeft = -1;
    bool m_overLink = false;
    Conference::NoticeInfo m_notice;
    QString m_text;
    QFont m_font;
    QLinearGradient m_gradient;
    QTimer m_timer;
    bool m_shaped = false;
    QRegion m_textShape;
};
