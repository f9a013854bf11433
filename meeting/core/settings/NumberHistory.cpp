#include "meeting/core/settings/NumberHistory.h"

QString historyWith(const QString& stored, const QString& number)
{
    QStringList history = historyNumbers(stored);
    history.removeAll(number);
    while (history.size() > kNumberHistorySize - 1)
        history.removeFirst();
    history.append(number);
    return history.join(';');
}

QStringList historyNumbers(const QString& stored)
{
    return stored.split(';', Qt::SkipEmptyParts);
}
