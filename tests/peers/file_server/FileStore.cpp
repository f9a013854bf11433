#include "FileStore.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace peers {

namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

long long fileSize(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<long long>(size);
}

} // namespace

FileServer::FSExcept fsError(FileServer::FSError code, const std::string& message)
{
    return FileServer::FSExcept(code, message);
}

std::string md5OfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr);
    std::vector<char> block(64 * 1024);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        EVP_DigestUpdate(ctx.get(), block.data(), static_cast<size_t>(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0xF];
    }
    return out;
}

FileStore::FileStore(const std::string& folder, long long quotaKiB, bool shared)
    : folder_(folder), quotaKiB_(quotaKiB), shared_(shared)
{
    fs::create_directories(folder_);
}

bool FileStore::isBareName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

std::string FileStore::folderOf(const Key& key, bool finished) const
{
    return folder_ + "/" + std::to_string(std::get<0>(key)) + "/" + std::to_string(std::get<1>(key)) + "/" +
           std::to_string(std::get<2>(key)) + (finished ? "/files" : "/partial");
}

std::string FileStore::pathOf(const Key& key, bool finished) const
{
    return folderOf(key, finished) + "/" + std::get<3>(key);
}

std::string FileStore::workFolder(const std::string& name) const
{
    const std::string path = folder_ + "/work/" + name;
    fs::create_directories(path);
    return path;
}

long long FileStore::usedBytes() const
{
    long long used = 0;
    for (const auto& r : records_)
        used += r.second.size;
    return used;
}

void FileStore::forget(const Key& key)
{
    auto it = records_.find(key);
    if (it == records_.end())
        return;
    pushes_.erase(it->second.pushid);
    std::error_code ec;
    fs::remove(pathOf(key, it->second.finished), ec);
    fs::remove(pathOf(key, true) + ".meta", ec);
    fs::remove(pathOf(key, false) + ".meta", ec);
    records_.erase(it);
}

void FileStore::writeMeta(const Key& key, const Record& r) const
{
    if (!shared_)
        return;
    const std::string path = pathOf(key, r.finished) + ".meta";
    {
        std::ofstream out(path + ".tmp", std::ios::trunc);
        out << r.md5 << "\n" << r.size << "\n" << r.srcSize << "\n" << r.modifyTime << "\n";
    }
    std::error_code ec;
    fs::rename(path + ".tmp", path, ec);
}

void FileStore::syncFinished(const Key& key)
{
    if (!shared_)
        return;
    auto it = records_.find(key);
    const std::string path = pathOf(key, true);
    std::error_code ec;
    if (it != records_.end()) {
        if (it->second.finished && !fs::exists(path, ec))
            records_.erase(it);
        else if (!it->second.finished && fs::exists(path, ec))
            records_.erase(it); // another server finished it
        else
            return;
    }
    // A finished file, else an upload another server keeps in part.
    const bool finished = fs::exists(path + ".meta", ec);
    const std::string dataPath = finished ? path : pathOf(key, false);
    std::ifstream meta(dataPath + ".meta");
    Record r;
    if (!meta || !fs::exists(dataPath, ec))
        return;
    std::getline(meta, r.md5);
    std::string line;
    std::getline(meta, line);
    r.size = std::atoll(line.c_str());
    std::getline(meta, line);
    r.srcSize = std::atoll(line.c_str());
    std::getline(meta, r.modifyTime);
    if (!finished) {
        r.stored = fileSize(dataPath);
        records_[key] = r;
        return;
    }
    if (fileSize(path) != r.size)
        return;
    r.stored = r.size;
    r.finished = true;
    records_[key] = r;
}

void FileStore::syncAllFinished(long long meetID, int type)
{
    if (!shared_)
        return;
    std::error_code ec;
    const fs::path base = fs::path(folder_) / std::to_string(meetID) / std::to_string(type);
    for (const auto& owner : fs::directory_iterator(base, ec)) {
        const fs::path files = owner.path() / "files";
        for (const auto& entry : fs::directory_iterator(files, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".meta") == 0)
                syncFinished(Key{meetID, type, static_cast<short>(std::atoi(owner.path().filename().c_str())),
                                 name.substr(0, name.size() - 5)});
        }
    }
    for (auto it = records_.begin(); it != records_.end();) {
        const Key key = it->first;
        ++it;
        if (std::get<0>(key) == meetID && std::get<1>(key) == type)
            syncFinished(key);
    }
}

