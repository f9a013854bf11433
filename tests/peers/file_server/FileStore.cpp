/*
 * Keeps the files of each meeting on disk with a record of each in memory. An upload goes through
 * beginPush, pushData and endPush: blocks are gathered into runs, writeRun appends each run to the
 * partial file and posts it to the UploadHasher thread, and endPush compares the digest and
 * renames the file into the finished folder, from where pullData serves it. records_ and pushes_
 * are guarded by the store's mutex_, which helpers such as pushed, forget and writeRun expect to
 * be held. In a shared store, .meta files next to the data let syncFinished pick up what other
 * servers stored or deleted.
 */
#include "FileStore.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

namespace peers {

namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

std::shared_ptr<EVP_MD_CTX> newMd5()
{
    std::shared_ptr<EVP_MD_CTX> ctx(EVP_MD_CTX_new(), MdCtxFree());
    if (ctx)
        EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr);
    return ctx;
}

// Finalizes the context, so it can give one digest and takes no more data afterwards. Each byte
// becomes two lowercase digits: 0x3f gives "3f".
std::string hexDigest(EVP_MD_CTX* ctx)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0xF];
    }
    return out;
}

long long fileSize(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<long long>(size);
}

} // namespace

// One upload's hash: the bytes handed to the hasher so far and the bytes it has taken.
class RunningMd5 {
  public:
    // Guards queued, hashed and broken. ctx needs no lock for updates: the hashing thread alone
    // makes them, and finish() reads it once hashed has caught up with queued.
    std::mutex mutex;
    std::condition_variable done;
    std::shared_ptr<EVP_MD_CTX> ctx = newMd5();
    long long queued = 0;
    long long hashed = 0;
    bool broken = false;
};

