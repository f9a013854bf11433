#include "meeting/widgets/PlaceLogger.h"

#include "meeting/core/base/ModuleLog.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

PlaceLogger::PlaceLogger(QWidget* owner, QString what, Shown shown)
    : PlaceLogger(owner, std::move(what), Points(), 0)
{
    // A layout may move a logged button alone (its neighbour changed width): each one
    // is watched as well.
    m_points = [this, shown = std::move(shown)] {
        QList<QPair<QString, QPoint>> points;
        m_namesOf.clear();
        for (const auto& [name, widget] : shown()) {
            if (widget && widget != m_owner && !m_watched.contains(widget)) {
                m_watched.insert(widget);
                widget->installEventFilter(this);
                connect(widget, &QObject::destroyed, this, [this](QObject* gone) {
                    m_watched.remove(gone);
                    m_namesOf.remove(gone);
                });
            }
            if (widget && widget != m_owner)
                m_namesOf[widget].append(name);
            if (widget && widget->isVisible())
                points.append({name, widget->mapToGlobal(widget->rect().center())});
        }
        return points;
    };
}

PlaceLogger::PlaceLogger(QWidget* owner, QString what, Points points, int)
    : QObject(owner), m_owner(owner), m_what(std::move(what)), m_points(std::move(points))
{
    owner->installEventFilter(this);
}

PlaceLogger* PlaceLogger::forPoints(QWidget* owner, QString what, Points points)
{
    return new PlaceLogger(owner, std::move(what), std::move(points), 0);
}

PlaceLogger* PlaceLogger::forMenu(QMenu* menu, QString what)
{
    return forPoints(menu, std::move(what), [menu] {
        QList<QPair<QString, QPoint>> points;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                points.append({action->text(), menu->mapToGlobal(menu->actionGeometry(action).center())});
        return points;
    });
}

void PlaceLogger::update()
{
    // The window a widget lies in changes when it is re-parented; follow the current one.
    QWidget* window = m_owner->window();
    if (window != m_owner && window != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        m_window->installEventFilter(this);
    }
    followHandle();
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        logPlaces();
    });
}

void PlaceLogger::followHandle()
{
    // The buttons' desktop places come from the native window's geometry. A window manager
    // may answer a new size and a new place in two steps: the size at the old place comes
    // first, and the widget, which took its new place when it was moved, sees no move
    // when the place follows; the native window does.
    QWindow* handle = m_owner->window()->windowHandle();
    if (!handle || handle == m_handle)
        return;
    if (m_handle)
        disconnect(m_handle, nullptr, this, nullptr);
    m_handle = handle;
    for (auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(handle, changed, this, [this] { update(); });
}

bool PlaceLogger::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden owner's next show logs its places again, also where they did not move.
    if (watched == m_owner && event->type() == QEvent::Hide)
        m_logged.clear();
    // A hidden button is logged again when it shows, also where it was. Its names are those
    // the owner gave last: the owner is not asked now, as a hide also comes from the owner's
    // own end (a window closes as its base class deletes it), after its members are gone.
    if (m_watched.contains(watched) && event->type() == QEvent::Hide)
        for (const QString& name : m_namesOf.value(watched))
            forgetPlacesOf(name);
    if ((watched == m_owner || watched == m_window || m_watched.contains(watched)) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QObject::eventFilter(watched, event);
}

void PlaceLogger::forgetHidden(const QList<QPair<QString, QPoint>>& shown)
{
    // An entry no longer shown is logged again when it shows, also where it was before.
    m_logged.erase(std::remove_if(m_logged.begin(), m_logged.end(),
                                  [&shown](const QString& place) {
                                      return std::none_of(shown.begin(), shown.end(),
                                                          [&place](const auto& p) {
                                                              return place.startsWith(p.first + ' ');
                                                          });
                                  }),
                   m_logged.end());
}

void PlaceLogger::forgetPlacesOf(const QString& name)
{
    const QString prefix = name + ' ';
    m_logged.erase(std::remove_if(m_logged.begin(), m_logged.end(),
                                  [&prefix](const QString& p) { return p.startsWith(prefix); }),
                   m_logged.end());
}

void PlaceLogger::logPlaces()
{
    const QList<QPair<QString, QPoint>> points = m_points();
    forgetHidden(points);
    for (const auto& [name, centre] : points) {
        const QString place = QString("%1 %2,%3").arg(name).arg(centre.x()).arg(centre.y());
        if (m_logged.contains(place))
            continue;
        forgetPlacesOf(name);
        m_logged << place;
        zlog::Main.detail("%s: \"%s\" at (%d, %d)", qPrintable(m_what), qPrintable(name), centre.x(),
                          centre.y());
    }
}