FileServer::BeginPushResponse FileStore::beginPush(const FileCaller& caller,
                                                   const FileServer::BeginPushRequest& request)
{
    if (!isBareName(request.fileName))
        throw fsError(FileServer::FS_BAD_FILE_NAME, "a file name is a bare name");
    if (request.ownerId != caller.termID)
        throw fsError(FileServer::FS_NO_RIGHT, "a member pushes its own files only");
    if (request.size < 0 || request.srcSize < 0)
        throw fsError(FileServer::FS_BAD_SIZE, "negative size");
    std::lock_guard<std::mutex> lock(mutex_);
    const Key key{caller.meetID, request.fileType, request.ownerId, request.fileName};
    syncFinished(key);
    auto it = records_.find(key);
    if (it != records_.end() && it->second.finished)
        throw fsError(FileServer::FS_FILE_ALREADY_EXISTS, "the file is stored already");
    const bool resumes =
        it != records_.end() && it->second.md5 == request.md5 && it->second.size == request.size;
    if (!resumes) {
        const long long others = usedBytes() - (it != records_.end() ? it->second.size : 0);
        if (request.size > quotaKiB_ * 1024 - others)
            throw fsError(FileServer::FS_QUOTA_EXCEEDED, "the file does not fit in the quota");
        forget(key);
        Record fresh;
        fresh.md5 = request.md5;
        fresh.modifyTime = request.modifyTime;
        fresh.size = request.size;
        fresh.srcSize = request.srcSize;
        fs::create_directories(folderOf(key, false));
        std::ofstream(pathOf(key, false), std::ios::binary | std::ios::trunc);
        writeMeta(key, fresh);
        it = records_.emplace(key, fresh).first;
    }
    Record& r = it->second;
    if (shared_)
        r.stored = fileSize(pathOf(key, false)); // another server may have gone on with it
    pushes_.erase(r.pushid);
    r.pushid = "push-" + std::to_string(++nextPush_);
    pushes_[r.pushid] = key;
    FileServer::BeginPushResponse rsp;
    rsp.pushid = r.pushid;
    rsp.startpos = r.stored;
    return rsp;
}

FileStore::Record& FileStore::pushed(const FileCaller& caller, const std::string& pushid, Key& key)
{
    auto p = pushes_.find(pushid);
    if (p == pushes_.end() || std::get<0>(p->second) != caller.meetID ||
        std::get<2>(p->second) != caller.termID)
        throw fsError(FileServer::FS_NO_SUCH_PUSH, "no such upload");
    key = p->second;
    return records_.at(key);
}

void FileStore::pushData(const FileCaller& caller, const FileServer::PushDataRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Key key;
    Record& r = pushed(caller, request.pushid, key);
    if (request.offset != r.stored)
        throw fsError(FileServer::FS_BAD_OFFSET,
                      "data is taken at offset " + std::to_string(r.stored) + " only");
    if (static_cast<long long>(request.data.size()) > r.size - r.stored)
        throw fsError(FileServer::FS_BAD_SIZE, "more data than the announced size");
    std::ofstream out(pathOf(key, false), std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(request.data.data()),
              static_cast<std::streamsize>(request.data.size()));
    out.close();
    if (!out)
        throw fsError(FileServer::FS_IO_ERROR, "the data could not be stored");
    r.stored += static_cast<long long>(request.data.size());
}

void FileStore::endPush(const FileCaller& caller, const std::string& pushid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Key key;
    Record& r = pushed(caller, pushid, key);
    if (r.stored != r.size || fileSize(pathOf(key, false)) != r.size)
        throw fsError(FileServer::FS_BAD_SIZE, "the upload is not complete");
    if (md5OfFile(pathOf(key, false)) != r.md5) {
        forget(key);
        throw fsError(FileServer::FS_MD5_MISMATCH, "the data does not match its MD5; upload it again");
    }
    fs::create_directories(folderOf(key, true));
    fs::rename(pathOf(key, false), pathOf(key, true));
    r.finished = true;
    writeMeta(key, r);
    std::error_code ec;
    fs::remove(pathOf(key, false) + ".meta", ec);
    pushes_.erase(r.pushid);
    r.pushid.clear();
}

void FileStore::cancelPush(const FileCaller& caller, const std::string& pushid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Key key;
    pushed(caller, pushid, key);
    forget(key);
}

FileServer::DataSeq FileStore::pullData(const FileCaller& caller, const FileServer::PullDataRequest& request)
{
    if (!isBareName(request.fileName))
        throw fsError(FileServer::FS_BAD_FILE_NAME, "a file name is a bare name");
    std::lock_guard<std::mutex> lock(mutex_);
    const Key key{caller.meetID, request.fileType, request.ownerId, request.fileName};
    syncFinished(key);
    auto it = records_.find(key);
    if (it == records_.end() || !it->second.finished ||
        (!request.md5.empty() && request.md5 != it->second.md5))
        throw fsError(FileServer::FS_FILE_NOT_FOUND, "no such finished file");
    if (request.startPos < 0 || request.len < 0 || request.len > kMaxPullBytes ||
        request.startPos > it->second.size)
        throw fsError(FileServer::FS_BAD_RANGE, "the range is outside the file");
    const long long length = std::min<long long>(request.len, it->second.size - request.startPos);
    FileServer::DataSeq data(static_cast<size_t>(length));
    std::ifstream in(pathOf(key, true), std::ios::binary);
    in.seekg(request.startPos);
    in.read(reinterpret_cast<char*>(data.data()), length);
    if (in.gcount() != length)
        throw fsError(FileServer::FS_IO_ERROR, "the file could not be read");
    return data;
}

