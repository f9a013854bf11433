// The file "meetinfo" in the program directory: the launcher writes the parameter blob
// of a meeting there before it starts the meeting run, which reads it at start.
#pragma once

#include "meeting/core/settings/MeetParamList.h"

#include <QByteArray>
#include <QString>

inline constexpr char kMeetInfoFileName[] = "meetinfo";

// Larger than any meeting's parameters: a bigger file (or a link to an endless device)
// is refused before it fills the memory.
inline constexpr qint64 kMaxMeetInfoBytes = 1024 * 1024;

// Loads "meetinfo" of folder (with a trailing "/") into list; prefix receives the blob's
// prefix once its tag was recognised. Each failure is logged, and described for the
// user in failure when given. The file is left as it is.
bool readMeetInfoFile(const QString& folder, MeetParamList& list, QByteArray& prefix,
                      QString* failure = nullptr);

// Writes the run and launcher classes of list into "meetinfo" of folder, readable by the
// owner only (it holds the meeting key). An empty prefix becomes kDefaultMeetParamPrefix.
bool writeMeetInfoFile(const QString& folder, const MeetParamList& list, const QByteArray& prefix);
