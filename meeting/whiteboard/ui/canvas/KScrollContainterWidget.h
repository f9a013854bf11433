// The scroll area around a board's page view: it centres the view, framed by a shadow,
// on a plain viewport, scrolls with the wheel when vertical scrolling is allowed, and turns
// the wheel with Ctrl or Alt into zoom requests. Keys go on to the parents.
#pragma once

#include <QScrollArea>

class QScrollBar;
class QVBoxLayout;

class KScrollContainterWidget : public QScrollArea {
    Q_OBJECT
  public:
    KScrollContainterWidget(int margin, QWidget* parent);

    void setContentWidget(QWidget* w);
    QWidget* contentWidget() const { return m_contentWidget; }
    QWidget* viewportWidget() const { return m_viewportWidget; }

  signals:
    void scaleChanged(bool bBig);

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QVBoxLayout* m_viewportLayout;
    QWidget* m_viewportWidget;
    QWidget* m_contentWidget = nullptr;
    QScrollBar* m_verticalBar;
};
