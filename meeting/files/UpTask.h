// One upload: the source until the worker made its transfer copy, then that copy, and
// where the push stands on its server. Owned by the engine's upload queues.
#pragma once

#include "meeting/core/modules/TransFileID.h"
#include "platform/FileDescriptor.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <set>
#include <string>

// A block of an upload on its way: where it starts, its size, when it was sent
// (microseconds of the transfer clock).
struct PushBlock {
    qint64 offset = 0;
    qint64 len = 0;
    int64_t sentUs = 0;
};

struct UpTask {
    TransFileID fileID;
    QString srcFile;        // the source; the transfer copy once ready
    std::string md5;        // of the transfer copy
    std::string modifyTime; // the source's, "yyyy-MM-dd hh:mm:ss"
    qint64 origSize = 0;
    qint64 fileSize = 0;
    std::string pushId;
    // Bytes the server has taken; fileSize + 1 while an endPush of the session is awaited.
    qint64 pushPos = 0;
    // The window of blocks sent and not answered yet (in rising order), where the next
    // block starts, and which window the answers must belong to.
    std::deque<PushBlock> pushesInFlight;
    qint64 sentPos = 0;
    int pushSerial = 0;
    // The copy stays open while its blocks go out.
    platform::FileDescriptor copyFd;
    // The worker's job that makes this upload's copy: a result of another job (of an
    // upload of the same id given up before) is not this upload's.
    quint64 copyJob = 0;
    bool ready = false;
    bool paused = false;
    int svrId = -1;
    int failCount = 0; // refusals in a row
    // Set once a stored copy was found not to be this upload's and deleted.
    bool replacedStored = false;
    std::set<QObject*> receivers;

    // True while the transfer copy exists (the source is never the task's to delete).
    bool ownsCopy() const { return ready; }
};
