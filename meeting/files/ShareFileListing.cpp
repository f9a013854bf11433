// The shared-file list and storage figures joined over all servers, and deletion.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/files/ShareFile.h"

#include <unordered_map>
#include <unordered_set>

void ShareFile::listFile()
{
    std::string ids;
    for (const auto& [id, info] : connMgr.connections()) {
        if (!info.clientPrx)
            continue;
        FSConnCookiePtr cookie = new FSConnCookie(id, "begin_list", 0);
        try {
            info.clientPrx->begin_list(FileServer::newCallback_FSClient_list(
                                           &response, &FileCallResponse::list, &FileCallResponse::commonExcb),
                                       cookie);
        } catch (const Ice::Exception& ex) {
            response.commonExcb(ex, cookie);
        }
        ids += std::to_string(id) + ";";
    }
    listings.clear();
    zlog::FileTran.info("listFile... svrs:%s", ids.c_str());
}

void ShareFile::statFileServer()
{
    std::string ids;
    for (const auto& [id, info] : connMgr.connections()) {
        if (!info.clientPrx)
            continue;
        FSConnCookiePtr cookie = new FSConnCookie(id, "begin_stat", 0);
        try {
            info.clientPrx->begin_stat(FileServer::newCallback_FSClient_stat(
                                           &response, &FileCallResponse::stat, &FileCallResponse::commonExcb),
                                       cookie);
        } catch (const Ice::Exception& ex) {
            response.commonExcb(ex, cookie);
        }
        ids += std::to_string(id) + ";";
    }
    zlog::FileTran.info("statFileServer... svrs:%s", ids.c_str());
}

void ShareFile::slot_list(FileServer::ListResponse lr, FSConnCookiePtr c)
{
    zlog::FileTran.info("fs(%d), slot_list...", c->svrId);
    listings[c->svrId] = lr;
    emitListUpdate();
    emitStat();
}

void ShareFile::slot_stat(FileServer::StatResponse statRs, FSConnCookiePtr c)
{
    auto it = listings.find(c->svrId);
    if (it == listings.end())
        return;
    it->second.totalSpace = statRs.totalSpace;
    it->second.usedSpace = statRs.usedSpace;
    emitStat();
}

void ShareFile::emitListUpdate()
{
    FileServer::UserFileSeq merged;
    for (const auto& [id, lr] : listings)
        mergeUserFiles(lr.userFiles, merged);
    emit s_listFileUpdate(merged);
}

void ShareFile::mergeUserFiles(const FileServer::UserFileSeq& from, FileServer::UserFileSeq& into)
{
    // Each owner's group in `into` (the first one of that owner) with the names it holds,
    // so that a long listing costs one look-up per file.
    struct Group {
        size_t index;
        std::unordered_set<std::string> names;
    };
    std::unordered_map<Ice::Short, Group> groups;
    for (size_t i = 0; i < into.size(); ++i) {
        auto [entry, added] = groups.try_emplace(into[i].ownerId, Group{i, {}});
        if (!added)
            continue;
        for (const FileServer::FileInfo& file : into[i].files)
            entry->second.names.insert(file.fileName);
    }
    for (const FileServer::UserFiles& group : from) {
        auto [entry, added] = groups.try_emplace(group.ownerId, Group{into.size(), {}});
        if (added) {
            FileServer::UserFiles fresh;
            fresh.ownerId = group.ownerId;
            into.push_back(std::move(fresh));
        }
        // A name already in the group, also one the same group listed before, is dropped.
        FileServer::FileInfoSeq& files = into[entry->second.index].files;
        for (const FileServer::FileInfo& file : group.files)
            if (entry->second.names.insert(file.fileName).second)
                files.push_back(file);
    }
}

void ShareFile::emitStat()
{
    Ice::Long total = 2147483647;
    Ice::Long used = 0;
    for (const auto& [id, lr] : listings) {
        if (lr.totalSpace < total)
            total = lr.totalSpace;
        if (lr.usedSpace > used)
            used = lr.usedSpace;
    }
    if (total == 2147483647)
        total = 0;
    emit s_statFileServer(FileServer::StatResponse{total, used});
}

void ShareFile::delFile(const TransFileID& fileID)
{
    zlog::FileTran.info("delFile fileID:%s", fileID.toString().constData());
    const FileServer::DelRequest request{fileID.ownerId, static_cast<FileServer::FileType>(fileID.fileType()),
                                         fileID.fileName.toStdString()};
    for (const auto& [id, info] : connMgr.connections()) {
        if (!info.clientPrx)
            continue;
        FileCookiePtr cookie = new FileCookie(fileID, 0, 0, id, "begin_delFile");
        try {
            info.clientPrx->begin_delFile(
                request,
                FileServer::newCallback_FSClient_delFile(&response, &FileCallResponse::delFile,
                                                         &FileCallResponse::fileCommonExcb),
                cookie);
        } catch (const Ice::Exception& ex) {
            response.fileCommonExcb(ex, cookie);
        }
    }
    pendingDeletes.append(fileID);
    forgetListedFile(fileID);
}

void ShareFile::forgetListedFile(const TransFileID& fileID)
{
    const std::string name = fileID.fileName.toStdString();
    for (auto& [id, lr] : listings) {
        auto group =
            std::find_if(lr.userFiles.begin(), lr.userFiles.end(),
                         [&](const FileServer::UserFiles& g) { return g.ownerId == fileID.ownerId; });
        if (group == lr.userFiles.end())
            continue;
        auto file = std::find_if(group->files.begin(), group->files.end(),
                                 [&](const FileServer::FileInfo& f) { return f.fileName == name; });
        if (file != group->files.end())
            group->files.erase(file);
    }
}

void ShareFile::slot_delFileRsp(FileCookiePtr c)
{
    const int index = pendingDeletes.indexOf(c->fileID);
    if (index < 0)
        return;
    const TransFileID fileID = pendingDeletes.takeAt(index);
    if (FileTransNotify* notifier = m_peers.notifier ? m_peers.notifier() : nullptr)
        notifier->delFileNotify(fileID.ownerId, fileID.fileName, FileServer::FT_SHARE_FILE);
}
