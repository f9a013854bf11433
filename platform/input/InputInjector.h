// Replays pointer and key input as if it came from the local devices. Each injector is
// used on one thread only: open() it on the thread that injects.
#pragma once

#include <QRect>

#include <memory>

class InputInjector {
  public:
    // Pointer buttons by their X numbers: 4 and 5 are one wheel notch away from and toward
    // the user, 8 the first extra button.
    enum Button { Left = 1, Middle = 2, Right = 3, WheelUp = 4, WheelDown = 5, Extra = 8 };

    virtual ~InputInjector() = default;

    virtual bool open() = 0;
    // Root-window pixels.
    virtual bool pointer(int& x, int& y) = 0;
    virtual bool moveTo(int x, int y) = 0;
    virtual bool button(int button, bool press) = 0;
    // A keysym that no key produces is given a spare key code first.
    virtual bool key(unsigned long keysym, bool press) = 0;
    // The top-level window that has the keyboard focus, in root pixels; false when no
    // window has it.
    virtual bool focusRect(QRect& rect) = 0;
    virtual bool windowRect(unsigned long window, QRect& rect) = 0;
};

// XTest on the display of $DISPLAY, over a connection of its own.
std::unique_ptr<InputInjector> makeXTestInjector();
