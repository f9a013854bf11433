/*
 * Finds the program's folders, deletes and protects files, runs zlib over buffers and files, and
 * reads settings from INI files. deleteDirContents and removeDirectory call each other to walk a
 * tree, while clearUnlessHeld makes its own walk that asks lock files first. Both file coders set
 * up a stream, hand it to pumpZlib and close the destination through closeWritten. Registry reads
 * split the path with parseRegPath, look the text up in one INI file and, for a DWORD, parse it as
 * a number. The INI readers build a new IniFile on each call, so no settings are kept here between
 * calls.
 */
#include "platform/FileHelpers.h"

#include "platform/DataDir.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

QString envFolder(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // XDG folders must be absolute; a relative one is ignored as the XDG rules say.
    return value.startsWith('/') ? value : QString();
}

// Closes on early returns, where the result of fclose is dropped. A destination whose content
// matters goes through closeWritten instead.
struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr openFile(const QString& path, const char* mode)
{
    return FilePtr(std::fopen(QFile::encodeName(path).constData(), mode));
}

// Closes the destination and tells whether everything written reached the file.
bool closeWritten(FilePtr& file)
{
    // release gives up ownership first, so the deleter does not close the stream a second time.
    // fclose flushes the stdio buffer, which is why a write error may show up only here.
    return std::fclose(file.release()) == 0;
}

// Size of each of the two buffers; it has to fit zlib's uInt counters avail_in and avail_out.
constexpr size_t kChunkBytes = 2 * 1024 * 1024;

enum class ZlibDirection { Compress, Uncompress };

// Runs one zlib stream (set up by the caller) from in to out, kChunkBytes at a time
// through the two buffers. False on a read, write or stream error, and when the
// compressed input ends before its stream does.
bool pumpZlib(z_stream& strm, ZlibDirection direction, FILE* in, FILE* out, unsigned char* inBuf,
              unsigned char* outBuf)
{
    const bool inflating = direction == ZlibDirection::Uncompress;
    int flush = Z_NO_FLUSH;
    int result = Z_OK;
    do {
        const size_t n = std::fread(inBuf, 1, kChunkBytes, in);
        // Zero bytes while inflating means the stream's end was never reached. While compressing
        // it is normal: an empty source still gets one Z_FINISH round and becomes a valid empty
        // stream.
        if (std::ferror(in) || (inflating && n == 0))
            return false;
        // End of file is noticed only by a read that comes up short. A source of exactly 2 MiB
        // therefore takes a second round with n = 0, and that round finishes the stream.
        flush = !inflating && std::feof(in) ? Z_FINISH : Z_NO_FLUSH;
        strm.next_in = inBuf;
        strm.avail_in = static_cast<uInt>(n);
        // A full output buffer may mean that more is waiting, so the same input goes on until a
        // call leaves room. A chunk that inflates to 5 MiB is written as 2, 2 and 1 MiB.
        do {
            strm.next_out = outBuf;
            strm.avail_out = static_cast<uInt>(kChunkBytes);
            result = inflating ? inflate(&strm, Z_NO_FLUSH) : deflate(&strm, flush);
            // Z_BUF_ERROR is deliberately let through: it only says that no progress was possible,
            // as when the call before filled the buffer exactly. Then have is 0 and the inner loop
            // ends.
            if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR ||
                result == Z_STREAM_ERROR)
                return false;
            const size_t have = kChunkBytes - strm.avail_out;
            if (std::fwrite(outBuf, 1, have, out) != have)
                return false;
        } while (strm.avail_out == 0);
    } while (inflating ? result != Z_STREAM_END : flush != Z_FINISH);
    return true;
}

} // namespace

QString getExeDir()
{
    return QString::fromStdString(platform::programDir());
}

QString getAppDataDir()
{
    return QString::fromStdString(platform::zentorDataDir());
}

QString getDocumentsDir()
{
    // The documents folder is named even where it was never made (a fresh account, a
    // server's home): a dialog opened there would start in the working directory, the
    // program folder. The home folder stands in for it then.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return withSlash(docs);
    const QString home = QDir::homePath();
    if (!home.isEmpty() && QFileInfo(home).isDir())
        return withSlash(home);
    return "/";
}

