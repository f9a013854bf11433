/*
 * Binds the transfer engine's peer functions to the running program and measures folders with
 * statvfs. Modules are looked up at each call, not when the table is built, so program() may run
 * before a login exists.
 */
#include "meeting/files/FilePeers.h"

#include "meeting/core/moduleimpl/CommunicatorMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <sys/statvfs.h>

FileFolderSpace folderSpaceOf(const QString& folder)
{
    FileFolderSpace space;
    struct statvfs vfs {};
    // On failure, such as a missing folder, known stays false and the sizes stay 0, so a caller
    // must test known before reading 0 as a full disk.
    if (::statvfs(QFile::encodeName(folder).constData(), &vfs) != 0)
        return space;
    space.known = true;
    // Blocks are widened before multiplying: 2000000 blocks of 4096 bytes are 8192000000 bytes,
    // more than 32 bits hold.
    space.freeBytes = static_cast<qint64>(vfs.f_bavail) * static_cast<qint64>(vfs.f_frsize);
    space.totalBytes = static_cast<qint64>(vfs.f_blocks) * static_cast<qint64>(vfs.f_frsize);
    space.mountPoint = QStorageInfo(folder).rootPath();
    return space;
}

FilePeers FilePeers::program()
{
    FilePeers peers;
    peers.login = [] { return moduleAs<CLoginMgr>(MODULE_LOGIN); };
    peers.loginState = &currentLoginState;
    peers.myTermId = [] {
        auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        return members ? members->getMyTermID() : short(0);
    };
    peers.meetId = [] {
        auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
        return login ? login->getMeetID() : 0;
    };
    peers.communicatorReady = [] { return communicatorMgr.isInited(); };
    peers.stringToProxy = [](const std::string& text, int timeoutMs) {
        return communicatorMgr.stringToProxy(text, false, timeoutMs);
    };
    peers.folderSpace = &folderSpaceOf;
    peers.notifier = [] { return moduleAs<FileTransNotify>(MODULE_FILE_TRANS_NOTIFY); };
    return peers;
}
