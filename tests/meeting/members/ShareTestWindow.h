// A plain X window over the whole screen of the client's display that records the button
// presses it gets: what a controller's clicks on the shared screen land on.
#pragma once

#include <QColor>
#include <QList>
#include <QPoint>

#include <memory>

class ShareTestWindow {
  public:
    struct Press {
        QPoint at;
        int button = 0;
    };

    ShareTestWindow();
    ~ShareTestWindow();
    // False without a display.
    bool open(const QColor& colour);
    // Takes the events that arrived; returns every press so far.
    const QList<Press>& presses();
    // Whether the display holds the key of that keysym name ("a", "Right") down now, read
    // from the server's key map; false without the window.
    bool keyDown(const QString& keysymName);

  private:
    struct X;
    std::unique_ptr<X> m_x;
    QList<Press> m_presses;
};
