// The page-turn bar a page lays over the top (type 1) or bottom (type 2) of its visible
// part for two seconds: half-transparent, drawn in view pixels at every zoom, a previous
// and a next button. The board controller keeps one bar of each type for the whole run;
// a page takes a bar into its scene, so a bar shows on at most one page at a time. The
// button under the release decides the click.
#pragma once

#include <QGraphicsRectItem>
#include <QObject>
#include <QTimer>

class QGraphicsPixmapItem;
class QGraphicsTextItem;

class KTurnBtnRectItem : public QObject, public QGraphicsRectItem {
    Q_OBJECT
  public:
    // type: 0 previous, 1 next.
    KTurnBtnRectItem(int type, QGraphicsItem* parent);

    void relayout();
    void setCaption(const QString& text);
    void setButtonEnabled(bool on);

  protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

  private:
    int m_type;
    QGraphicsPixmapItem* m_picture;
    QGraphicsTextItem* m_caption;
};

class KTurnPageItem : public QObject, public QGraphicsRectItem {
    Q_OBJECT
  public:
    static constexpr int kHideAfterMs = 2000;

    KTurnPageItem(int type, QGraphicsItem* parent = nullptr);

    int turnType() const { return m_type; }
    void showForAWhile();
    void relayout();
    void setPageState(bool previous, bool next);
    // Captions for pages (true) or animation steps (false).
    void setPageMode(bool pages);
    KTurnBtnRectItem* previousButton() const { return m_previous; }
    KTurnBtnRectItem* nextButton() const { return m_next; }
    bool isHideTimerActive() const { return m_hideTimer.isActive(); }

  public slots:
    void timeout();

  signals:
    void onPageUpClicked();
    void onPageDownClicked();

  protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

  private:
    bool m_pressed = false;
    int m_type;
    QTimer m_hideTimer;
    KTurnBtnRectItem* m_previous;
    KTurnBtnRectItem* m_next;
};
