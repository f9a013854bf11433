// INI files with the semantics of the Windows private-profile functions, which the
// settings and configuration files of the system were designed around:
// - section and key names compare without regard to ASCII case;
// - no escaping and no comment stripping inside values (";" in a value is kept);
// - spaces and tabs around names and values are trimmed on reading;
// - the first occurrence of a section or key wins on reading;
// - writing a key creates the file and the section; a null value deletes the key.
//
// Every change rewrites the file through a temporary file and a rename, under an
// exclusive lock on a side file ("<file>.lock"), so readers never see a torn file and
// two writers (threads or processes) never lose each other's keys. New files are
// created with mode 0600 (they may hold meeting keys and passwords); an existing file
// keeps its mode.
//
// Text is handled as bytes (UTF-8 on this platform). A value is stored up to its first
// line break: a break would otherwise let a value forge further keys or sections.
#pragma once

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One section of a whole-file write: its name and its keys with their values, in order.
struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
};

class IniFile {
  public:
    explicit IniFile(std::string path);

    const std::string& path() const { return m_path; }

    // The value of the key, or nothing when the file, section or key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // GetPrivateProfileString: copies the value (def when absent, "" when def is null)
    // into buffer, cut to size - 1 bytes and NUL-terminated; returns the bytes copied.
    size_t readString(std::string_view section, std::string_view key, const char* def, char* buffer,
                      size_t size) const;

    // WritePrivateProfileString with a section and a key: value null deletes the key.
    // False when the file cannot be written, or a name holds a character the format
    // cannot carry (line breaks; "=" in a key or "[" at its start; "]" in a section name).
    bool writeString(std::string_view section, std::string_view key, const char* value);
    bool deleteKey(std::string_view section, std::string_view key)
    {
        return writeString(section, key, nullptr);
    }
    // Removes the section with all its keys (every occurrence). An absent section is
    // not an error.
    bool deleteSection(std::string_view section);

    // The section's lines as GetPrivateProfileSection gives them: "key=value" with
    // names and values trimmed; lines without "=" as they stand (trimmed); blank lines
    // left out.
    std::vector<std::string> sectionLines(std::string_view section) const;
    // GetPrivateProfileSection: the lines, each NUL-terminated, followed by one more
    // NUL. Returns the bytes written without the final NUL; when the buffer is too
    // small the text is cut and the result is size - 2.
    size_t readSection(std::string_view section, char* buffer, size_t size) const;

    // Replaces the whole file with these sections in one atomic step, under the lock.
    // flush unset skips forcing the data to disk (and the side file "<file>.new" trades
    // places with the file): for a file rewritten many times a second whose loss after a
    // power cut only costs a restart of the work it records.
    // False, with the file unchanged, when a name or value cannot be carried or the file
    // cannot be written.
    bool replaceAll(const std::vector<IniSection>& sections, bool flush = true);

    // Names of the sections in file order, each once.
    std::vector<std::string> sectionNames() const;

  private:
    std::string m_path;
};

// The text replaceAll writes for these sections; false when a name or value cannot be
// carried (the same rules as replaceAll).
bool iniText(const std::vector<IniSection>& sections, std::string& out);

// A small INI file that one owner rewrites after every step of its work (a download's
// ranges): kept open, each rewrite is one write at offset 0, padded with blank lines to
// the longest text written so far, so the file never has to shrink. A write that fits
// in one page is not split by a signal, so a process killed at any point leaves the old
// text or the new one whole; a longer text goes through IniFile::replaceAll. Costs no
// file creation, rename or lock per rewrite. Readers read it as any INI file; not for a
// file that other writers share.
class IniRewriteFile {
  public:
    explicit IniRewriteFile(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    // False, with the file unchanged, when a name or value cannot be carried or the file
    // cannot be written.
    bool replaceAll(const std::vector<IniSection>& sections);
    // Lets go of the file (before it is removed or renamed).
    void close() { m_fd.reset(); }

  private:
    std::string m_path;
    FileDescriptor m_fd;
    size_t m_length = 0;
};

} // namespace platform
