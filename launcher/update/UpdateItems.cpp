/*
 * Reads job strings, vets file names from an update description and compares local files with
 * their items. isSafeRelativeName is the gate for names that come from a server: it brings them to
 * '/' form and refuses those that could leave the folder, and pathHasLink applies it again before
 * it walks the path on disk. compareFileWithItem builds on computeCheckValue and reports the first
 * difference as a negative code.
 */
#include "launcher/update/UpdateItems.h"

#include "launcher/SysUtils.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/http/WinFile.h"
#include "platform/IniFile.h"
#include "platform/TextTrim.h"

#include <cctype>
#include <sys/stat.h>

using platform::trimmed;

// Empty fields in the middle are kept so that later ones hold their position: "a;;b" gives "a", ""
// and "b", while "a;" gives just "a". An empty string still gives one empty field.
std::vector<std::string> splitJobFields(const std::string& value)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t sep = value.find(';', start);
        fields.push_back(
            trimmed(value.substr(start, sep == std::string::npos ? std::string::npos : sep - start)));
        if (sep == std::string::npos || sep + 1 >= value.size())
            break;
        start = sep + 1;
    }
    return fields;
}

bool isSafeRelativeName(const std::string& name, std::string* normalized)
{
    if (name.empty() || name.size() > 1024)
        return false;
    std::string path = name;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
        // The cast keeps UTF-8 bytes from 0x80 up from turning negative and being taken for
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    if (path[0] == '/' || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        // An empty part also catches "a//b" and a trailing '/', where the last pass starts at the
        // end of the string.
        if (part.empty() || part == "." || part == ".." || trimmed(part) != part)
            return false;
        start = end + 1;
    }
    // Written only on success, so a refused name leaves the caller's string as it was.
    if (normalized)
        *normalized = path;
    return true;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    for (char c : name)
        path += c == '\\' ? '/' : c;
    return path;
}

bool pathHasLink(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    std::string normalized;
    // A name that is not safe is reported like a link, so callers refuse both with one test.
    if (!isSafeRelativeName(name, &normalized))
        return true;
    size_t start = 0;
    while (start <= normalized.size()) {
        size_t end = normalized.find('/', start);
        if (end == std::string::npos)
            end = normalized.size();
        path += '/' + normalized.substr(start, end - start);
        // lstat looks at the link itself, where stat would follow it. For "a/b" below folder it
        // checks folder/a, then folder/a/b; folder itself is not checked.
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return false; // nothing further exists
        if (S_ISLNK(st.st_mode))
            return true;
        start = end + 1;
    }
    return false;
}

bool computeCheckValue(const std::string& path, int checkType, std::string& value)
{
    value.clear();
    // CheckVer and CheckUnknown have no case and end in the default as not computable.
    switch (checkType) {
    case CheckNone:
        return true;
    case CheckMd5:
        return FileMd5Text(path, value);
    case CheckIniVer: {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        char buffer[33] = {};
        platform::IniFile(path).readString("VER", "Ver", "", buffer, sizeof buffer);
        value = buffer;
        return true;
    }
    default:
        return false;
    }
}

int compareFileWithItem(const std::string& path, const SFileItem& item, long long* localSize,
                        std::string* localValue)
{
    struct stat st {};
    // A path that is missing or not a regular file counts as size 0.
    const long long size = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    if (localSize)
        *localSize = size;
    std::string value;
    // Computed before the size test so that localValue is filled even when the answer is -1.
    const bool computed = computeCheckValue(path, item.checkType, value);
    if (localValue)
        *localValue = value;
    if (item.size >= 0 && size != item.size)
        return -1;
    if (!computed)
        return -3;
    if (item.checkType != CheckNone && value != item.checkValue)
        return -2;
    return 0;
}
