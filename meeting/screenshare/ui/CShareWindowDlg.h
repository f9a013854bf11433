// The red frame, 2 pixels wide, just outside a shared program window: shaped to its border
// so that everything inside takes no input and shows what lies below, stacked just below
// its window so neither covers the other, and marked so that no shared picture holds it.
#pragma once

#include "platform/X11WindowList.h"

#include <QDialog>

class CShareWindowDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kBorder = 2;

    // `windows` is the watch's connection; it outlives the frame.
    CShareWindowDlg(platform::XWindowId target, const platform::X11WindowList* windows,
                    QWidget* parent = nullptr);
    platform::XWindowId target() const { return m_target; }
    // Hides the frame while its window is unmapped (minimised or hidden); else lays it
    // around the window's outer rectangle, just below it.
    void followTarget();
    // The frame around a window's outer rectangle.
    static QRect frameAround(const QRect& window);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    platform::XWindowId m_target;
    const platform::X11WindowList* m_windows;
    bool m_marked = false;
};
