// One download: the partial file in the transfer folder, the byte ranges still to
// fetch and in flight, and the state file beside it from which a later task for the
// same transfer and destination resumes. Sizes and offsets are 64-bit. GUI thread only.
#pragma once

#include "meeting/core/modules/TransFileID.h"
#include "platform/FileDescriptor.h"
#include "platform/IniFile.h"

#include <ice/FileServer/FSCommon.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <set>

struct DownBlock {
    qint64 startPos = 0;
    qint64 len = 0;
    bool operator==(const DownBlock& o) const { return startPos == o.startPos && len == o.len; }
};

// What a state file holds; the reader's result.
struct DownState {
    qint64 fileSize = 0;
    QString md5;
    qint64 downSize = 0;
    QList<DownBlock> blocks;
};

// Reads a state file through the INI layer; false when it is unusable: another version,
// no positive size, a range without two numbers or outside the file, or ranges that do
// not add up with the downloaded size to the file size.
bool readDownStateFile(const QString& cfgPath, DownState& out);

class DownTask {
  public:
    enum DownState_ : int {
        New = 0,
        NotOnServer = 1,
        Asking = 2,
        Downloading = 3,
        Restoring = 4,
        Restored = 5,
    };

    DownTask(const TransFileID& fileID, const QString& dst);

    void reset();
    // Lets go of the partial file and the state file (before the worker reads them).
    void closeFiles();
    void removeStateFiles();
    // Removes the state file and leaves the partial file: a copy that failed its check
    // holds bytes other than the state says, so the next task for it starts from the
    // beginning instead of resuming the same bytes.
    void dropStateFile();
    // Takes up the state file of an earlier task of the same transfer and destination,
    // or starts empty (removing unusable files).
    void restoreState();
    bool readStateFile();
    bool writeStateFile();
    // Keeps a restored state only when the size and MD5 match and both files exist.
    void adoptFileInfo(qint64 fileSize, qint64 origSize, int kind, const QString& md5);
    // {0, -1} when nothing is left.
    DownBlock nextBlock(qint64 maxLen);
    bool writeBlock(const unsigned char* data, qint64 size, qint64 startPos);
    // Settles a requested range: done bytes count, the rest goes back before every
    // range not asked for yet. A range not in flight (settled already) changes nothing.
    void blockDone(const DownBlock& block, qint64 doneBytes);
    // Everything still to fetch or in flight, in rising order: what the state file lists.
    QList<DownBlock> rangesToFetch() const;
    bool inFlight(const DownBlock& block) const { return pendingBlocks.contains(block); }
    bool allBlocksDone() const { return pendingBlocks.isEmpty() && leftBlocks.isEmpty(); }
    // The end of the written part at the file's start: where the first range still to
    // fetch or in flight begins.
    qint64 donePrefix() const;

    TransFileID fileID;
    std::set<QObject*> receivers;
    QString md5;
    qint64 origSize = 0;
    qint64 fileSize = 0;
    int kind = 0;
    int downState = New;
    bool paused = false;
    qint64 downSize = 0;
    QString dstFile;
    QString tdFile;
    QString cfgFile;
    QList<DownBlock> pendingBlocks;
    QList<DownBlock> leftBlocks;
    // Names this download's hash ahead to the worker; a new one whenever the partial
    // file starts over. hashPosted: how far the worker was asked to hash.
    quint64 hashSerial = 0;
    qint64 hashPosted = 0;
    // The worker's job restoring this download (0: none asked).
    quint64 restoreJob = 0;
    static quint64 newHashSerial();

  private:
    void giveBack(DownBlock rest);

    // Both stay open while blocks arrive: a block costs one write to each.
    platform::FileDescriptor m_tdFd;
    std::unique_ptr<platform::IniRewriteFile> m_state;
};