// Hashes pushed bytes on a thread of its own, in the order pushed, so that a push is
// answered without waiting for its hash. The bytes of a run are handed over in memory,
// as they were written; only while the hash lags more than mostHeld bytes behind are
// further runs read back from the stored file instead, so a slow hash holds no more.
class UploadHasher {
  public:
    // The thread starts in the initializer list and uses the other members at once, so thread_
    // must stay the last member declared.
    explicit UploadHasher(long long mostHeld) : mostHeld_(mostHeld), thread_([this] { run(); }) {}
    // Jobs still queued are hashed before the thread ends, because run() returns on an empty queue
    // only; waiting pushes are let go.
    ~UploadHasher()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        roomMade_.notify_all();
        thread_.join();
    }
    void post(const std::shared_ptr<RunningMd5>& md5, const std::string& path, long long offset,
              const Ice::Byte* bytes, long long len)
    {
        {
            std::lock_guard<std::mutex> lock(md5->mutex);
            md5->queued += len;
        }
        std::vector<Ice::Byte> held;
        bool inMemory = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            inMemory = held_ + len <= mostHeld_;
            if (inMemory) {
                // The room is reserved here and the bytes are copied after the lock is released,
                // so the hashing thread is not held up by the copy. A spare buffer brings its
                // capacity along and saves an allocation.
                held_ += len;
                if (!spare_.empty()) {
                    held.swap(spare_.back());
                    spare_.pop_back();
                }
            }
        }
        if (inMemory)
            held.assign(bytes, bytes + len);
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A run read back that follows the last one queued of the same upload extends
            // it: the thread reads a stretch of the file at once.
            if (!inMemory && !jobs_.empty() && jobs_.back().held.empty() && jobs_.back().md5 == md5 &&
                jobs_.back().path == path && jobs_.back().offset + jobs_.back().len == offset)
                jobs_.back().len += len;
            else
                jobs_.push_back({md5, path, offset, len, std::move(held)});
            pending_ += len;
            // Small runs pile up without waking the thread: three runs of 300 KiB stay pending,
            // the fourth brings the sum to 1200 KiB and wakes it.
            wake = pending_ >= kWakeBytes;
        }
        if (wake)
            wake_.notify_one();
    }
    // Waits while the bytes held for the hash leave less than room bytes below the most
    // held: a push waits for the hash rather than have it read its bytes back later.
    void waitForRoom(long long room)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The test for held_ == 0 lets a request through that is larger than mostHeld_ itself;
        // without it such a push would wait for ever.
        auto roomy = [&] { return stop_ || held_ == 0 || held_ + room <= mostHeld_; };
        if (roomy())
            return;
        // The thread hashes what is held even when less than a wake-up's worth.
        ++flushing_;
        wake_.notify_one();
        roomMade_.wait(lock, roomy);
        --flushing_;
    }
    // The digest once every byte posted is hashed; empty when a read failed.
    std::string finish(RunningMd5& md5)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // While flushing_ is above zero the thread takes any queued job, however small;
            // otherwise the tail of an upload under 1 MiB could stay unhashed and the wait below
            // would not end.
            ++flushing_;
        }
        wake_.notify_one();
        std::string digest;
        {
            std::unique_lock<std::mutex> lock(md5.mutex);
            md5.done.wait(lock, [&] { return md5.broken || md5.hashed == md5.queued; });
            digest = md5.broken ? std::string() : hexDigest(md5.ctx.get());
        }
        std::lock_guard<std::mutex> lock(mutex_);
        --flushing_;
        return digest;
    }

  private:
    struct Job {
        std::shared_ptr<RunningMd5> md5;
        std::string path;
        long long offset;
        long long len;
        // The run's bytes; empty when they are read back from the file.
        std::vector<Ice::Byte> held;
    };
    // The stored bytes are read back a slice at a time into one small buffer and hashed
    // while it is in the processor's cache (a mapping of the page cache costs a TLB miss
    // every 4 KiB); the bytes read.
    long long hashStored(const Job& job)
    {
        constexpr size_t kSliceBytes = 256 * 1024;
        const int fd = ::open(job.path.c_str(), O_RDONLY | O_CLOEXEC);
        long long got = 0;
        if (fd >= 0) {
            slice_.resize(kSliceBytes);
            while (got < job.len) {
                const ssize_t n = ::pread(
                    fd, slice_.data(), static_cast<size_t>(std::min<long long>(job.len - got, kSliceBytes)),
                    static_cast<off_t>(job.offset + got));
                if (n < 0 && errno == EINTR)
                    continue;
                // End of file or an error ends the loop early; run() then sees fewer bytes than
                // job.len and marks the hash as broken.
                if (n <= 0)
                    break;
                EVP_DigestUpdate(job.md5->ctx.get(), slice_.data(), static_cast<size_t>(n));
                got += n;
            }
            ::close(fd);
        }
        return got;
    }
    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // Pushed bytes wait until a run worth a wake-up has gathered, or a digest
                // is asked for.
                wake_.wait(lock, [&] {
                    return stop_ || pending_ >= kWakeBytes || (flushing_ > 0 && !jobs_.empty());
                });
                // The other wake-up conditions imply a queued job, so an empty queue here means
                // stop_.
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                pending_ -= job.len;
            }
            long long got = job.len;
            // An empty held marks a job whose bytes are in the file. A run of zero bytes lands
            // here too and reads nothing, which matches its length of 0.
            if (job.held.empty())
                got = hashStored(job);
            else
                EVP_DigestUpdate(job.md5->ctx.get(), job.held.data(), job.held.size());
            {
                std::lock_guard<std::mutex> lock(job.md5->mutex);
                job.md5->hashed += job.len;
                job.md5->broken = job.md5->broken || got != job.len;
            }
            job.md5->done.notify_all();
            if (!job.held.empty()) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    held_ -= job.len;
                    if (spare_.size() < kSpareBuffers)
                        spare_.push_back(std::move(job.held));
                }
                roomMade_.notify_all();
            }
        }
    }

    static constexpr long long kWakeBytes = 1 << 20;
    static constexpr size_t kSpareBuffers = 8;

    const long long mostHeld_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable roomMade_;
    std::deque<Job> jobs_;
    std::vector<std::vector<Ice::Byte>> spare_;
    std::vector<Ice::Byte> slice_; // the hashing thread's read-back buffer
    // Bytes in jobs_, whether held or to be read back; held_ counts just the ones in memory,
    // including those being hashed right now.
    long long pending_ = 0;
    long long held_ = 0;
    int flushing_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

