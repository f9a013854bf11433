/*
 * The timer advances a dot count and refresh() writes the base text with that many dots, while
 * start() and stop() write at once instead of waiting for a tick.
 */
#include "meeting/whiteboard/ui/spotAnimation.h"

#include <QLabel>

spotAnimation::spotAnimation()
{
    connect(&m_timer, &QTimer::timeout, this, &spotAnimation::slotCounter);
}

void spotAnimation::setText(const QString& text)
{
    m_text = text;
    m_count = 0;
}

void spotAnimation::start()
{
    m_timer.start(kStepMs);
    refresh(true);
}

void spotAnimation::stop()
{
    m_timer.stop();
    refresh(false);
}

void spotAnimation::slotCounter()
{
    m_count = m_count < kMaxDots ? m_count + 1 : 0;
    refresh(true);
}

void spotAnimation::refresh(bool withDots)
{
    // The guarded pointer is null once the label is destroyed.
    if (m_label)
        m_label->setText(withDots ? m_text + QString(m_count, QLatin1Char('.')) : m_text);
}