// lstat looks at the entry itself, so a link whose target is gone still counts as existing and
// deleteFile can remove it.
bool fileExists(const char* path)
{
    struct stat st {};
    return path && ::lstat(path, &st) == 0;
}

bool clearReadOnly(const char* path)
{
    struct stat st {};
    // Links are skipped because chmod would follow them and change the target. The mask drops the
    // file type bits: a mode of 0444 becomes 0644.
    if (path && ::lstat(path, &st) == 0 && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        ::chmod(path, (st.st_mode & 07777) | S_IWUSR);
    return true;
}

bool makePrivateDir(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (path.isEmpty())
        return false;
    // mkdir -p, one level at a time.
    for (int i = 1; i <= path.size(); ++i) {
        // Stops only at a "/" or at the end, and the part excludes the slash at i. "/a/b" tries
        // "/a" at i = 2 and "/a/b" at i = 4.
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray part = path.left(i);
        // EEXIST is accepted for whatever stands there, so the lstat below has to confirm that the
        // last level is a folder. Parents that already existed keep their mode; those made here
        // get 0700 at most.
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    QByteArray bare = path;
    // With a trailing slash lstat would follow a link to a folder, and the link would pass as the
    // folder itself. A lone "/" is kept.
    while (bare.size() > 1 && bare.endsWith('/'))
        bare.chop(1);
    if (::lstat(bare.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return (st.st_mode & 07777) == 0700 || ::chmod(bare.constData(), 0700) == 0;
}

bool makePrivateFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (name.isEmpty() || ::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    // The mask 07700 keeps the owner's and the special bits: 0644 becomes 0600 and 0755 becomes
    // 0700. A file already closed to others is not touched.
    return (st.st_mode & 077) == 0 || ::chmod(name.constData(), st.st_mode & 07700) == 0;
}

bool keepPrivateInFolder(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    // The parent is taken from the text alone: "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt"
    // gives ".".
    const QByteArray folder = QFile::encodeName(slash > 0 ? path.left(slash) : slash == 0 ? "/" : ".");
    struct stat st {};
    // True here means that there was nothing to do, also when the folder cannot be examined. False
    // can come only from makePrivateFile.
    if (::stat(folder.constData(), &st) != 0 || (st.st_mode & 077) != 0)
        return true;
    return makePrivateFile(path);
}

bool deleteFile(const char* path, bool mustExist)
{
    if (!fileExists(path))
        return !mustExist;
    clearReadOnly(path);
    return ::unlink(path) == 0;
}

bool deleteDirContents(const char* folder)
{
    // An empty path would name the root folder (or, read the Windows way, the current
    // one): never a folder to empty.
    if (!folder || !*folder)
        return true;
    std::string base = folder;
    if (base.empty() || base.back() != '/')
        base += '/';
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return true;
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = base + name;
        struct stat st {};
        // An entry that cannot be examined counts as a failure, even if someone else removed it
        // since it was listed.
        if (::lstat(path.c_str(), &st) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (!removeDirectory((path + "/").c_str()))
                ok = false;
        } else if (!deleteFile(path.c_str(), false)) {
            ok = false;
        }
    }
    ::closedir(dir);
    return ok;
}

// deleteDirContents gives true for a folder it cannot list, so in that case rmdir decides the
// result. A null folder gives false, and if something inside could not be deleted, rmdir is not
// tried.
bool removeDirectory(const char* folder)
{
    const bool contents = deleteDirContents(folder);
    return contents && folder && ::rmdir(folder) == 0;
}

namespace {

bool isLockFileName(const std::string& name)
{
    // The length must exceed 5, so a file named just ".lock" is an ordinary entry.
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0;
}

// Empties folder (with a trailing "/") as deleteDirContents does, but for folders that a
// running program holds: one whose lock file ("*.lock") is locked by anyone (flock) is left
// whole. An unheld folder is emptied while this holds its lock files, which stay, so a
// program that starts using the folder meanwhile waits for the lock and then finds its
// folder. True when the folder was held (and so left).
bool clearUnlessHeld(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    // The names are collected first, so that every lock of this folder is tried before anything in
    // it is deleted. It also closes the directory before the recursion, which would otherwise hold
    // one descriptor open per level.
    std::vector<std::string> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            entries.push_back(name);
    }
    ::closedir(dir);
    std::vector<int> locks;
    auto release = [&locks] {
        for (int fd : locks)
            ::close(fd);
    };
    for (const std::string& name : entries) {
        if (!isLockFileName(name))
            continue;
        // O_NONBLOCK keeps a named pipe with such a name from blocking the open.
        const int fd = ::open((folder + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue; // a folder or a link named so: no lock, an ordinary entry
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        // Stored before the lock is tried, so release also closes this descriptor when the folder
        // turns out to be held.
        locks.push_back(fd);
        // Any failure to lock counts as held, the cautious reading. Nothing in this folder has
        // been deleted yet at this point.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            release();
            return true;
        }
    }
    for (const std::string& name : entries) {
        const std::string path = folder + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // rmdir is expected to fail, and is ignored, when the subfolder still contains its
            // lock files or a held folder deeper down. That is how the parents of a held folder
            // survive.
            if (!clearUnlessHeld(path + "/"))
                ::rmdir(path.c_str());
        } else if (!(S_ISREG(st.st_mode) && isLockFileName(name) && !locks.empty())) {
            deleteFile(path.c_str(), false);
        }
    }
    // The locks are let go only after the last deletion, so a program waiting for one never sees
    // the folder half emptied.
    release();
    return false;
}

} // namespace

void clearTmpDir()
{
    clearUnlessHeld(QFile::encodeName(getExeDir() + "Tmp/").toStdString());
    clearUnlessHeld(QFile::encodeName(getAppDataDir() + "Tmp/").toStdString());
}

bool readFileAll(const QString& path, QByteArray& data)
{
    QFile file(path);
    // data is left as it was when the file cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}

void toBackslashes(QString& path)
{
    path.replace('/', '\\');
}

bool removeTrailingSlash(QString& path)
{
    if (path.endsWith('/') || path.endsWith('\\')) {
        path.chop(1);
        return true;
    }
    return false;
}

void addPathSeparator(QString& path)
{
    if (!path.endsWith('/') && !path.endsWith('\\'))
        path += '/';
}

// Replaces one character by one, so the length stays the same: "a:b/c" becomes "a_b_c". An empty
// name stays empty.
QString toValidFileName(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        switch (c.unicode()) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '"':
        case '<':
        case '>':
        case '|':
            c = '_';
            break;
        default:
            break;
        }
    }
    return out;
}

QString getDriveOfPath(const QString& path)
{
    const int colon = path.indexOf(':');
    if (colon <= 0)
        return {};
    return path.left(colon) + ":\\";
}

int zlibCompress(const QByteArray& in, QByteArray& out, int level)
{
    const uLong inBytes = static_cast<uLong>(in.size());
    // Input size + 2,048 holds any stream up to a few MiB; compressBound covers the
    // rest, so that large incompressible input does not fail.
    const uLong capacity = std::max<uLong>(inBytes + 2048, compressBound(inBytes));
    out.resize(static_cast<qsizetype>(capacity));
    // Goes in as the room available and comes back as the stream's length. For 1,000 input bytes
    // the room is 3,048, and out is then cut to what was used.
    uLongf outBytes = capacity;
    const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &outBytes,
                                 reinterpret_cast<const Bytef*>(in.constData()), inBytes, level);
    if (result == Z_OK)
        out.resize(static_cast<qsizetype>(outBytes));
    else
        out.clear();
    return result;
}

