// The file-transfer module's interface (module 11 "FILE_TRANSFER"): uploads and
// downloads of files through the meeting's file servers, each named by a TransFileID
// and reported to its requesters by posted events (FileTransferEvents.h); the shared
// file list and storage figures of all servers. GUI thread only.
#pragma once

#include "meeting/core/modules/CModelBase.h"
#include "meeting/core/modules/TransFileID.h"

#include <ice/FileServer/FSClient.h>

#include <QMetaType>
#include <QObject>
#include <QString>

class FileConnectMgr;

Q_DECLARE_METATYPE(FileServer::UserFileSeq)
Q_DECLARE_METATYPE(FileServer::StatResponse)

class CFileTransfer : public CModelBase {
    Q_OBJECT
  public:
    // Answers false: no caller relies on it.
    virtual bool hasTasks() = 0;
    // Queues an upload of srcFile under fileID; a level above 2 counts as 2.
    virtual void sendFile(QObject* receiver, const TransFileID& fileID, const QString& srcFile,
                          int level) = 0;
    // Queues a download into dstFile; an existing destination file finishes at once.
    virtual void getFile(QObject* receiver, const TransFileID& fileID, const QString& dstFile, int level) = 0;
    // The receiver stops listening; the transfer ends when its last receiver cancels.
    virtual void cancelFile(QObject* receiver, const TransFileID& fileID) = 0;
    virtual void delFile(const TransFileID& fileID) = 0;
    virtual void setFileTranPause(const TransFileID& fileID, bool pause) = 0;
    virtual void listFile() = 0;
    virtual void statFileServer() = 0;
    virtual void setFileLevel(const TransFileID& fileID, int level) = 0;
    // The file-server connections, shared with the document conversion client.
    virtual FileConnectMgr* connectMgr() = 0;

  signals:
    void s_listFileUpdate(FileServer::UserFileSeq userFiles);
    void s_statFileServer(FileServer::StatResponse statRs);
    // The named mount point has too little room for a download.
    void s_diskFull(QString driveName);
};
