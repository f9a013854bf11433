// Logs where some buttons of a widget lie on the desktop, once per change of place, so
// that a support session (or a script driving the program) can find them from the log:
// "<what>: "<name>" at (x, y)" with the button's centre. It follows the owner's, its
// window's and the logged buttons' own shows, moves and resizes (a layout may move a
// button alone); the owner calls update() after it swapped buttons.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class PlaceLogger : public QObject {
  public:
    // The named widgets to log now; hidden ones are skipped.
    using Shown = std::function<QList<QPair<QString, QWidget*>>()>;

    PlaceLogger(QWidget* owner, QString what, Shown shown);

    // Logs the changed places once the event loop runs (after layouts settle).
    void update();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void logPlaces();

    QWidget* m_owner;
    QString m_what;
    Shown m_shown;
    QPointer<QWidget> m_window;
    QStringList m_logged;
    QSet<QObject*> m_watched;
    bool m_pending = false;
};
