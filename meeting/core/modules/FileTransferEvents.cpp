/*
 * Registers the three transfer event types, in order of definition, and works out whole
 * percentages.
 */
#include "meeting/core/modules/FileTransferEvents.h"

const QEvent::Type kFileProgressEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kFileFailEventType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kFileFinishEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

int transferPercent(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    // The result is not capped: 300 done of 200 gives 150.
    const double ratio = static_cast<double>(done) / static_cast<double>(total);
    return static_cast<int>(ratio * 100);
}
