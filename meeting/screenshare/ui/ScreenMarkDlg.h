// Screen marks: a still picture of the shared screen at its own size, with the marks of
// everyone drawn over it. The layer turns mouse input into pencil, highlighter, line,
// arrow and rectangle marks, sends each finished mark through the screen-share module and
// draws the marks, lists and clears that arrive from it. The dialog holds the layer in a
// scroll area; the sharer's tool bar and the receiving view each make one while marking runs.
#pragma once

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/MarkPayload.h"
#include "meeting/screenshare/ui/CMarkToolBar.h"
#include "meeting/screenshare/ui/ScreenViewServices.h"

#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class QPainter;
class QScrollArea;
class QScrollAreaDragHandler;

class ScreenMarkView : public QWidget {
    Q_OBJECT
  public:
    // The most marks one may add, and the most points of one free-hand mark.
    static constexpr int kMaxMarks = 500;
    static constexpr int kMaxPoints = 500;
    // Received marks past this many are dropped: a peer cannot grow the list without end.
    static constexpr int kMaxReceivedMarks = 5000;

    ScreenMarkView(bool sharerSide, QScrollArea* area,
                   ScreenViewServices services = ScreenViewServices::runDefaults());
    ~ScreenMarkView() override;

    void setSourceImage(const QImage& picture);
    void setMarkEnabled(bool enabled);
    bool isMarkEnabled() const { return m_markEnabled; }

    CMarkToolBar* toolBar() const { return m_toolBar; }
    const QList<MarkStroke>& marks() const { return m_marks; }
    const MarkStroke& strokeInProgress() const { return m_stroke; }
    const QImage& canvas() const { return m_canvas; }

    static void drawMark(QPainter& painter, const MarkStroke& mark);

  signals:
    void s_mouseDoubleClick();

  public slots:
    void slot_jobTypeChanged(CMarkToolBar::JobType type);
    void slot_RemoveAllMark();
    void slot_drawMarkData(const Conference::MarkData& mkdat);
    void slot_drawAllMarkData(const Conference::MarkDataSeq& seq);
    void slot_GetSharerSrcPic(const QByteArray& data, const QSize& size);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void rebuildCanvas();
    void drawLastSegment();
    void placeToolBar();
    // Whether a received mark may join the list; logs why not.
    bool acceptReceived(const Conference::MarkData& mkdat);

    ScreenViewServices m_services;
    QScrollArea* m_area;
    CMarkToolBar* m_toolBar = nullptr;
    QImage m_picture;
    QImage m_canvas;
    QCursor m_cursor;
    QScrollAreaDragHandler* m_dragHandler = nullptr;
    bool m_markEnabled = false;
    bool m_pressed = false;
    MarkStroke m_stroke;
    QList<MarkStroke> m_marks;
    bool m_overflowLogged = false;
};

class ScreenMarkDlg : public QDialog {
    Q_OBJECT
  public:
    ScreenMarkDlg(bool sharerSide, QWidget* parent, Qt::WindowFlags flags,
                  ScreenViewServices services = ScreenViewServices::runDefaults());
    ~ScreenMarkDlg() override;

    void setSourceImage(const QImage& picture) { m_view->setSourceImage(picture); }
    void setMarkEnabled(bool enabled) { m_view->setMarkEnabled(enabled); }
    ScreenMarkView* view() const { return m_view; }

  signals:
    void s_mouseDoubleClick();

  public slots:
    void slot_GetSharerSrcPic(const QByteArray& data, const QSize& size);
    // Escape (and a close by the window manager) never closes the dialog: it goes only when
    // its maker deletes it. On the sharer's side it asks to stop marking, as "Stop mark"
    // does; the stop's notice then ends the dialog.
    void reject() override;

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The sharer's full-screen layer covers the screen: its mark tool bar and the floating
    // bar stay above it, whatever raised the layer (showing it, a click on it). Both are
    // windows of the layer while it shows (the floating bar is lent to it), so that a window
    // manager keeps them above it, in whatever layer it puts a window of the screen's size.
    void raiseBars();

    ScreenViewServices m_services;
    bool m_sharerSide = false;
    bool m_hostsFloatBar = false;
    bool m_floatBarQuiet = false;
    bool m_barRemapped = false;
    QPointer<QWidget> m_floatBarHost;
    ScreenMarkView* m_view = nullptr;
};
