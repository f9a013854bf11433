// The tool bar that floats at the top of the screen over a full-screen page. Pages and
// side-bar items put their controls on it by id (0-10, laid out by id; a visible item
// below 6 makes the bar appear). It slides up after a while, leaving a tab with the
// microphone level, offers "Exit full screen", drags sideways and can flash.
#pragma once

#include "meeting/widgets/KWidgetFlashCtrl.h"

#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <map>

class QHBoxLayout;
class QToolButton;

class KFloatBar : public QWidget, public AbstractFlashCtrl {
    Q_OBJECT
  public:
    static KFloatBar* instance();
    ~KFloatBar() override;

    void addItem(int id, QWidget* widget, bool offersExit);
    void replaceItem(int id, QWidget* widget, bool offersExit);
    void removeItem(int id);
    void setItemVisible(int id, bool visible);
    QWidget* itemWidget(int id) const;
    QRect itemGlobalRect(int id) const;
    void setHost(QWidget* host);
    void setAutoHide(bool autoHide);
    void slideTo(bool shown);
    void setBridgeMode(bool bridge);
    void startFlash();

    void applyFlash(QObject* target) override;

    // The screen area the bar places itself in.
    QRect hostScreenRect() const;
    // Keeps a dragged bar inside the area.
    void moveToX(int x);
    bool hasExitItem() const;
    bool needShow() const;
    QToolButton* exitButton() const { return m_exitBtn; }
    QToolButton* pinButton() const { return m_pinBtn; }
    bool isAnimating() const { return m_anim.state() == QAbstractAnimation::Running; }
    int micLevel() const { return m_micLevel; }

    // The window shape: the bar body (47 high) and the tab below its middle.
    static QRegion barRegion(const QSize& size);
    // How far down the screen the bar reaches once slid up (its tab): what lies higher
    // on a full-screen page can be covered by it.
    static int slidUpDepth();
    // The microphone picture of a level, empty below 3.
    static QString micPicture(int level);
    // The background picture while flashing, for the presenter, or plain.
    static QString backgroundPicture(bool flashOn, bool presenter);

  signals:
    void s_toShow();
    void s_exitFullScreen();
    void s_toHide();

  public slots:
    void showAnimationDown();
    void showAnimationUp();
    void stopAnimation();
    void slot_barChanged();
    void slot_pinBtnChanged(bool bCheck);
    void slot_keepAtTopmost();
    void slot_getVoiceLvTimer();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    KFloatBar();
    struct Item {
        QWidget* widget = nullptr;
        bool visible = false;
        bool offersExit = false;
    };
    void relayoutItems();
    void recenter();
    void stopFlashing();

    std::map<int, Item> m_items;
    QHBoxLayout* m_layout = nullptr;
    QToolButton* m_exitBtn = nullptr;
    QToolButton* m_pinBtn = nullptr;
    QPropertyAnimation m_anim;
    QPoint m_pressPos;
    bool m_pressed = false;
    QTimer m_hideTimer;
    QTimer m_topTimer;
    QTimer m_voiceTimer;
    bool m_autoHide = true;
    bool m_bridge = false;
    int m_micLevel = 0;
};
