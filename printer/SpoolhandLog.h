// The printer manager's log: the logging library reached through its ordinals
// (1 open, 10 size limit, 6 write, 2 close), every line with the tag "Sphd".
#pragma once

#if defined(__GNUC__)
#define SPHD_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define SPHD_PRINTF(fmt, args)
#endif

namespace printer {

// Opens "./log/ZTMeeting.log" and "./log/errlogs" below the current directory with
// the size limits of the program; a log that cannot be opened loses its lines. An
// elevated run (printer/CallerIdentity.h) opens and writes them with the caller's ids.
void openSpoolhandLog();
void closeSpoolhandLog();

void sphdInfo(const char* format, ...) SPHD_PRINTF(1, 2);
void sphdWarn(const char* format, ...) SPHD_PRINTF(1, 2);
void sphdError(const char* format, ...) SPHD_PRINTF(1, 2);

} // namespace printer