FileServer::FileInfo FileStore::queryFileInfo(const FileCaller& caller,
                                              const FileServer::QueryFileInfoRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = records_.find(Key{caller.meetID, request.fileType, request.ownerId, request.fileName});
    if (it == records_.end())
        throw fsError(FileServer::FS_FILE_NOT_FOUND, "no such file");
    const Record& r = it->second;
    return FileServer::FileInfo{request.fileName,
                                r.md5,
                                r.modifyTime,
                                "",
                                r.size,
                                r.srcSize,
                                r.finished ? FileServer::FILE_FINISHED : FileServer::FILE_UNFINISHED};
}

FileServer::UserFileInfoSeq FileStore::queryFileInfoMany(const FileCaller& caller,
                                                         const FileServer::QueryFileInfoRequestSeq& requests)
{
    std::lock_guard<std::mutex> lock(mutex_);
    FileServer::UserFileInfoSeq out;
    for (const auto& q : requests) {
        syncFinished(Key{caller.meetID, q.fileType, q.ownerId, q.fileName});
        auto it = records_.find(Key{caller.meetID, q.fileType, q.ownerId, q.fileName});
        if (it == records_.end())
            continue;
        const Record& r = it->second;
        out.push_back({q.ownerId, q.fileName, r.md5, r.modifyTime, "", r.size, r.srcSize,
                       r.finished ? FileServer::FILE_FINISHED : FileServer::FILE_UNFINISHED});
    }
    return out;
}

FileServer::ListResponse FileStore::list(const FileCaller& caller)
{
    std::lock_guard<std::mutex> lock(mutex_);
    syncAllFinished(caller.meetID, FileServer::FT_SHARE_FILE);
    FileServer::ListResponse rsp;
    rsp.extra = 0;
    std::map<short, FileServer::FileInfoSeq> byOwner;
    for (const auto& [key, r] : records_) {
        if (std::get<0>(key) != caller.meetID || std::get<1>(key) != FileServer::FT_SHARE_FILE)
            continue;
        byOwner[std::get<2>(key)].push_back(
            {std::get<3>(key), r.md5, r.modifyTime, "", r.size, r.srcSize,
             r.finished ? FileServer::FILE_FINISHED : FileServer::FILE_UNFINISHED});
    }
    for (auto& [owner, files] : byOwner)
        rsp.userFiles.push_back({owner, files});
    rsp.totalSpace = quotaKiB_;
    rsp.usedSpace = (usedBytes() + 1023) / 1024;
    return rsp;
}

FileServer::StatResponse FileStore::stat()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return FileServer::StatResponse{quotaKiB_, (usedBytes() + 1023) / 1024};
}

void FileStore::delFile(const FileCaller& caller, const FileServer::DelRequest& request)
{
    if (!isBareName(request.fileName))
        throw fsError(FileServer::FS_BAD_FILE_NAME, "a file name is a bare name");
    std::lock_guard<std::mutex> lock(mutex_);
    const Key key{caller.meetID, request.fileType, request.ownerId, request.fileName};
    syncFinished(key);
    if (records_.find(key) == records_.end())
        throw fsError(FileServer::FS_FILE_NOT_FOUND, "no such file");
    if (request.ownerId != caller.termID && !caller.host)
        throw fsError(FileServer::FS_NO_RIGHT, "only the owner or a host deletes a file");
    forget(key);
}

std::string FileStore::finishedPath(const FileCaller& caller, short ownerID, FileServer::FileType type,
                                    const std::string& name, const std::string& md5)
{
    if (!isBareName(name))
        throw fsError(FileServer::FS_BAD_FILE_NAME, "a file name is a bare name");
    if (ownerID != caller.termID && !caller.host)
        throw fsError(FileServer::FS_NO_RIGHT, "only the owner or a host converts a file");
    std::lock_guard<std::mutex> lock(mutex_);
    const Key key{caller.meetID, type, ownerID, name};
    syncFinished(key);
    auto it = records_.find(key);
    if (it == records_.end() || !it->second.finished || (!md5.empty() && md5 != it->second.md5))
        throw fsError(FileServer::FS_FILE_NOT_FOUND, "no such finished file");
    return pathOf(key, true);
}

void FileStore::addFinished(long long meetID, FileServer::FileType type, short ownerID,
                            const std::string& name, const std::string& sourcePath)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Key key{meetID, type, ownerID, name};
    forget(key);
    Record r;
    r.md5 = md5OfFile(sourcePath);
    r.size = r.srcSize = r.stored = fileSize(sourcePath);
    r.finished = true;
    fs::create_directories(folderOf(key, true));
    fs::rename(sourcePath, pathOf(key, true));
    writeMeta(key, r);
    records_[key] = r;
}

} // namespace peers
