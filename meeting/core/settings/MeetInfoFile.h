// The file "meetinfo" in the program directory: the launcher writes the parameter blob
// of a meeting there before it starts the meeting run, which reads it at start.
#pragma once

#include "meeting/core/settings/MeetParamList.h"

#include <QByteArray>
#include <QString>

inline constexpr char kMeetInfoFileName[] = "meetinfo";

// Loads "meetinfo" of folder (with a trailing "/") into list; prefix receives the blob's
// prefix once its tag was recognised. Each failure is logged. The file is left as it is.
bool readMeetInfoFile(const QString& folder, MeetParamList& list, QByteArray& prefix);

// Writes the run and launcher classes of list into "meetinfo" of folder, readable by the
// owner only (it holds the meeting key). An empty prefix becomes kDefaultMeetParamPrefix.
bool writeMeetInfoFile(const QString& folder, const MeetParamList& list, const QByteArray& prefix);
