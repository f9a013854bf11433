// A meeting's parameters arrive as a blob from web pages, the portal and the "meetinfo"
// file. Input: the blob (or the file's bytes). It is decoded as a blob, loaded as
// "meetinfo", and whatever list comes out must survive being written and read again.
#include "meeting/core/settings/MeetInfoFile.h"
#include "meeting/core/settings/MeetParamList.h"

#include "fuzz/FuzzQtApp.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void checkRoundTrip(const MeetParamList& list)
{
    const QByteArray text = list.toText(kMeetParamAllClasses);
    MeetParamList again;
    if (!text.isEmpty() && !again.fromText(text))
        std::abort();
    if (again.toText(kMeetParamAllClasses) != text)
        std::abort();
}

const QString& scratchFolder()
{
    static QTemporaryDir folder;
    static const QString path = folder.path() + "/";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();

    const QByteArray blob(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QByteArray prefix;
    QByteArray text;
    if (decodeMeetParamText(blob, prefix, text)) {
        MeetParamList list;
        list.fromText(text);
        checkRoundTrip(list);
        list.toLogText();
        // What is written as a blob reads back as the same text (a blob's text starts
        // with a key's dash).
        const QByteArray listText = list.toText(kMeetParamAllClasses);
        QByteArray prefix2;
        QByteArray text2;
        if (listText.startsWith('-') &&
            (!decodeMeetParamText(encodeMeetParamText(prefix, listText), prefix2, text2) ||
             text2 != listText || prefix2 != prefix))
            std::abort();
    }

    QFile file(scratchFolder() + QLatin1String(kMeetInfoFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(blob);
    file.close();
    MeetParamList fromFile;
    QByteArray filePrefix;
    if (readMeetInfoFile(scratchFolder(), fromFile, filePrefix))
        checkRoundTrip(fromFile);
    return 0;
}
