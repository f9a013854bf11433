// The message line's notice when a member starts or stops the meeting's background
// music, worded alike in the meeting window and the telephone console.
#pragma once

#include <QString>

// "<name> set to play the background music." or "... to stop ...".
QString musicNoticeText(const QString& operatorName, bool playing);
