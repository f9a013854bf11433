/*
 * Converts between raw bytes and Base64 text and turns small texts into numbers, flags, times and
 * ids. The Base64 functions build on each other: the block functions do the bit work on one group,
 * the buffer functions check sizes and loop over groups, and the string functions size the output.
 * decodeBase64 calls the block decoder itself, because it treats a damaged group differently from
 * base64DecodeBuffer. What outlasts a call is the decode table, built on first use, and the run id
 * and counter behind makeRequestId.
 */
#include "platform/TextHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <QUuid>
#include <atomic>
#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr signed char kInvalid = -1;

struct DecodeTable {
    signed char values[128];
    DecodeTable()
    {
        // Entries are one byte wide, so this fill makes every character invalid until the loop
        // overwrites the slots of the alphabet.
        std::memset(values, kInvalid, sizeof(values));
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        // Padding decodes as zero bits; the decoder never strips it.
        values[static_cast<unsigned char>('=')] = 0;
    }
};

int decodeValue(char c)
{
    static const DecodeTable table;
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 128 up, such as those of UTF-8 text, would index past the table.
    if (u >= 128)
        return kInvalid;
    return table.values[u];
}

} // namespace

int base64EncodedLength(int bytes)
{
    if (bytes <= 0)
        return 0;
    // Rounds up to whole groups: 4 bytes give 4 * (6 / 3) = 8 characters. A terminating NUL is not
    // counted.
    return 4 * ((bytes + 2) / 3);
}

int base64DecodedLength(int chars)
{
    if (chars <= 0)
        return 0;
    return 3 * (chars / 4);
}

// Cuts 24 bits into four six-bit indexes: the bytes of "Man" (77, 97, 110) give 19, 22, 5 and 46,
// which is "TWFu".
void base64EncodeBlock(const unsigned char in[3], char out[4])
{
    out[0] = kAlphabet[in[0] >> 2];
    out[1] = kAlphabet[((in[0] & 3) << 4) | (in[1] >> 4)];
    out[2] = kAlphabet[((in[1] & 15) << 2) | (in[2] >> 6)];
    out[3] = kAlphabet[in[2] & 63];
}

// out is written only after all four characters have proved valid, so a false return leaves it
// untouched.
bool base64DecodeBlock(const char in[4], unsigned char out[3])
{
    int v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = decodeValue(in[i]);
        if (v[i] == kInvalid)
            return false;
    }
    out[0] = static_cast<unsigned char>((v[0] << 2) | (v[1] >> 4));
    out[1] = static_cast<unsigned char>(((v[1] & 15) << 4) | (v[2] >> 2));
    out[2] = static_cast<unsigned char>(((v[2] & 3) << 6) | v[3]);
    return true;
}

int base64EncodeBuffer(const char* data, int length, char* buffer, int bufferSize)
{
    if (length < 0 || (length > 0 && !data))
        return -1;
    const int needed = base64EncodedLength(length);
    if (bufferSize < needed || (needed > 0 && !buffer))
        return -1;
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    int written = 0;
    int remaining = length;
    // Stops at three or fewer, so a full last group also takes the tail path below: length 6 runs
    // the loop once and leaves 3.
    while (remaining > 3) {
        base64EncodeBlock(in, buffer + written);
        in += 3;
        remaining -= 3;
        written += 4;
    }
    if (remaining > 0) {
        unsigned char last[3] = {0, 0, 0};
        std::memcpy(last, in, static_cast<size_t>(remaining));
        char chars[4];
        base64EncodeBlock(last, chars);
        // One remaining byte keeps characters 0 and 1 and gets two '='; three remaining bytes keep
        // all four characters.
        for (int i = 0; i < 4; ++i)
            buffer[written + i] = i <= remaining ? chars[i] : '=';
        written += 4;
    }
    return written;
}