FileServer::FSExcept fsError(FileServer::FSError code, const std::string& message)
{
    return FileServer::FSExcept(code, message);
}

std::string md5OfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::shared_ptr<EVP_MD_CTX> ctx = newMd5();
    std::vector<char> block(1 << 20);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        EVP_DigestUpdate(ctx.get(), block.data(), static_cast<size_t>(in.gcount()));
    }
    return hexDigest(ctx.get());
}

FileStore::FileStore(const std::string& folder, long long quotaKiB, bool shared, long long hashHeldBytes)
    : folder_(folder), quotaKiB_(quotaKiB), shared_(shared), hasher_(new UploadHasher(hashHeldBytes))
{
    fs::create_directories(folder_);
}

FileStore::~FileStore() = default;

// Names become the last part of a path, so separators and the two dot names are refused: "a/b"
// fails while "..a" passes. The length is counted in bytes.
bool FileStore::isBareName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

// Key (7, 1, 3, "a.pdf") gives folder_ + "/7/1/3/files" when finished and "/7/1/3/partial" before.
// The two folders keep a half-uploaded file from being taken for a finished one of the same name.
std::string FileStore::folderOf(const Key& key, bool finished) const
{
    return folder_ + "/" + std::to_string(std::get<0>(key)) + "/" + std::to_string(std::get<1>(key)) + "/" +
           std::to_string(std::get<2>(key)) + (finished ? "/files" : "/partial");
}

std::string FileStore::pathOf(const Key& key, bool finished) const
{
    return folderOf(key, finished) + "/" + std::get<3>(key);
}

// Lies inside the store's own folder, so addFinished can rename a file from here to its place; a
// rename does not cross file systems.
std::string FileStore::workFolder(const std::string& name) const
{
    const std::string path = folder_ + "/work/" + name;
    fs::create_directories(path);
    return path;
}

// Sums the announced sizes, so an upload reserves its full space from beginPush on: a 10 MiB
// upload with 1 MiB stored counts as 10 MiB.
long long FileStore::usedBytes() const
{
    long long used = 0;
    for (const auto& r : records_)
        used += r.second.size;
    return used;
}

// Erases the record, so references to it, such as the one pushed() returns, are dead afterwards. A
// file that is already gone is no error here.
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

// Picks the partial or the finished path by r.finished, so the flag must be set before the call.
// syncFinished reads the four lines back in this order.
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
    // The rename replaces the old file in one step, so another server reads either the old text or
    // the new one, not half of it.
    fs::rename(path + ".tmp", path, ec);
}

