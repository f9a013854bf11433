// The frame of an area share: a red border just outside the shared rectangle, moved by
// its "Sharing" tab and resized by its edges and corners, each change reported as the new
// area. Shaped to the border (no compositor assumed): a press inside reaches the window
// below, and the border never lies in the shared picture. Until the sharer first resizes
// it, a hint beside the tab says that it can be resized (setting 1033 "showShareInfo").
#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>

class CToolTip;

class CShareAreaDlg : public QDialog {
    Q_OBJECT
  public:
    enum Zone {
        Inside = 0,
        Tab = 1,
        Top = 2,
        TopLeft = 3,
        TopRight = 4,
        Left = 5,
        Right = 6,
        Bottom = 7,
        BottomLeft = 8,
        BottomRight = 9
    };

    explicit CShareAreaDlg(QWidget* parent = nullptr);

    static int hitTest(const QPoint& p, const QSize& size);
    int hitTest(const QPoint& p) const { return hitTest(p, size()); }
    static QRect areaToDialogRect(const QRect& area);
    static QRect dialogToAreaRect(const QRect& dialog);
    // The painted border of a dialog of that size, in its own coordinates.
    static QRegion borderRegion(const QSize& size);
    // The geometry a drag of `zone` by `delta` gives, starting from `start`.
    static QRect dragged(const QRect& start, int zone, const QPoint& delta);
    // The resize hint, once it has been shown.
    CToolTip* resizeHint() const;

  signals:
    void s_StopShare();
    void s_updateShareRt(QRect rt);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    QPointer<CToolTip> m_hint;
    QPoint m_pressGlobalPos;
    bool m_pressed = false;
    int m_pressZone = Inside;
    QRect m_pressGeometry;
    bool m_marked = false;
};
