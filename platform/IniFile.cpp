#include "platform/IniFile.h"

#include "platform/FileDescriptor.h"
#include "platform/TextTrim.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One line of the file: the raw bytes are kept so that an edit rewrites only the lines
// it touches (comments, spacing and CR-LF endings of the others stay as they were).
struct Line {
    enum class Kind { Blank, Section, Entry };
    std::string raw;
    Kind kind = Kind::Blank;
    std::string name; // section name or key (trimmed); for an entry without "=" the whole line
    std::string value;
    bool hasEquals = false;
};

using platform::trimView;

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

Line parseLine(std::string raw)
{
    Line line;
    std::string_view text = trimView(raw);
    if (text.empty()) {
        line.kind = Line::Kind::Blank;
    } else if (text.front() == '[') {
        line.kind = Line::Kind::Section;
        text.remove_prefix(1);
        const auto close = text.find(']');
        line.name = std::string(trimView(text.substr(0, close)));
    } else {
        line.kind = Line::Kind::Entry;
        const auto eq = text.find('=');
        if (eq == std::string_view::npos) {
            line.name = std::string(text);
        } else {
            line.hasEquals = true;
            line.name = std::string(trimView(text.substr(0, eq)));
            line.value = std::string(trimView(text.substr(eq + 1)));
        }
    }
    line.raw = std::move(raw);
    return line;
}

bool readWholeFile(const std::string& path, std::string& data)
{
    data.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            data.append(chunk, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

std::vector<Line> parse(const std::string& data)
{
    std::vector<Line> lines;
    size_t start = 0;
    // A UTF-8 byte-order mark belongs to the first line's raw bytes but not to its name.
    const bool bom = data.compare(0, 3, "\xEF\xBB\xBF") == 0;
    while (start < data.size()) {
        auto end = data.find('\n', start);
        if (end == std::string::npos)
            end = data.size();
        std::string raw = data.substr(start, end - start);
        if (bom && start == 0) {
            Line line = parseLine(raw.substr(3));
            line.raw = std::move(raw);
            lines.push_back(std::move(line));
        } else {
            lines.push_back(parseLine(std::move(raw)));
        }
        start = end + 1;
    }
    return lines;
}

std::vector<Line> load(const std::string& path)
{
    std::string data;
    if (!readWholeFile(path, data))
        return {};
    return parse(data);
}

// Index range [begin, end) of the entries of the first section with the name; begin is
// the header's index. Nothing when there is no such section.
struct SectionRange {
    size_t header;
    size_t end;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view section,
                                        size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].kind != Line::Kind::Section || !sameName(lines[i].name, section))
            continue;
        size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != Line::Kind::Section)
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

const Line* findKey(const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    const auto range = findSection(lines, section);
    if (!range)
        return nullptr;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Kind::Entry && line.hasEquals && sameName(line.name, key))
            return &line;
    }
    return nullptr;
}

std::string serialise(const std::vector<Line>& lines)
{
    std::string out;
    for (const Line& line : lines) {
        out += line.raw;
        out += '\n';
    }
    return out;
}