// In a shared store, first drops a record the disk no longer bears out, then loads one from the
// .meta file. It may erase or replace the record, so look the key up after this call, not before.
void FileStore::syncFinished(const Key& key)
{
    if (!shared_)
        return;
    auto it = records_.find(key);
    struct stat st {};
    // A finished file held open is still the stored one while it keeps its name.
    if (it != records_.end() && it->second.finished && it->second.readFd &&
        ::fstat(*it->second.readFd, &st) == 0 && st.st_nlink > 0)
        return;
    const std::string path = pathOf(key, true);
    std::error_code ec;
    if (it != records_.end()) {
        // A finished record goes when its file is gone, or when the file it holds open has lost
        // its name: the name may by now belong to another file.
        if (it->second.finished && (!fs::exists(path, ec) || it->second.readFd))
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
            // The entry "a.pdf.meta" yields "a.pdf"; a leftover "a.pdf.meta.tmp" does not end in
            // ".meta" and is passed over.
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".meta") == 0)
                syncFinished(Key{meetID, type, static_cast<short>(std::atoi(owner.path().filename().c_str())),
                                 name.substr(0, name.size() - 5)});
        }
    }
    for (auto it = records_.begin(); it != records_.end();) {
        // The key is copied and the iterator moved on first, because syncFinished may erase this
        // very record.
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
    // The same digest and size are taken to mean the same content, so the bytes already stored
    // stay. Another upload under this name starts from nothing.
    const bool resumes =
        it != records_.end() && it->second.md5 == request.md5 && it->second.size == request.size;
    if (!resumes) {
        // The record being replaced frees its own space: with 900 bytes used, 400 of them by the
        // old upload, a quota of 1 KiB takes up to 1024 - 500 = 524 bytes. The check precedes
        // forget(), so a refusal leaves the old upload as it was.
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
        // Creates the empty file now, as writeRun opens it without O_CREAT.
        std::ofstream(pathOf(key, false), std::ios::binary | std::ios::trunc);
        writeMeta(key, fresh);
        it = records_.emplace(key, fresh).first;
    }
    Record& r = it->second;
    try {
        // What an earlier session of this upload left gathered goes on disk first.
        writeGathered(key, r);
    } catch (const FileServer::FSExcept&) {
        // The stored length fell back to what the file holds: the upload resumes there.
    }
    if (shared_)
        r.stored = fileSize(pathOf(key, false)); // another server may have gone on with it
    // A hash can start only at byte 0. On a resumed upload the earlier one goes on if there is
    // one; writeRun drops it when it did not see every byte before the next run.
    if (r.stored == 0)
        r.hashing = std::make_shared<RunningMd5>();
    // Replacing the id ends the earlier session: blocks sent under the old one get
    // FS_NO_SUCH_PUSH.
    pushes_.erase(r.pushid);
    r.appendFd.reset();
    r.pushid = "push-" + std::to_string(++nextPush_);
    pushes_[r.pushid] = key;
    FileServer::BeginPushResponse rsp{};
    rsp.pushid = r.pushid;
    rsp.startpos = r.stored;
    return rsp;
}

// An id from another meeting or member gets the same answer as an unknown one. The reference holds
// until the record is erased, and mutex_ must be held.
FileStore::Record& FileStore::pushed(const FileCaller& caller, const std::string& pushid, Key& key)
{
    auto p = pushes_.find(pushid);
    if (p == pushes_.end() || std::get<0>(p->second) != caller.meetID ||
        std::get<2>(p->second) != caller.termID)
        throw fsError(FileServer::FS_NO_SUCH_PUSH, "no such upload");
    key = p->second;
    return records_.at(key);
}

void FileStore::pushData(const FileCaller& caller, const FileServer::PushDataRequest& request, bool more)
{
    // Room for the largest run a block can complete, so that it is hashed from memory.
    constexpr size_t kMostGathered = 4 << 20;
    // Waits before mutex_ is taken, so that other calls are served while this push waits for the
    // hash.
    hasher_->waitForRoom(static_cast<long long>(kMostGathered + request.data.size()));
    std::lock_guard<std::mutex> lock(mutex_);
    Key key;
    Record& r = pushed(caller, request.pushid, key);
    // r.stored counts gathered bytes too, so the next block is expected right after the last one
    // received, whether or not that one is on disk.
    if (request.offset != r.stored)
        throw fsError(FileServer::FS_BAD_OFFSET,
                      "data is taken at offset " + std::to_string(r.stored) + " only");
    if (static_cast<long long>(request.data.size()) > r.size - r.stored)
        throw fsError(FileServer::FS_BAD_SIZE, "more data than the announced size");
    // A run never comes near this; a caller that never ends its run is written out anyway.
    if (r.gathered.size() + request.data.size() > kMostGathered)
        writeGathered(key, r);
    // writeRun takes a run to end at r.stored, so the length is raised after the older bytes were
    // written out above and before this block is written below. With 3 MiB gathered, a 2 MiB block
    // first sends out the 3 MiB and then starts a run of its own.
    r.stored += static_cast<long long>(request.data.size());
    if (!more && r.gathered.empty()) {
        // A block that is a run of its own is written as it came, without a copy.
        writeRun(key, r, request.data.data(), request.data.size());
        return;
    }
    r.gathered.insert(r.gathered.end(), request.data.begin(), request.data.end());
    if (!more)
        writeGathered(key, r);
}

