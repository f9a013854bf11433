// An injector that only records: each call becomes one line ("move 10,20",
// "button 1 down", "key 0x61 up"), and the pointer and the focus are whatever the test
// sets. Safe to read from another thread.
#pragma once

#include "platform/input/InputInjector.h"

#include <QStringList>

#include <mutex>

class RecordingInjector : public InputInjector {
  public:
    struct Shared {
        std::mutex mutex;
        QStringList events;
        int x = 0;
        int y = 0;
        bool hasFocus = true;
        QRect focus{0, 0, 100, 100};
        bool failInjection = false;
    };

    explicit RecordingInjector(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    bool open() override { return true; }
    bool pointer(int& x, int& y) override;
    bool moveTo(int x, int y) override;
    bool button(int button, bool press) override;
    bool key(unsigned long keysym, bool press) override;
    bool focusRect(QRect& rect) override;
    bool windowRect(unsigned long window, QRect& rect) override;

  private:
    bool record(const QString& line);
    std::shared_ptr<Shared> m_shared;
};
