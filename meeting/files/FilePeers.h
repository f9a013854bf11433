// What the transfer engine reads of the rest of the meeting run, as functions, so that
// tests can drive the engine without a login: the login state, the own terminal and
// meeting ids, proxies made from text, the free room of a folder, and module 10.
#pragma once

#include <Ice/Proxy.h>
#include <QString>

#include <functional>
#include <string>

class FileTransNotify;
class CLoginMgr;

struct FileFolderSpace {
    bool known = false;
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
    QString mountPoint;
};

struct FilePeers {
    std::function<int()> loginState; // 2: logged in
    std::function<short()> myTermId;
    std::function<int()> meetId;
    std::function<bool()> communicatorReady;
    // Not routed, with the time-out; null on any failure.
    std::function<Ice::ObjectPrx(const std::string& text, int timeoutMs)> stringToProxy;
    std::function<FileFolderSpace(const QString& folder)> folderSpace;
    std::function<FileTransNotify*()> notifier;
    std::function<CLoginMgr*()> login;

    // The meeting run's own: the login and member modules, the communicator, statvfs.
    static FilePeers program();
};

// statvfs of the folder: the room the user may fill, the total, and the mount point.
FileFolderSpace folderSpaceOf(const QString& folder);
