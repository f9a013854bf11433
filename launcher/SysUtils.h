// File, time and shell helpers of the launcher. They keep no state and log nothing;
// callers log.
#pragma once

#include <cstdint>
#include <string>

// Full path of the program file.
std::string getModulePath();
// Creates every missing folder of path ('\' counts as '/'); true when it exists afterwards.
bool makeDirs(const std::string& path);
// The program's version as four dotted numbers; false (text emptied) when the file
// carries none. Our program files carry their version in the build, not in a resource.
bool getFileVersion(const std::string& path, std::string& version);
// Last-write time of a file in Unix seconds; false when it cannot be read.
bool getFileWriteTime(const std::string& path, int64_t& unixSeconds);

// Windows file times (100 ns units since 1601) and Unix seconds.
int64_t fileTimeToUnix(uint64_t fileTime);
uint64_t unixToFileTime(int64_t seconds);
// Local time "%04d-%02d-%02d %02d:%02d:%02d".
std::string unixTimeToText(int64_t seconds);

// Replaces path with bytes as one step (a temporary file beside it, then a rename),
// readable and writable by the owner only; a link at path is replaced, never followed.
bool writePrivateFile(const std::string& path, const std::string& bytes);
// Names equal but for ASCII case (file names in descriptions compare this way).
bool sameNameNoCase(const std::string& a, const std::string& b);

// The mode a downloaded file gets: programs (an ELF image or a "#!" script) are
// executable, everything else is not.
unsigned downloadedFileMode(const std::string& firstBytes);