// The bytes leave r.gathered before the write, so a failed write, which corrects r.stored, cannot
// leave them behind to be written a second time.
void FileStore::writeGathered(const Key& key, Record& r)
{
    if (r.gathered.empty())
        return;
    std::vector<Ice::Byte> run;
    run.swap(r.gathered);
    writeRun(key, r, run.data(), run.size());
}

// Expects r.stored to include this run already, so the run starts at r.stored - size. On failure
// it corrects r.stored before it throws.
void FileStore::writeRun(const Key& key, Record& r, const Ice::Byte* bytes, size_t size)
{
    const long long from = r.stored - static_cast<long long>(size);
    if (!r.appendFd) {
        const int opened = ::open(pathOf(key, false).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (opened >= 0)
            r.appendFd.reset(new int(opened), [](int* fd) {
                ::close(*fd);
                delete fd;
            });
    }
    const int fd = r.appendFd ? *r.appendFd : -1;
    // The run continues the file only where the file still ends where this server left
    // it (in a shared store another server may have gone on with the upload).
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size != from) {
        // The file's real length becomes the stored one. The hash is dropped because it may not
        // have seen those bytes, and the descriptor so that the next run opens the path afresh.
        r.stored = fd >= 0 && ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : from;
        r.hashing.reset();
        r.appendFd.reset();
        throw fsError(fd < 0 ? FileServer::FS_IO_ERROR : FileServer::FS_BAD_OFFSET,
                      fd < 0 ? "the data could not be stored"
                             : "data is taken at offset " + std::to_string(r.stored) + " only");
    }
    bool written = true;
    for (size_t done = 0; written && done < size;) {
        // Slices of 64 KiB: one large write makes the kernel hunt for large page-cache
        // blocks, several times slower than the copy on a busy machine.
        const size_t slice = std::min<size_t>(size - done, 64 * 1024);
        const ssize_t n = ::write(fd, bytes + done, slice);
        if (n < 0 && errno == EINTR)
            continue;
        // A short write is no failure; the loop goes on behind it. A 150 KiB run normally takes
        // writes of 64, 64 and 22 KiB.
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    if (!written) {
        // Nothing of a run that failed stays: the file ends where the stored length does.
        if (::ftruncate(fd, from) != 0)
            r.hashing.reset();
        r.stored = from;
        r.appendFd.reset();
        throw fsError(FileServer::FS_IO_ERROR, "the data could not be stored");
    }
    // The hash takes this run only if it ends exactly where the run begins; otherwise it is given
    // up and endPush reads the whole file. The post comes after the write because the hasher may
    // read the bytes back from the file.
    if (r.hashing && r.hashing->queued == from)
        hasher_->post(r.hashing, pathOf(key, false), from, bytes, static_cast<long long>(size));
    else
        r.hashing.reset();
}

void FileStore::endPush(const FileCaller& caller, const std::string& pushid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Key key;
    Record& r = pushed(caller, pushid, key);
    writeGathered(key, r);
    r.appendFd.reset();
    // Both the count and the file on disk must have the announced size; an incomplete upload keeps
    // its id and can go on.
    if (r.stored != r.size || fileSize(pathOf(key, false)) != r.size)
        throw fsError(FileServer::FS_BAD_SIZE, "the upload is not complete");
    // The running hash holds only when it saw every stored byte; else the file is read.
    std::string md5 = r.hashing && r.hashing->queued == r.size ? hasher_->finish(*r.hashing) : std::string();
    // An empty digest also comes from a hash that broke, and then the file is read from start to
    // end here.
    if (md5.empty())
        md5 = md5OfFile(pathOf(key, false));
    r.hashing.reset();
    // Compared as text, so the client's digest must be lowercase hex as hexDigest writes it. A
    // mismatch discards the whole upload.
    if (md5 != r.md5) {
        forget(key);
        throw fsError(FileServer::FS_MD5_MISMATCH, "the data does not match its MD5; upload it again");
    }
    fs::create_directories(folderOf(key, true));
    // Data first, .meta second: another server takes the file for finished once its .meta exists,
    // so the data must be in place by then.
    fs::rename(pathOf(key, false), pathOf(key, true));
    r.finished = true;
    writeMeta(key, r);
    std::error_code ec;
    fs::remove(pathOf(key, false) + ".meta", ec);
    pushes_.erase(r.pushid);
    r.pushid.clear();
}

std::string FileStore::cancelPush(const FileCaller& caller, const std::string& pushid)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Key key;
    pushed(caller, pushid, key);
    forget(key);
    // key is a copy of its own, so the name outlives the record.
    return std::get<3>(key);
}