int base64DecodeBuffer(const char* data, int length, char* buffer, int bufferSize)
{
    if (length < 0 || length % 4 != 0 || (length > 0 && !data))
        return -1;
    const int needed = base64DecodedLength(length);
    if (bufferSize < needed || (needed > 0 && !buffer))
        return -1;
    int written = 0;
    for (int pos = 0; pos < length; pos += 4) {
        if (!base64DecodeBlock(data + pos, reinterpret_cast<unsigned char*>(buffer) + written))
            return -1;
        written += 3;
    }
    return written;
}

// in and out must be separate strings, since out is overwritten before in is read.
bool encodeBase64(const std::string& in, std::string& out)
{
    const int length = static_cast<int>(in.size());
    out.assign(static_cast<size_t>(base64EncodedLength(length)), '\0');
    if (out.empty())
        return true;
    return base64EncodeBuffer(in.data(), length, &out[0], static_cast<int>(out.size())) >= 0;
}

// out has its full decoded size even on failure: the bytes from the damaged group on are zero, and
// a length that is no multiple of four leaves nothing but zeros.
bool decodeBase64(const std::string& in, std::string& out)
{
    const int length = static_cast<int>(in.size());
    out.assign(static_cast<size_t>(base64DecodedLength(length)), '\0');
    if (length % 4 != 0)
        return false;
    // Group by group, so that a damaged group keeps the text decoded before it.
    for (int pos = 0; pos < length; pos += 4) {
        auto* dst = reinterpret_cast<unsigned char*>(&out[static_cast<size_t>(pos / 4 * 3)]);
        if (!base64DecodeBlock(in.data() + pos, dst)) {
            std::memset(dst, 0, 3);
            return false;
        }
    }
    return true;
}

// def stands in for an empty text only; a text that is no decimal int, or overflows one, gives 0.
int strToInt(const QString& text, int def)
{
    if (text.isEmpty())
        return def;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

bool strToBool(const QString& text, bool def)
{
    if (text.isEmpty())
        return def;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool stdStrToBool(const std::string& text, bool def)
{
    if (text.empty())
        return def;
    static const char kTrue[] = "true";
    if (text.size() != sizeof(kTrue) - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kTrue[i])
            return false;
    }
    return true;
}

// 3725 gives "01:02:05" and 65 gives "01:05"; negative input counts as 0.
QString secondsToTimeText(int secs)
{
    if (secs < 0)
        secs = 0;
    const int hours = secs / 3600;
    const int minutes = secs % 3600 / 60;
    const int seconds = secs % 60;
    QString text;
    if (hours > 0)
        text = QString::asprintf("%02d:", hours);
    text += QString::asprintf("%02d:%02d", minutes, seconds);
    return text;
}

QString utcToLocalTimeText(const QString& utc)
{
    // The character at index 10 is skipped unread, so a blank or a 'T' may separate date and time.
    // The rest must be just hh:mm:ss; a trailing zone or fraction gives an empty result.
    const QDate date = QDate::fromString(utc.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(utc.mid(11), QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return QString();
    const QDateTime when(date, time, QTimeZone::utc());
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString newUuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString makeRequestId()
{
    // The run id tells processes apart, and the atomic counter tells calls within one process
    // apart on any thread.
    static const QString runId = newUuidString();
    static std::atomic<int> counter{1};
    return QStringLiteral("%1-%2").arg(runId).arg(counter.fetch_add(1));
}

// Truncates to fit and still terminates: size 4 turns "hello" into "hel" and returns 3. A null src
// gives an empty text.
int copyString(char* dst, const char* src, int size)
{
    if (!dst || size <= 0)
        return 0;
    int copied = 0;
    if (src) {
        while (copied < size - 1 && src[copied] != '\0') {
            dst[copied] = src[copied];
            ++copied;
        }
    }
    dst[copied] = '\0';
    return copied;
}

QByteArray redactSecret(const QByteArray& value)
{
    return QByteArray("<redacted ") + QByteArray::number(value.size()) + " bytes>";
}

QString escapeRichText(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    // This must follow toHtmlEscaped, which would otherwise escape the '&' of this entity again.
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}
