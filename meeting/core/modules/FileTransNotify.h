// The file-notice module's interface (module 10 "FILE_TRANS_NOTIFY"): tells the control
// server of finished uploads and deletions and republishes its notices about every
// member's files and new file-server lists on the GUI thread.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/Conference.h>
#include <ice/FileServer/FSCommon.h>

#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(FileServer::FileType)
Q_DECLARE_METATYPE(Conference::FileServerSeq)

class FileTransNotify : public CModelBase {
    Q_OBJECT
  public:
    virtual void fileTransferFinishedCast(short ownerId, const QString& fileName,
                                          FileServer::FileType fileType) = 0;
    virtual void delFileNotify(short ownerId, const QString& fileName, FileServer::FileType fileType) = 0;

  signals:
    void s_fileTransferFinished(short ownerId, QString fileName, FileServer::FileType fileType);
    void s_delFileNotify(short operatorID, short ownerId, QString fileName, FileServer::FileType fileType);
    void s_endpointChanged(Conference::FileServerSeq fileServers);
};