FileServer::DataSeq FileStore::pullData(const FileCaller& caller, const FileServer::PullDataRequest& request)
{
    FileServer::DataSeq data;
    pullData(caller, request, data);
    return data;
}

void FileStore::pullData(const FileCaller& caller, const FileServer::PullDataRequest& request,
                         FileServer::DataSeq& data)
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
    // For a 100-byte file, 50 bytes from position 90 give 10 and a start at 100 gives none; a
    // start past 100 was refused above.
    const long long length = std::min<long long>(request.len, it->second.size - request.startPos);
    data.resize(static_cast<size_t>(length));
    // The descriptor stays open in the record for later pulls, which saves an open per block and
    // lets syncFinished see whether the file still has its name.
    std::shared_ptr<int>& held = it->second.readFd;
    if (!held) {
        const int opened = ::open(pathOf(key, true).c_str(), O_RDONLY | O_CLOEXEC);
        if (opened >= 0)
            held.reset(new int(opened), [](int* fd) {
                ::close(*fd);
                delete fd;
            });
    }
    const int fd = held ? *held : -1;
    long long got = 0;
    while (fd >= 0 && got < length) {
        const ssize_t n =
            ::pread(fd, data.data() + got, static_cast<size_t>(length - got), request.startPos + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    // The file ended early or could not be read; dropping the descriptor makes the next pull open
    // it anew.
    if (got != length) {
        held.reset();
        throw fsError(FileServer::FS_IO_ERROR, "the file could not be read");
    }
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

// Files not found are left out without an error, so the answer can be shorter than the request;
// owner and name in each entry tell which is which.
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
    FileServer::ListResponse rsp{};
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
    // KiB rounded up: 1025 bytes count as 2, and 0 stays 0. All records count, also those of other
    // meetings and kinds that the list leaves out.
    rsp.usedSpace = (usedBytes() + 1023) / 1024;
    return rsp;
}

FileServer::StatResponse FileStore::stat()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return FileServer::StatResponse{quotaKiB_, (usedBytes() + 1023) / 1024};
}

// Also takes an unfinished upload: its push id dies with the record, and the next block sent for
// it is refused.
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

// The path is good as long as nobody deletes the file; the lock is no longer held when the caller
// uses it.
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

// Takes the file over from sourcePath and replaces a stored one of the same name. Quota and rights
// are not checked here; the size counts in usedBytes from now on.
void FileStore::addFinished(long long meetID, FileServer::FileType type, short ownerID,
                            const std::string& name, const std::string& sourcePath)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const Key key{meetID, type, ownerID, name};
    forget(key);
    Record r;
    // Digest and size are read before the rename, after which nothing is left at sourcePath.
    r.md5 = md5OfFile(sourcePath);
    r.size = r.srcSize = r.stored = fileSize(sourcePath);
    r.finished = true;
    fs::create_directories(folderOf(key, true));
    fs::rename(sourcePath, pathOf(key, true));
    writeMeta(key, r);
    records_[key] = r;
}

} // namespace peers
