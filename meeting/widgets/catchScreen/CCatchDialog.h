// The screen-capture tool: a frozen, dimmed copy of the screen over which the user drags
// one rectangle, resizes it by its handles and saves it or hands it back.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>

#include <memory>

namespace platform {
class ScreenPixels;
}
class CCatchView;

// Runs one capture modally. Returns the selected picture (also put on the clipboard), or
// a null picture when the user cancelled, saved to a file or selected nothing. The parent
// chooses the screen; windowToHide, when given, is minimised while the screen is copied.
QImage catchScreenImage(QWidget* parent, QWidget* windowToHide, bool stayOnTop);

// Darkens the blue, green and red bytes of 4-byte pixels by percent; the fourth byte stays.
void darkenPixels(uint8_t* bytes, size_t length, int percent);

class CCatchDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CCatchDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CCatchDialog() override;

    // A copy of the screen inside the selection; null without a non-empty selection.
    QImage selectedImage() const;
    CCatchView* view() const { return m_view; }
    const QImage& screenImage() const { return m_screen; }
    const QImage& dimmedImage() const { return m_dimmed; }

    // The open capture dialog, if any: one exists at a time.
    static CCatchDialog* current();

  public slots:
    void SavePic();
    void CatchedPic();
    void CancelCatch();

  private:
    std::unique_ptr<platform::ScreenPixels> m_pixels;
    QByteArray m_dimmedBytes;
    QImage m_screen;
    QImage m_dimmed;
    CCatchView* m_view = nullptr;
};
