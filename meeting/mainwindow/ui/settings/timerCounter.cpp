/*
 * Counts down once a second and shows the number in a label. init() comes before start(), and
 * stop() ends the ticks and hides the label.
 */
#include "meeting/mainwindow/ui/settings/timerCounter.h"

#include <QLabel>

namespace {
constexpr int kTickMs = 1000;
}

timerCounter::timerCounter()
{
    connect(&m_timer, &QTimer::timeout, this, &timerCounter::slotCounter);
}

void timerCounter::init(QLabel* label, int count)
{
    m_label = label;
    m_remaining = count;
}

void timerCounter::start()
{
    m_timer.start(kTickMs);
    showCount(m_remaining >= 0);
}

void timerCounter::slotCounter()
{
    // From 1 the label shows 0 at the next tick and hides at the one after.
    --m_remaining;
    showCount(m_remaining >= 0);
}

void timerCounter::stop()
{
    m_timer.stop();
    showCount(false);
}

void timerCounter::showCount(bool show)
{
    if (!m_label)
        return;
    if (!show) {
        m_label->hide();
        return;
    }
    m_label->setText(QStringLiteral("%1(%2)").arg(m_prefix).arg(m_remaining));
    m_label->show();
}
