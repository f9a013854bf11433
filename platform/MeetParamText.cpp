#include "platform/MeetParamText.h"

#include "platform/TextHelpers.h"

bool decodeMeetParamText(const QByteArray& blob, QByteArray& prefix, QByteArray& text)
{
    prefix.clear();
    text.clear();
    if (blob.left(4).toLower() != "ztmt")
        return false;
    const qsizetype colon = blob.indexOf(':');
    if (colon < 4)
        return false;
    prefix = blob.left(colon + 1);

    const char* body = blob.constData() + colon + 1;
    const qsizetype bodySize = blob.size() - colon - 1;
    if (bodySize % 4 != 0)
        return false;
    QByteArray decoded(bodySize / 4 * 3, Qt::Uninitialized);
    qsizetype decodedSize = 0;
    // A damaged group keeps the text decoded before it.
    for (qsizetype pos = 0; pos < bodySize; pos += 4) {
        if (!base64DecodeBlock(body + pos, reinterpret_cast<unsigned char*>(decoded.data()) + decodedSize))
            break;
        decodedSize += 3;
    }
    decoded.truncate(decodedSize);
    const qsizetype zero = decoded.indexOf('\0');
    if (!decoded.startsWith('-'))
        return false;
    text = zero < 0 ? decoded : decoded.left(zero);
    return true;
}

QByteArray encodeMeetParamText(const QByteArray& prefix, const QByteArray& text)
{
    const qsizetype zero = text.indexOf('\0');
    return prefix + (zero < 0 ? text : text.left(zero)).toBase64();
}

bool readMeetParamLines(const QByteArray& text,
                        const std::function<void(const QByteArray& key, const QByteArray& value)>& take)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const qsizetype eq = text.indexOf('=', start);
        if (end > start) {
            if (eq < 0 || eq >= end)
                return false;
            qsizetype valueEnd = text.indexOf('=', eq + 1);
            if (valueEnd < 0 || valueEnd > end)
                valueEnd = end;
            take(text.mid(start, eq - start), text.mid(eq + 1, valueEnd - eq - 1));
        }
        start = end + 1;
    }
    return true;
}
