// Stateless helpers for the program's folders, deletion, path texts, whole-file
// reading, zlib coding of buffers and files, INI files and registry values. Each
// reports through its result only; none logs or shows anything.
//
// Paths use "/" separators; folder results end in one "/". 8-bit paths are UTF-8.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <string>

// Folders.
// The program directory (where the INI files, "log/", "meetinfo" and "Tmp/" live).
QString getExeDir();
// The per-user application-data folder of this session: platform::zentorDataDir().
QString getAppDataDir();
// The user's documents folder with a trailing "/"; the home folder when the documents
// folder does not exist, only "/" when neither does.
QString getDocumentsDir();

// Files and folders.
bool fileExists(const char* path);
// Gives the owner write permission back (the read-only attribute); always true.
bool clearReadOnly(const char* path);
// A missing file gives true unless mustExist is set.
bool deleteFile(const char* path, bool mustExist);
// Deletes everything inside folder (given with a trailing "/"); goes on after a failure
// and then reports false. A folder that cannot be listed, or an empty path, gives true.
// Symbolic links are removed, never followed.
bool deleteDirContents(const char* folder);
// deleteDirContents, then the folder itself.
bool removeDirectory(const char* folder);
// Empties "Tmp/" under getExeDir() and under getAppDataDir() (the folders stay). A folder
// in them whose lock file ("*.lock") a running program holds (flock), such as the print
// folder of a conversion in progress, is left whole.
void clearTmpDir();
bool readFileAll(const QString& path, QByteArray& data);
// Owner-only folders and files, for what another local user must not read (the board's
// and the chat's pictures, the chat history, received files kept in Tmp).
// Makes the folder (and its parents) and gives it mode 0700; false when it cannot be made
// or is no folder (a symbolic link to one counts as none).
bool makePrivateDir(const QString& folder);
// Takes group's and others' permissions off the file (0600 for a plain written file);
// false when it is missing, a link or cannot be changed.
bool makePrivateFile(const QString& path);
// makePrivateFile when the file's folder is closed to group and others, so that what is
// written into a private folder is private too; files elsewhere keep their mode.
bool keepPrivateInFolder(const QString& path);

// Path texts.
// Every "/" becomes "\" (for texts that keep the Windows form, such as shown paths).
void toBackslashes(QString& path);
// Removes one last "/" or "\"; tells whether something was removed.
bool removeTrailingSlash(QString& path);
// Appends "/" unless the text already ends with "/" or "\".
void addPathSeparator(QString& path);
// Replaces \ / : * " < > | by "_" ("?" stays).
QString toValidFileName(const QString& name);
// "D:\Records\a.mp4" -> "D:\"; empty when there is no ":" after position 0.
QString getDriveOfPath(const QString& path);

// zlib. compressFile / uncompressFile result codes:
enum : int {
    kCompressOpenSourceFailed = -1000,
    kCompressOpenDestFailed = -1001,
    kCompressNoMemory = -1002,
    kCompressFailed = -2000,
    kUncompressOpenDestFailed = -1,
    kUncompressOpenSourceFailed = -2,
    kUncompressDataError = -3,
};
// compress2 at the level; returns the zlib result. out holds the stream on Z_OK and is
// empty on any error.
int zlibCompress(const QByteArray& in, QByteArray& out, int level);
// 0 ok, or one of the kCompress* codes.
int compressFile(const QString& src, const QString& dst, int level);
// 0 ok, or one of the kUncompress* codes. The destination is opened (created or
// emptied) before the source; after a data error it holds what was produced before it.
int uncompressFile(const QString& src, const QString& dst);

// INI files, through the platform INI layer.
// The value, cut to 4,095 bytes; empty when absent.
void readIniString(const QString& section, const QString& key, QString& value, const QString& iniFile);
bool writeIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile);
// Every "key=value" line of the section with a key before its first "=" (later
// duplicates win). False when the file cannot be opened.
bool readIniSection(const QString& iniFile, const QString& section, std::map<std::string, std::string>& out);
// Section "VER", key "Ver" of "UpdateInfo.ini" in the program directory.
QString getClientVersion();
// The version to show a user: the client version, or the program's own when no update run
// has recorded one (a program started without the updater).
QString getShownVersion();

// Registry values. This platform has no registry: values live in the per-user INI file
// registryFilePath() ($XDG_CONFIG_HOME, or ~/.config, + "/zentor/registry.ini"). A path
// "ROOT\sub\key\name" is the section "ROOT\sub\key" (names compare without regard to
// case, as registry names do) and the key "name"; the unnamed value of a key is "@".
// A DWORD value is written in decimal or as "0x" hexadecimal.
enum class RegRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    PerformanceText,
    PerformanceNlsText,
    CurrentConfig,
    DynData,
};
// Win32 error numbers of the registry readers.
enum : long {
    kRegSuccess = 0,
    kRegNotFound = 2,          // ERROR_FILE_NOT_FOUND
    kRegInvalidData = 13,      // ERROR_INVALID_DATA
    kRegInvalidParameter = 87, // ERROR_INVALID_PARAMETER
};
const char* regRootName(RegRoot root);
QString registryFilePath();
// Root = text before the first "\" (one of the nine "HKEY_..." names, exactly), value
// name = text after the last "\", sub-key = text between. False with fewer than two "\".
bool parseRegPath(const QString& path, RegRoot& root, QString& subKey, QString& valueName);
long readRegString(const QString& path, QString& value);
long readRegDword(const QString& path, uint32_t* value);