// Exclusive lock on "<file>.lock" for the duration of one read-modify-write.
class FileLock {
  public:
    explicit FileLock(const std::string& path)
    {
        const std::string lockPath = path + ".lock";
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};

// Replaces a small file that is rewritten very often, without forcing it to disk: the
// new content goes to a side file that then trades places with the old one in one step
// (renameat2 RENAME_EXCHANGE), so readers see the old or the new content, never a torn
// one. A plain rename over an existing file would be as atomic, but ext4 then writes the
// new file's data back at once (auto_da_alloc), which costs milliseconds per rewrite.
bool swapInFile(const std::string& path, const std::string& data)
{
    const std::string side = path + ".new";
    ::unlink(side.c_str());
    const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    bool ok = !existed || ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = platform::writeAll(fd, data.data(), data.size()) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok && existed && ::renameat2(AT_FDCWD, side.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(side.c_str());
        return true;
    }
    // No file to trade with (or a file system without exchange): an ordinary rename.
    ok = ok && ::rename(side.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(side.c_str());
    return ok;
}

bool hasLineBreak(std::string_view text)
{
    // Two scans of the text: find_first_of looks each character up in the set, a call
    // per character.
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

template <typename Edit> bool modify(const std::string& path, Edit edit)
{
    FileLock lock(path);
    if (!lock.locked())
        return false;
    std::string before;
    const bool existed = readWholeFile(path, before);
    std::vector<Line> lines = parse(before);
    edit(lines);
    const std::string after = serialise(lines);
    // An unchanged file is not rewritten; a file that does not exist is created only
    // when there is something to put in it.
    if ((existed && after == before) || (!existed && lines.empty()))
        return true;
    return replaceFile(path, after);
}

} // namespace

IniFile::IniFile(std::string path) : m_path(std::move(path)) {}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const std::vector<Line> lines = load(m_path);
    // Names are trimmed on reading as on writing, so a name reads back as written.
    if (const Line* line = findKey(lines, trimView(section), trimView(key)))
        return line->value;
    return std::nullopt;
}

size_t IniFile::readString(std::string_view section, std::string_view key, const char* def, char* buffer,
                           size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    const std::optional<std::string> found = value(section, key);
    // Windows trims the default as it trims stored values.
    const std::string text = found ? *found : std::string(trimView(def ? def : ""));
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

bool IniFile::writeString(std::string_view section, std::string_view key, const char* value)
{
    section = trimView(section);
    key = trimView(key);
    // A key starting with '[' would read back as a section header and hide the keys after it.
    if (hasLineBreak(section) || section.find(']') != std::string_view::npos || hasLineBreak(key) ||
        key.find('=') != std::string_view::npos || key.empty() || key.front() == '[')
        return false;
    std::string_view text = value ? std::string_view(value) : std::string_view();
    text = text.substr(0, text.find_first_of("\r\n"));

    return modify(m_path, [&](std::vector<Line>& lines) {
        const auto range = findSection(lines, section);
        const std::string newRaw = std::string(key) + "=" + std::string(text);
        if (!range) {
            if (!value)
                return;
            lines.push_back(parseLine("[" + std::string(section) + "]"));
            lines.push_back(parseLine(newRaw));
            return;
        }
        if (!value) {
            // Every occurrence goes, so that a deleted key cannot resurface from a duplicate.
            auto first = lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
            auto last = lines.begin() + static_cast<std::ptrdiff_t>(range->end);
            lines.erase(std::remove_if(first, last,
                                       [&](const Line& l) {
                                           return l.kind == Line::Kind::Entry && l.hasEquals &&
                                                  sameName(l.name, key);
                                       }),
                        last);
            return;
        }
        size_t lastContent = range->header;
        for (size_t i = range->header + 1; i < range->end; ++i) {
            Line& line = lines[i];
            if (line.kind == Line::Kind::Entry && line.hasEquals && sameName(line.name, key)) {
                if (line.value != text)
                    line = parseLine(line.name + "=" + std::string(text));
                return;
            }
            if (line.kind != Line::Kind::Blank)
                lastContent = i;
        }
        // New keys go after the section's last non-blank line, keeping blank separators.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1), parseLine(newRaw));
    });
}

bool iniText(const std::vector<IniSection>& sections, std::string& out)
{
    std::string data;
    for (const IniSection& section : sections) {
        const std::string_view name = trimView(section.name);
        if (hasLineBreak(name) || name.find(']') != std::string_view::npos)
            return false;
        data.append(1, '[').append(name).append("]\n");
        for (const auto& [rawKey, value] : section.entries) {
            const std::string_view key = trimView(rawKey);
            if (hasLineBreak(key) || key.find('=') != std::string_view::npos || key.empty() ||
                key.front() == '[' || hasLineBreak(value))
                return false;
            data.append(key).append(1, '=').append(value).append(1, '\n');
        }
    }
    out = std::move(data);
    return true;
}

bool IniFile::replaceAll(const std::vector<IniSection>& sections, bool flush)
{
    std::string data;
    if (!iniText(sections, data))
        return false;
    FileLock lock(m_path);
    if (!lock.locked())
        return false;
    return flush ? replaceFile(m_path, data) : swapInFile(m_path, data);
}

bool IniFile::deleteSection(std::string_view section)
{
    section = trimView(section);
    return modify(m_path, [&](std::vector<Line>& lines) {
        while (const auto range = findSection(lines, section)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                        lines.begin() + static_cast<std::ptrdiff_t>(range->end));
        }
    });
}

std::vector<std::string> IniFile::sectionLines(std::string_view section) const
{
    std::vector<std::string> out;
    const std::vector<Line> lines = load(m_path);
    const auto range = findSection(lines, trimView(section));
    if (!range)
        return out;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = lines[i];
        if (line.kind != Line::Kind::Entry)
            continue;
        out.push_back(line.hasEquals ? line.name + "=" + line.value : line.name);
    }
    return out;
}

size_t IniFile::readSection(std::string_view section, char* buffer, size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string text;
    for (const std::string& line : sectionLines(section)) {
        text += line;
        text += '\0';
    }
    if (text.size() + 1 <= size) {
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
        if (text.empty() && size > 1)
            buffer[1] = '\0';
        return text.size();
    }
    std::memcpy(buffer, text.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : load(m_path)) {
        if (line.kind != Line::Kind::Section)
            continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return sameName(n, line.name); });
        if (!seen)
            names.push_back(line.name);
    }
    return names;
}

bool IniRewriteFile::replaceAll(const std::vector<IniSection>& sections)
{
    std::string data;
    if (!iniText(sections, data))
        return false;
    // One page at offset 0 is copied in one step: a signal cannot leave half of it.
    constexpr size_t kOnePage = 4096;
    if (data.size() > kOnePage) {
        m_fd.reset();
        return IniFile(m_path).replaceAll(sections, false);
    }
    // A file removed or replaced meanwhile is opened again by its name.
    struct stat held {};
    if (m_fd.valid() && (::fstat(m_fd.get(), &held) != 0 || held.st_nlink == 0))
        m_fd.reset();
    if (!m_fd.valid()) {
        m_fd.reset(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        struct stat st {};
        if (!m_fd.valid() || ::fstat(m_fd.get(), &st) != 0) {
            m_fd.reset();
            return false;
        }
        m_length = static_cast<size_t>(st.st_size);
    }
    if (m_length > kOnePage) {
        // Left longer by an earlier text: start over with a file of its own length.
        m_fd.reset();
        if (!IniFile(m_path).replaceAll(sections, false))
            return false;
        m_length = data.size();
        return true;
    }
    // Blank lines after the text cover what a longer earlier text left.
    if (data.size() < m_length)
        data.append(m_length - data.size(), '\n');
    for (;;) {
        const ssize_t n = ::pwrite(m_fd.get(), data.data(), data.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != static_cast<ssize_t>(data.size())) {
            m_fd.reset();
            return false;
        }
        break;
    }
    m_length = data.size();
    return true;
}

} // namespace platform
