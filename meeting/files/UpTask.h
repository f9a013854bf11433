// One upload: the source until the worker made its transfer copy, then that copy, and
// where the push stands on its server. Owned by the engine's upload queues.
#pragma once

#include "meeting/core/modules/TransFileID.h"

#include <QObject>
#include <QString>

#include <set>
#include <string>

struct UpTask {
    TransFileID fileID;
    QString srcFile;        // the source; the transfer copy once ready
    std::string md5;        // of the transfer copy
    std::string modifyTime; // the source's, "yyyy-MM-dd hh:mm:ss"
    qint64 origSize = 0;
    qint64 fileSize = 0;
    std::string pushId;
    qint64 pushPos = 0; // next byte to push; fileSize + 1 once endPush is sent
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