int compressFile(const QString& src, const QString& dst, int level)
{
    // The source is opened first, so a missing source does not create or empty the destination. A
    // later failure leaves the partly written destination on disk for the caller to deal with.
    FilePtr in = openFile(src, "rb");
    if (!in)
        return kCompressOpenSourceFailed;
    FilePtr out = openFile(dst, "wb");
    if (!out)
        return kCompressOpenDestFailed;
    // The nothrow form gives null instead of an exception, so that a lack of memory can be
    // reported as a result code.
    std::unique_ptr<unsigned char[]> inBuf(new (std::nothrow) unsigned char[kChunkBytes]);
    std::unique_ptr<unsigned char[]> outBuf(new (std::nothrow) unsigned char[kChunkBytes]);
    if (!inBuf || !outBuf)
        return kCompressNoMemory;

    // Zeroing the structure leaves the allocator fields null, which makes zlib use its default
    // ones.
    z_stream strm{};
    const int init = deflateInit(&strm, level);
    // An invalid level ends here too, as kCompressFailed.
    if (init != Z_OK)
        return init == Z_MEM_ERROR ? kCompressNoMemory : kCompressFailed;

    bool ok = pumpZlib(strm, ZlibDirection::Compress, in.get(), out.get(), inBuf.get(), outBuf.get());
    deflateEnd(&strm);
    // A failed final flush (a full disk) is a failed compression, not a success.
    ok = closeWritten(out) && ok;
    return ok ? 0 : kCompressFailed;
}

