// The numbers typed for other people (setting 1006 "otherPhoneNumber"): one list shared
// by the member panel's telephone dialog and the invite dialog's call and SMS pages.
// Stored as ";"-separated text, oldest first, at most ten, without repeats.
#pragma once

#include <QString>
#include <QStringList>

constexpr int kNumberHistorySize = 10;

// The stored text after number was used: number moves (or is added) to the end and
// the oldest entries make room.
QString historyWith(const QString& stored, const QString& number);
// The numbers of a stored text, in stored order, empty parts dropped.
QStringList historyNumbers(const QString& stored);
