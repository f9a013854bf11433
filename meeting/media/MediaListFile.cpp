#include "meeting/media/MediaListFile.h"

#include "platform/IniFile.h"
#include "platform/TextTrim.h"

#include <cctype>
#include <map>
#include <strings.h>

namespace medialist {

namespace {

constexpr const char* kSection = "Media";

// A non-negative decimal number without sign or spaces; -1 for anything else.
long long decimal(const std::string& text)
{
    if (text.empty() || text.size() > 18)
        return -1;
    long long n = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

QStringList entriesOf(const std::vector<std::string>& sectionLines)
{
    long long amount = 0;
    bool amountSeen = false;
    // Only keys below Amount count, so the entries are collected first and the count is
    // bounded by the file, never by the number it states.
    std::map<long long, std::string> byIndex;
    for (const std::string& line : sectionLines) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        // A carriage return ends the value, as it does when the value is written.
        value = value.substr(0, value.find('\r'));
        if (value.size() > kMaxValueBytes) {
            // Cut to the limit, but never inside a UTF-8 character.
            size_t end = kMaxValueBytes;
            while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80)
                --end;
            value.resize(end);
        }
        // Blanks the cuts leave at the end go, as the file's reader drops them: a value
        // reads the same before and after the list is written again.
        value = platform::trimmed(value);
        if (strcasecmp(key.c_str(), "Amount") == 0) {
            if (!amountSeen)
                amount = std::max(0LL, decimal(value));
            amountSeen = true;
            continue;
        }
        const long long index = decimal(key);
        if (index >= 0)
            byIndex.emplace(index, std::move(value)); // the first occurrence wins
    }
    QStringList paths;
    for (const auto& [index, value] : byIndex) {
        if (index >= amount)
            break;
        // Emptiness is judged on the text: a lone byte order mark reads as nothing.
        const QString path = QString::fromStdString(value);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

QStringList load(const QString& file)
{
    const platform::IniFile ini(file.toStdString());
    return entriesOf(ini.sectionLines(kSection));
}

bool save(const QString& file, const QStringList& paths)
{
    platform::IniSection section;
    section.name = kSection;
    section.entries.emplace_back("Amount", std::to_string(paths.size()));
    for (int i = 0; i < paths.size(); ++i)
        section.entries.emplace_back(std::to_string(i), paths.at(i).toStdString());
    platform::IniFile ini(file.toStdString());
    return ini.replaceAll({section});
}

} // namespace medialist