int uncompressFile(const QString& src, const QString& dst)
{
    FilePtr out = openFile(dst, "wb");
    if (!out)
        return kUncompressOpenDestFailed;
    FilePtr in = openFile(src, "rb");
    if (!in)
        return kUncompressOpenSourceFailed;
    std::unique_ptr<unsigned char[]> inBuf(new (std::nothrow) unsigned char[kChunkBytes]);
    std::unique_ptr<unsigned char[]> outBuf(new (std::nothrow) unsigned char[kChunkBytes]);
    // There is no separate code for a lack of memory when uncompressing; it is reported as a data
    // error.
    if (!inBuf || !outBuf)
        return kUncompressDataError;

    z_stream strm{};
    if (inflateInit(&strm) != Z_OK)
        return kUncompressDataError;

    bool ok = pumpZlib(strm, ZlibDirection::Uncompress, in.get(), out.get(), inBuf.get(), outBuf.get());
    inflateEnd(&strm);
    // closeWritten comes first so that it runs even when the pump failed.
    ok = closeWritten(out) && ok;
    return ok ? 0 : kUncompressDataError;
}

void readIniString(const QString& section, const QString& key, QString& value, const QString& iniFile)
{
    char buffer[4096];
    const platform::IniFile ini(QFile::encodeName(iniFile).toStdString());
    const size_t n = ini.readString(section.toStdString(), key.toStdString(), "", buffer, sizeof buffer);
    value = QString::fromUtf8(buffer, static_cast<qsizetype>(n));
}

bool writeIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile)
{
    platform::IniFile ini(QFile::encodeName(iniFile).toStdString());
    // The pointer passed is never null, so an empty value is stored as "key=". A null would make
    // IniFile delete the key instead.
    return ini.writeString(section.toStdString(), key.toStdString(), value.toStdString().c_str());
}

bool readIniSection(const QString& iniFile, const QString& section, std::map<std::string, std::string>& out)
{
    // Cleared before any check, so a false result leaves an empty map.
    out.clear();
    const std::string path = QFile::encodeName(iniFile).toStdString();
    struct stat st {};
    // Checked separately because readSection returns 0 for an unreadable file just as for an empty
    // section.
    if (::stat(path.c_str(), &st) != 0 || ::access(path.c_str(), R_OK) != 0)
        return false;
    // The section text cannot be longer than the file (one NUL stands for each line
    // break) apart from the final NULs.
    const size_t size = static_cast<size_t>(st.st_size) + 2;
    std::string buffer(size, '\0');
    const size_t n = platform::IniFile(path).readSection(section.toStdString(), buffer.data(), size);
    size_t start = 0;
    // Pieces are separated by NULs and n excludes the final one. "x=1", NUL, "y=2", NUL gives n =
    // 8; the pieces start at 0 and 4, and start = 8 ends the loop.
    while (start < n) {
        size_t end = buffer.find('\0', start);
        if (end == std::string::npos || end > n)
            end = n;
        const std::string piece = buffer.substr(start, end - start);
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c". The map tells "Key"
        // from "key" and keeps the last duplicate, while IniFile::value ignores case and takes the
        // first.
        const auto eq = piece.find('=');
        if (eq != std::string::npos && eq > 0)
            out[piece.substr(0, eq)] = piece.substr(eq + 1);
        start = end + 1;
    }
    return true;
}

QString getClientVersion()
{
    QString version;
    readIniString("VER", "Ver", version, getExeDir() + "UpdateInfo.ini");
    return version;
}

