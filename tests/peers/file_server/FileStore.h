// The files of one test file server: per meeting, kind and owner, on disk under its
// folder. It checks what members may not be trusted with: names are bare names (a
// peer's name never leaves the folder), sizes are 64-bit, only the owner pushes its
// files, only the owner or a host deletes one, uploads resume only at the stored
// length and end only with the announced size and MD5, and the quota holds.
// Refusals are FSExcept with the FSError code of the rule.
#pragma once

#include <ice/FileServer/FSClient.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace peers {

class RunningMd5;
class UploadHasher;

// Who is asking, as its file-server login established it.
struct FileCaller {
    long long meetID = 0;
    short termID = 0;
    bool host = false;
};

class FileStore {
  public:
    // The largest block a pull answers.
    static constexpr long long kMaxPullBytes = 1 << 20;

    // The most pushed bytes held in memory for their hash while it lags behind the
    // pushes: a push waits for room (the sender waits for its answer or, with blocks sent
    // ahead, for the connection); a run that finds none all the same, with several uploads
    // at once, is read back from the stored file.
    static constexpr long long kHashHeldBytes = 64LL << 20;

    // shared: other servers use the same folder (as real servers synchronise their
    // stores), so finished files are also looked up on disk.
    FileStore(const std::string& folder, long long quotaKiB, bool shared = false,
              long long hashHeldBytes = kHashHeldBytes);
    ~FileStore();

    FileServer::BeginPushResponse beginPush(const FileCaller& caller,
                                            const FileServer::BeginPushRequest& request);
    // more: the caller sends the next block of its run at once and waits for no answer to
    // this one, so the block is only kept (after the same checks) and written with the
    // run's answered block, one write for the run.
    void pushData(const FileCaller& caller, const FileServer::PushDataRequest& request, bool more = false);
    void endPush(const FileCaller& caller, const std::string& pushid);
    // The cancelled upload's file name.
    std::string cancelPush(const FileCaller& caller, const std::string& pushid);
    FileServer::DataSeq pullData(const FileCaller& caller, const FileServer::PullDataRequest& request);
    // The same into a buffer the caller keeps from pull to pull: a range costs no
    // allocation and no zeroing of bytes that the read then overwrites.
    void pullData(const FileCaller& caller, const FileServer::PullDataRequest& request,
                  FileServer::DataSeq& into);
    FileServer::FileInfo queryFileInfo(const FileCaller& caller,
                                       const FileServer::QueryFileInfoRequest& request);
    FileServer::UserFileInfoSeq queryFileInfoMany(const FileCaller& caller,
                                                  const FileServer::QueryFileInfoRequestSeq& requests);
    FileServer::ListResponse list(const FileCaller& caller);
    FileServer::StatResponse stat();
    void delFile(const FileCaller& caller, const FileServer::DelRequest& request);

    // The path of a finished file, after the caller's right to it was checked; the file's
    // size and MD5 must be those given (an empty md5 matches any).
    std::string finishedPath(const FileCaller& caller, short ownerID, FileServer::FileType type,
                             const std::string& name, const std::string& md5);
    // Stores a file made on the server (a rendered page) as finished; replaces one of
    // the same name.
    void addFinished(long long meetID, FileServer::FileType type, short ownerID, const std::string& name,
                     const std::string& sourcePath);
    // A folder for the server's own work, inside its folder.
    std::string workFolder(const std::string& name) const;

    static bool isBareName(const std::string& name);

  private:
    typedef std::tuple<long long, int, short, std::string> Key;
    struct Record {
        std::string md5;
        std::string modifyTime;
        long long size = 0;
        long long srcSize = 0;
        long long stored = 0;
        bool finished = false;
        std::string pushid;
        // The MD5 of the stored bytes, kept up behind the pushes in order, so that the end
        // of an upload need not read the whole file again; null once another writer (a
        // shared store's other server, an earlier run) added bytes it did not see.
        std::shared_ptr<RunningMd5> hashing;
        // The partial file, open for appending while its upload runs: a block costs one
        // write, not an open and a close as well.
        std::shared_ptr<int> appendFd;
        // Blocks taken but not written yet: the bytes just before `stored`.
        std::vector<Ice::Byte> gathered;
        // A finished file, open for the pulls of its ranges: a range costs one read, not
        // an open, a look-up and a close as well. Let go when the file is gone.
        std::shared_ptr<int> readFd;
    };

    std::string folderOf(const Key& key, bool finished) const;
    std::string pathOf(const Key& key, bool finished) const;
    Record& pushed(const FileCaller& caller, const std::string& pushid, Key& key);
    // Writes the gathered blocks; on a failure the stored length falls back to what the
    // file holds and the failure is thrown.
    void writeGathered(const Key& key, Record& r);
    // Writes a run of bytes that ends at the stored length, the same way.
    void writeRun(const Key& key, Record& r, const Ice::Byte* bytes, size_t size);
    long long usedBytes() const;
    void forget(const Key& key);
    // Shared store: takes up a file another server finished, drops one it deleted.
    void syncFinished(const Key& key);
    void syncAllFinished(long long meetID, int type);
    void writeMeta(const Key& key, const Record& r) const;

    const std::string folder_;
    const long long quotaKiB_;
    const bool shared_;
    std::mutex mutex_;
    std::map<Key, Record> records_;
    std::map<std::string, Key> pushes_;
    unsigned long long nextPush_ = 0;
    std::unique_ptr<UploadHasher> hasher_;
};

// MD5 of a file's bytes, lower-case hexadecimal; empty when it cannot be read.
std::string md5OfFile(const std::string& path);

FileServer::FSExcept fsError(FileServer::FSError code, const std::string& message);

} // namespace peers
