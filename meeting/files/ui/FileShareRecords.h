// The records of the net-disk page's two tables: a file of the server list and a transfer
// of this client.
#pragma once

#include <QString>

// One file of the server list. Sizes are 64-bit: files of 2 GiB and more are listed.
struct SvrFileInfo {
    short ownerId = 0;
    QString fileName;
    // The last-modified time exactly as the server sent it.
    QString modifyTime;
    qint64 size = 0;
};

// One upload or download of this client; ownerId is the own terminal for uploads.
struct ClientFileInfo {
    short ownerId = 0;
    QString localPath;
    // The file's name on the server.
    QString fileName;
    qint64 size = 0;
    bool isUpload = false;
};