QString getShownVersion()
{
    const QString version = getClientVersion();
    return version.isEmpty() ? QStringLiteral(ZT_PROGRAM_VERSION) : version;
}

namespace {
// Indexed by the numeric value of RegRoot, so both lists must keep the same order and length.
const char* const kRegRootNames[] = {
    "HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",       "HKEY_USERS",
    "HKEY_PERFORMANCE_DATA", "HKEY_PERFORMANCE_TEXT", "HKEY_PERFORMANCE_NLSTEXT", "HKEY_CURRENT_CONFIG",
    "HKEY_DYN_DATA",
};

// Looks the value up; kRegSuccess with its text, or the error.
long readRegText(const QString& path, std::string& text)
{
    RegRoot root{};
    QString subKey;
    QString valueName;
    if (!parseRegPath(path, root, subKey, valueName))
        return kRegInvalidData;
    const QString section = QString(regRootName(root)) + "\\" + subKey;
    const platform::IniFile ini(QFile::encodeName(registryFilePath()).toStdString());
    const auto value =
        ini.value(section.toStdString(), valueName.isEmpty() ? std::string("@") : valueName.toStdString());
    // A missing file, section or key all end here, since IniFile treats an unreadable file as one
    // without lines.
    if (!value)
        return kRegNotFound;
    text = *value;
    return kRegSuccess;
}
} // namespace

// root is not range-checked; it must be one of the enumerators.
const char* regRootName(RegRoot root)
{
    return kRegRootNames[static_cast<int>(root)];
}

QString registryFilePath()
{
    QString base = envFolder("XDG_CONFIG_HOME");
    // An unset and a relative XDG_CONFIG_HOME both arrive here as an empty text. ".config" is
    // joined without a slash, so the home folder has to end in one.
    if (base.isEmpty())
        base = QString::fromStdString(platform::homeDir()) + ".config";
    return withSlash(base) + "zentor/registry.ini";
}

// For "HKEY_CURRENT_USER\Software\App\Name" first is 17 and last is 30, so the sub-key is the 12
// characters "Software\App" and the value name is "Name". The outputs are written only when the
// root is known. A path that ends in "\" gives an empty value name, which readRegText looks up as
// "@".
bool parseRegPath(const QString& path, RegRoot& root, QString& subKey, QString& valueName)
{
    const int first = path.indexOf('\\');
    const int last = path.lastIndexOf('\\');
    if (first < 0 || first >= last)
        return false;
    const QString rootName = path.left(first);
    for (int i = 0; i < static_cast<int>(std::size(kRegRootNames)); ++i) {
        if (rootName == QLatin1String(kRegRootNames[i])) {
            root = static_cast<RegRoot>(i);
            subKey = path.mid(first + 1, last - first - 1);
            valueName = path.mid(last + 1);
            return true;
        }
    }
    return false;
}

// value keeps its old content unless the result is kRegSuccess.
long readRegString(const QString& path, QString& value)
{
    std::string text;
    const long result = readRegText(path, text);
    if (result == kRegSuccess)
        value = QString::fromUtf8(text.c_str());
    return result;
}

long readRegDword(const QString& path, uint32_t* value)
{
    if (!value)
        return kRegInvalidParameter;
    std::string text;
    const long result = readRegText(path, text);
    if (result != kRegSuccess)
        return result;
    // A bare "0x" is too short to count as hexadecimal; it is then read as decimal, stops at the
    // "x" and is rejected below.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = text.c_str() + (hex ? 2 : 0);
    // strtoull would accept a sign or a leading space, and would turn "-1" into a huge number, so
    // these are refused beforehand. An empty text is refused as well.
    if (*digits == '\0' || *digits == '-' || *digits == '+' || *digits == ' ')
        return kRegInvalidData;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would look
    // like a new one.
    errno = 0;
    const unsigned long long number = std::strtoull(digits, &end, hex ? 16 : 10);
    // The whole text must be digits and fit 32 bits: "0x1F" gives 31, while "12ab" and
    // "4294967296" give kRegInvalidData. *value is then left unchanged.
    if (errno != 0 || *end != '\0' || number > 0xFFFFFFFFull)
        return kRegInvalidData;
    *value = static_cast<uint32_t>(number);
    return kRegSuccess;
}
