// The chat history file is read back from the program's Tmp folder at every login.
// Input: the file's bytes. Opening must either reset it or list records that all read
// back; appends, removals and a second opening must keep it parseable.
#include "meeting/chat/IMHistoryFile.h"

#include "fuzz/FuzzQtApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    static QTemporaryDir folder;
    const QString path = folder.path() + "/imTemp.txt";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    IMHistoryFile history(path);
    // Every record of the corpus counts as young.
    history.setClock([] { return 1700000000u; });
    const int meet =
        size >= 8 ? int(data[4]) | int(data[5]) << 8 | int(data[6]) << 16 | int(data[7]) << 24 : 1;
    if (!history.openFile(meet, 10000))
        return 0;
    for (int i = 0; i < history.msgCount(); ++i) {
        QString text;
        if (!history.readMsg(i, text))
            std::abort();
    }
    const int before = history.msgCount();
    if (!history.writeMsg(1, 2, QStringLiteral("appended")))
        std::abort();
    QSet<short> senders;
    if (before > 0)
        senders.insert(history.senderOf(0));
    history.removeMsgOfTerms(senders);
    const int kept = history.msgCount();
    history.close();
    if (!history.openFile(meet, 10000) || history.msgCount() != kept)
        std::abort();
    return 0;
}
