// The start parameters' text reaches the launcher and the meeting run from web pages,
// the web server and the "meetinfo" file. Input: the blob. Whatever decodes must read
// as lines without fault, and the text must survive being written and read again.
#include "platform/MeetParamText.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray blob(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray prefix;
    QByteArray text;
    if (!decodeMeetParamText(blob, prefix, text)) {
        if (!text.isEmpty())
            std::abort();
        return 0;
    }
    if (!text.startsWith('-') || text.contains('\0') || !blob.startsWith(prefix) || !prefix.endsWith(':'))
        std::abort();

    QByteArray lines;
    const bool linesOk = readMeetParamLines(text, [&lines](const QByteArray& key, const QByteArray& value) {
        if (key.contains('\n') || key.contains('=') || value.contains('\n') || value.contains('='))
            std::abort();
        lines += key + '=' + value + '\n';
    });
    // The lines read, written again, read as the same lines.
    QByteArray again;
    if (!readMeetParamLines(lines,
                            [&again](const QByteArray& key, const QByteArray& value) {
                                again += key + '=' + value + '\n';
                            }) ||
        again != lines)
        std::abort();
    (void)linesOk;

    QByteArray prefix2;
    QByteArray text2;
    if (!decodeMeetParamText(encodeMeetParamText(prefix, text), prefix2, text2) || prefix2 != prefix ||
        text2 != text)
        std::abort();
    return 0;
}
