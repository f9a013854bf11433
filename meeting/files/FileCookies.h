// Cookies of the file-server calls: which connection (and, for file calls, which
// transfer and byte range) an asynchronous answer belongs to. Filled once by the
// constructor and only read afterwards, on the GUI thread and on Ice threads alike.
#pragma once

#include "meeting/core/modules/CModelBase.h"
#include "meeting/core/modules/TransFileID.h"

#include <Ice/LocalObject.h>
#include <IceUtil/Handle.h>
#include <IceUtil/Shared.h>

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

class FSConnCookie : public Ice::LocalObject {
  public:
    FSConnCookie(int svrId, const std::string& cmd, uint32_t startTick)
        : svrId(svrId), cmd(QString::fromStdString(cmd)), startTick(startTick)
    {
    }
    const int svrId;
    const QString cmd;
    // Tick count when a login or refresh was sent; 0 for every other call.
    const uint32_t startTick;
};

class FilesCookie : public FSConnCookie {
  public:
    FilesCookie(const QList<TransFileID>& fileIDs, int svrId, const char* cmd)
        : FSConnCookie(svrId, cmd, 0), fileIDs(fileIDs)
    {
    }
    const QList<TransFileID> fileIDs;
};

class FileCookie : public FSConnCookie {
  public:
    FileCookie(const TransFileID& fileID, qint64 startPos, qint64 len, int svrId, const char* cmd,
               int serial = 0)
        : FSConnCookie(svrId, cmd, 0), fileID(fileID), startPos(startPos), len(len), serial(serial)
    {
    }
    const TransFileID fileID;
    const qint64 startPos;
    const qint64 len;
    // Of an upload's block: the window it was sent in (answers of an abandoned window
    // are not counted).
    const int serial;
};

// Waits, at most limitMs, until no pending call holds a handle of a response object
// that is a member of its owner: the owner may go only once no answer can reach it.
void waitForPendingCalls(const IceUtil::Shared& response, int limitMs);

typedef IceUtil::Handle<FSConnCookie> FSConnCookiePtr;
typedef IceUtil::Handle<FilesCookie> FilesCookiePtr;
typedef IceUtil::Handle<FileCookie> FileCookiePtr;

Q_DECLARE_METATYPE(FSConnCookiePtr)
Q_DECLARE_METATYPE(FilesCookiePtr)
Q_DECLARE_METATYPE(FileCookiePtr)
