// Key classes of the start parameters: which programs a "-KEY=value" line travels to.
// Kept apart from the parameter list so that the launcher shares the table without
// the settings library.
#pragma once

#include <QByteArray>

// Class 1 travels with a restart, classes 1 and 2 go into "meetinfo", class 4 stays
// with the launcher.
enum MeetParamKeyClass {
    MeetParamClassRun = 1,
    MeetParamClassLauncher = 2,
    MeetParamClassLocal = 4,
};
inline constexpr int kMeetParamAllClasses = -1;

int meetParamKeyClass(const QByteArray& key);
