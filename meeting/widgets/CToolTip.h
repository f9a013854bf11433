// The client's own hint window: a rounded balloon with an optional pointer triangle
// aimed at a point, and a clickable text. At most one tip started through the static
// calls exists at a time.
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>

class QClickedLabel;

struct ToolTipParam {
    bool showArrow = true;
    // Milliseconds; negative: no timer, the tip stays until something closes it.
    int showTime = 3000;
    QColor borderColor{0, 0, 0, 255};
    QColor backgroundColor{255, 255, 200, 255};
    QColor textColor{0, 0, 0, 255};
    QSize arrowSize{30, 20};
    bool closeOnClick = true;
};

class CToolTip : public QWidget {
    Q_OBJECT
  public:
    explicit CToolTip(QWidget* parent = nullptr);
    ~CToolTip() override;

    void setStyleInfo(const ToolTipParam& style);
    const ToolTipParam& styleInfo() const { return m_style; }
    void showAt(const QPoint& globalPos, const QString& text);
    void showNear(QWidget* anchor, const QString& text);
    QPoint anchorCenter(QWidget* anchor) const;

    static CToolTip* showTipNear(QWidget* parent, QWidget* anchor, const QString& text,
                                 const ToolTipParam& style);
    static CToolTip* showTipAt(QWidget* parent, const QPoint& globalPos, const QString& text,
                               const ToolTipParam& style);
    // The tip the static calls made last, while it exists.
    static CToolTip* current();

    // The label width for a text of the given natural one-line width.
    static int labelWidthFor(int naturalWidth);
    QClickedLabel* label() const { return m_label; }
    // The pointer triangle in window coordinates: apex, then the two base corners.
    const QPoint* triangle() const { return m_triangle; }
    // Whether the tip watches its parent (only while it is shown).
    bool isWatching() const { return m_watchTimer.isActive(); }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private slots:
    void showTimeout();
    void updateDlgPos();
    void slot_clicked();

  private:
    void setTipText(const QString& text);
    void placeAtAnchor();
    static CToolTip* startStatic(QWidget* parent, const ToolTipParam& style);

    QPoint m_anchor;
    ToolTipParam m_style;
    QTimer m_showTimer;
    QTimer m_watchTimer;
    QClickedLabel* m_label;
    QPoint m_triangle[3];
};
