#include "meeting/files/FilePeers.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/CommunicatorMgr.h"
#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <sys/statvfs.h>

FileFolderSpace folderSpaceOf(const QString& folder)
{
    FileFolderSpace space;
    struct statvfs vfs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &vfs) != 0)
        return space;
    space.known = true;
    space.freeBytes = static_cast<qint64>(vfs.f_bavail) * static_cast<qint64>(vfs.f_frsize);
    space.totalBytes = static_cast<qint64>(vfs.f_blocks) * static_cast<qint64>(vfs.f_frsize);
    space.mountPoint = QStorageInfo(folder).rootPath();
    return space;
}

FilePeers FilePeers::program()
{
    FilePeers peers;
    peers.login = [] { return dynamic_cast<CLoginMgr*>(getModel(MODULE_LOGIN)); };
    peers.loginState = [] {
        auto* login = dynamic_cast<CLoginMgr*>(getModel(MODULE_LOGIN));
        return login ? login->getLoginState() : 0;
    };
    peers.myTermId = [] {
        auto* members = dynamic_cast<CMemberMgr*>(getModel(MODULE_MEMBER));
        return members ? members->getMyTermID() : short(0);
    };
    peers.meetId = [] {
        auto* login = dynamic_cast<CLoginMgr*>(getModel(MODULE_LOGIN));
        return login ? login->getMeetID() : 0;
    };
    peers.communicatorReady = [] { return communicatorMgr.isInited(); };
    peers.stringToProxy = [](const std::string& text, int timeoutMs) {
        return communicatorMgr.stringToProxy(text, false, timeoutMs);
    };
    peers.folderSpace = &folderSpaceOf;
    peers.notifier = [] { return dynamic_cast<FileTransNotify*>(getModel(MODULE_FILE_TRANS_NOTIFY)); };
    return peers;
}
