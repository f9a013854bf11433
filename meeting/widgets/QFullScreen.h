// The program-wide full-screen view: puts one widget of a page into the main window's
// content area, switches the window to full screen with the floating bar over it, turns
// Esc into a request to leave and lets the user reach the task bar at its screen edge.
// The main window leaves (exitFullScreen) when it receives s_exitClicked().
#pragma once

#include "meeting/core/settings/TaskbarInfo.h"
#include "meeting/widgets/CToolTip.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

class QFullScreen : public QObject {
    Q_OBJECT
  public:
    static QFullScreen* instance();
    ~QFullScreen() override;

    // The dialog (a QNoNCDialog) whose content area shows the full-screen widget.
    void setHost(QWidget* host);
    QWidget* fullScreenWidget() const { return m_current; }
    void enterFullScreen(QWidget* widget, bool doubleClickHint);
    void exitFullScreen();

    // The 3-pixel strip of the task bar along its screen edge.
    static QRect edgeZone(const TaskbarInfo& taskbar);
    // One check of the edge rule: true when the task bar is to be brought forward.
    bool checkEdge(const QPoint& cursor, const TaskbarInfo& taskbar);
    CToolTip* escTip() const { return m_escTip.data(); }
    bool isWatchingEdge() const { return m_edgeTimer.isActive(); }

  signals:
    void s_exitClicked();
    void s_exitFullScreen(QWidget* pWidget);
    // Raised for the window manager's dock when the cursor rests on the task bar's edge.
    void s_raiseTaskbar();

  public slots:
    void ShowEscTip();
    void slot_checkSysTaskBarPopup();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QFullScreen();
    void raiseTaskbar();
    CToolTip* tip();

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_previous;
    // Lives inside the full-screen widget while shown, so it goes if that widget is
    // deleted; it is made again when needed.
    QPointer<CToolTip> m_escTip;
    bool m_doubleClickHint = false;
    QTimer m_edgeTimer;
    bool m_inEdgeZone = false;
};
