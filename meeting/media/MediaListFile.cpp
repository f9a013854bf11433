#include "meeting/media/MediaListFile.h"

#include "platform/IniFile.h"
#include "platform/TextTrim.h"

#include <QStringDecoder>

#include <algorithm>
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

// A value's bytes as the entry they read as. The entry is what reads back the same once
// written again: the text decoded with every byte order mark kept (the usual decoding
// drops a leading one, so a written mark would vanish on the next reading), cut to the
// limit in the UTF-8 it is written as (a byte that is no UTF-8 is written as three), at a
// character boundary, without the blanks at its ends, and without the run of byte order
// marks and blanks it may begin with (a mark is no part of a path: a value of nothing
// else is empty).
QString entryOf(const std::string& value)
{
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QByteArray bytes =
        QString(decode(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())))).toUtf8();
    if (static_cast<size_t>(bytes.size()) > kMaxValueBytes) {
        qsizetype end = static_cast<qsizetype>(kMaxValueBytes);
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    const std::string_view kept = platform::trimView(std::string_view(bytes.constData(), bytes.size()));
    QStringDecoder again(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString entry = again(QByteArrayView(kept.data(), static_cast<qsizetype>(kept.size())));
    qsizetype lead = 0;
    while (lead < entry.size() &&
           (entry[lead] == QChar(0xFEFF) ||
            (entry[lead].unicode() < 0x80 && platform::isBlankChar(char(entry[lead].unicode())))))
        ++lead;
    return entry.mid(lead);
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
        if (strcasecmp(key.c_str(), "Amount") == 0) {
            if (!amountSeen)
                amount = std::max(0LL, decimal(platform::trimmed(value)));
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
        const QString path = entryOf(value);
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
