// Logs where some buttons of a widget lie on the desktop, once per change of place, so
// that a support session (or a script driving the program) can find them from the log:
// "<what>: "<name>" at (x, y)" with the button's centre. It follows the owner's, its
// window's and the logged buttons' own shows, moves and resizes (a show after a hide logs
// them again), and the place the window system gives the window, which may come after the
// window's own move (a window manager that applies a new size before the new place); the
// owner calls update() after it swapped buttons.
// Entries that are no widgets (a menu's actions) are logged from their desktop points.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;
class QWindow;

class PlaceLogger : public QObject {
  public:
    // The named widgets to log now; hidden ones are skipped.
    using Shown = std::function<QList<QPair<QString, QWidget*>>()>;

    // The named desktop points to log now; the caller leaves hidden entries out.
    using Points = std::function<QList<QPair<QString, QPoint>>()>;

    PlaceLogger(QWidget* owner, QString what, Shown shown);
    static PlaceLogger* forPoints(QWidget* owner, QString what, Points points);
    // A menu's visible entries by their texts, logged when it shows.
    static PlaceLogger* forMenu(QMenu* menu, QString what);

    // Logs the changed places once the event loop runs (after layouts settle).
    void update();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PlaceLogger(QWidget* owner, QString what, Points points, int);
    void logPlaces();
    // Follows the geometry of the native window once the owner's window has one.
    void followHandle();
    // Drops the logged places of the entries not among those shown.
    void forgetHidden(const QList<QPair<QString, QPoint>>& shown);
    // Drops the logged place of one entry.
    void forgetPlacesOf(const QString& name);

    QWidget* m_owner;
    QString m_what;
    Points m_points;
    QPointer<QWidget> m_window;
    // The native window of the owner's window, whose geometry the logged places follow.
    QPointer<QWindow> m_handle;
    QStringList m_logged;
    QSet<QObject*> m_watched;
    // The names the owner gave each watched widget when it was last asked.
    QHash<QObject*, QStringList> m_namesOf;
    bool m_pending = false;
};
