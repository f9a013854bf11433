#include "platform/input/RecordingInjector.h"

bool RecordingInjector::record(const QString& line)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->failInjection)
        return false;
    m_shared->events << line;
    return true;
}

bool RecordingInjector::pointer(int& x, int& y)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    x = m_shared->x;
    y = m_shared->y;
    return true;
}

bool RecordingInjector::moveTo(int x, int y)
{
    if (!record(QString("move %1,%2").arg(x).arg(y)))
        return false;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->x = x;
    m_shared->y = y;
    return true;
}

bool RecordingInjector::button(int button, bool press)
{
    return record(QString("button %1 %2").arg(button).arg(press ? "down" : "up"));
}

bool RecordingInjector::key(unsigned long keysym, bool press)
{
    return record(QString("key 0x%1 %2").arg(keysym, 0, 16).arg(press ? "down" : "up"));
}

bool RecordingInjector::focusRect(QRect& rect)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    rect = m_shared->focus;
    return m_shared->hasFocus;
}

bool RecordingInjector::windowRect(unsigned long window, QRect& rect)
{
    // Window ids stand for squares of 100 pixels along the diagonal.
    rect = QRect(int(window) * 100, int(window) * 100, 100, 100);
    return window != 0;
}
