/*
 * Freezes a copy of one screen, lets the user select a part of it and returns that part.
 * catchScreenImage gets the given window out of the way, builds the dialog, which grabs the pixels
 * before it shows itself, and runs it modally. Buttons and double click end the run through accept
 * or reject, and an accepted run with a picture also fills the clipboard. The view reads both
 * images through pointers into the dialog, which owns them.
 */
#include "meeting/widgets/catchScreen/CCatchDialog.h"

#include "meeting/widgets/catchScreen/CCatchView.h"
#include "platform/FileHelpers.h"
#include "platform/X11ScreenGrab.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QThread>

namespace {

CCatchDialog* g_currentCatchDialog = nullptr;
constexpr int kDimPercent = 30;

// The first round of events sends out pending requests such as minimising, the sleep gives the
// desktop time to act, and the second round handles what arrived meanwhile.
void pauseBlocking(int ms)
{
    QCoreApplication::processEvents();
    QThread::msleep(ulong(ms));
    QCoreApplication::processEvents();
}

} // namespace

// With 30 percent, 70 is kept: 200 becomes 140, and 255 becomes 178 as the division rounds down.
// Leftover bytes short of a whole pixel stay as they are.
void darkenPixels(uint8_t* bytes, size_t length, int percent)
{
    const int keep = 100 - percent;
    for (size_t i = 0; i + 4 <= length; i += 4) {
        bytes[i] = uint8_t(bytes[i] * keep / 100);
        bytes[i + 1] = uint8_t(bytes[i + 1] * keep / 100);
        bytes[i + 2] = uint8_t(bytes[i + 2] * keep / 100);
    }
}

CCatchDialog* CCatchDialog::current()
{
    return g_currentCatchDialog;
}

CCatchDialog::CCatchDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Must be set before the view is built, because the tool bar's constructor finds the dialog
    // through current() to connect its buttons.
    g_currentCatchDialog = this;
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    setGeometry(geometry);

    // Must run before show(), or the dialog would be in its own picture. If the grab yields
    // nothing, both images stay null, the view paints black and nothing can be saved or returned.
    m_pixels = platform::grabScreenOnce(geometry.x(), geometry.y(), geometry.width(), geometry.height());
    if (m_pixels) {
        // The undimmed picture stays in the grab's own memory; only the dimmed one is a copy.
        m_screen = QImage(m_pixels->bits(), m_pixels->width(), m_pixels->height(), m_pixels->bytesPerLine(),
                          QImage::Format_RGB32);
        m_dimmedBytes = QByteArray(reinterpret_cast<const char*>(m_pixels->bits()),
                                   qsizetype(m_pixels->bytesPerLine()) * m_pixels->height());
        darkenPixels(reinterpret_cast<uint8_t*>(m_dimmedBytes.data()), size_t(m_dimmedBytes.size()),
                     kDimPercent);
        // This image borrows the byte array's memory, so the array must not be changed in size or
        // replaced while the image is in use.
        m_dimmed = QImage(reinterpret_cast<const uchar*>(m_dimmedBytes.constData()), m_pixels->width(),
                          m_pixels->height(), m_pixels->bytesPerLine(), QImage::Format_RGB32);
    }

    m_view = new CCatchView(this);
    // The size has to be set before setImages, which takes the scene's rectangle from the view's
    // width and height.
    m_view->resize(geometry.size());
    m_view->move(0, 0);
    m_view->setImages(&m_dimmed, &m_screen);
    m_view->setFocus();
    show();
    activateWindow();
}

CCatchDialog::~CCatchDialog()
{
    if (g_currentCatchDialog == this)
        g_currentCatchDialog = nullptr;
    delete m_view; // the view's items point into the pictures below
    m_view = nullptr;
}

QImage CCatchDialog::selectedImage() const
{
    QRect sel;
    if (!m_view->selectionRect(sel) || sel.width() <= 0 || sel.height() <= 0 || m_screen.isNull())
        return QImage();
    // copy() makes a deep copy, so the result outlives the dialog and the grabbed pixels.
    return m_screen.copy(sel);
}

void CCatchDialog::SavePic()
{
    const QImage picture = selectedImage();
    if (picture.isNull())
        return;
    const QString file =
        QFileDialog::getSaveFileName(this, tr("Save"), getDocumentsDir(), "BMP (*.bmp);;Jpg(*.jpg)");
    if (file.isEmpty())
        return;
    if (picture.save(file)) {
        // A saved picture ends the run as rejected, so catchScreenImage returns a null picture and
        // leaves the clipboard alone. A failed save keeps the dialog open.
        reject();
        return;
    }
    QMessageBox::information(this, tr("Err"), tr("Save pictures failed!"), QMessageBox::Ok);
}

void CCatchDialog::CatchedPic()
{
    if (selectedImage().isNull())
        return;
    accept();
}

void CCatchDialog::CancelCatch()
{
    reject();
}

QImage catchScreenImage(QWidget* parent, QWidget* windowToHide, bool stayOnTop)
{
    QImage result;
    Qt::WindowStates hiddenState;
    if (windowToHide) {
        hiddenState = windowToHide->windowState();
        windowToHide->grabMouse(QCursor(Qt::WaitCursor));
        windowToHide->showMinimized();
        pauseBlocking(300);
        windowToHide->releaseMouse();
    } else {
        pauseBlocking(200);
    }
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // The guarded pointer turns null if the dialog is destroyed while exec() runs its own event
    // loop; the checks below rely on that.
    QPointer<CCatchDialog> dialog = new CCatchDialog(parent, flags);
    dialog->setModal(true);
    if (dialog->exec() == QDialog::Accepted && dialog) {
        result = dialog->selectedImage();
        if (!result.isNull())
            QGuiApplication::clipboard()->setImage(result);
    }
    if (dialog)
        dialog->deleteLater();
    if (windowToHide) {
        if (hiddenState & Qt::WindowMaximized)
            windowToHide->showMaximized();
        else
            windowToHide->showNormal();
    }
    return result;
}
