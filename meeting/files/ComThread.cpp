#include "meeting/files/ComThread.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/files/Md5Stream.h"
#include "meeting/files/TransferPaths.h"
#include "platform/FileHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Writes in slices of 64 KiB: one large write has the kernel look for large blocks of
// page cache at once, which on a busy machine costs several times the copy itself.
bool writeSliced(QFileDevice& out, const char* data, qint64 size)
{
    constexpr qint64 kSliceBytes = 64 * 1024;
    for (qint64 done = 0; done < size;) {
        const qint64 n = std::min(kSliceBytes, size - done);
        if (out.write(data + done, n) != n)
            return false;
        done += n;
    }
    return true;
}

// A buffer of up to one piece for a stream of the given length, left uninitialised:
// a small transfer neither fills nor touches a whole piece.
struct PieceBuffer {
    explicit PieceBuffer(qint64 streamBytes)
        : size(static_cast<size_t>(std::clamp<qint64>(streamBytes, 1, ComThread::kPieceBytes))),
          bytes(new unsigned char[size])
    {
    }
    char* chars() { return reinterpret_cast<char*>(bytes.get()); }
    size_t size;
    std::unique_ptr<unsigned char[]> bytes;
};

struct Deflater {
    z_stream zs{};
    bool ready = false;
    Deflater() { ready = deflateInit(&zs, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&zs);
    }
};

struct Inflater {
    z_stream zs{};
    bool ready = false;
    Inflater() { ready = inflateInit(&zs) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&zs);
    }
};

// Streams src into out as one zlib stream; false on a read, write or zlib failure.
bool deflateInto(QFile& src, QFile& out, Md5Stream& md5, const std::atomic<bool>* stop)
{
    Deflater d;
    if (!d.ready)
        return false;
    std::vector<char> in(ComThread::kPieceBytes);
    std::vector<unsigned char> buf(ComThread::kPieceBytes);
    const qint64 expected = src.size();
    qint64 readTotal = 0;
    int flush = Z_NO_FLUSH;
    do {
        if (stopped(stop))
            return false;
        const qint64 n = src.read(in.data(), static_cast<qint64>(in.size()));
        if (n < 0)
            return false;
        readTotal += n;
        flush = (n == 0 || src.atEnd()) ? Z_FINISH : Z_NO_FLUSH;
        d.zs.next_in = reinterpret_cast<Bytef*>(in.data());
        d.zs.avail_in = static_cast<uInt>(n);
        do {
            d.zs.next_out = buf.data();
            d.zs.avail_out = static_cast<uInt>(buf.size());
            if (deflate(&d.zs, flush) == Z_STREAM_ERROR)
                return false;
            const qint64 produced = static_cast<qint64>(buf.size() - d.zs.avail_out);
            if (!writeSliced(out, reinterpret_cast<const char*>(buf.data()), produced))
                return false;
            md5.add(buf.data(), static_cast<size_t>(produced));
        } while (d.zs.avail_out == 0);
    } while (flush != Z_FINISH);
    return readTotal == expected;
}

// Copies src into out whole, hashing each piece on a second thread while the next one
// is read and written; false on a short read or a failed write.
bool copyInto(QFile& src, QFile& out, QString& md5Hex, const std::atomic<bool>* stop)
{
    constexpr int kBuffers = 3;
    std::vector<char> buffers[kBuffers];
    for (auto& b : buffers)
        b.resize(ComThread::kPieceBytes);
    const qint64 expected = src.size();
    qint64 total = 0;
    bool ok = true;
    Md5Behind md5;
    for (long long piece = 0;; ++piece) {
        if (stopped(stop)) {
            ok = false;
            break;
        }
        // A buffer is read into again only once its hash is done.
        if (piece >= kBuffers)
            md5.waitFor(piece - kBuffers);
        std::vector<char>& in = buffers[piece % kBuffers];
        const qint64 n = src.read(in.data(), static_cast<qint64>(in.size()));
        if (n < 0 || (n > 0 && !writeSliced(out, in.data(), n))) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        md5.add(in.data(), static_cast<size_t>(n));
        total += n;
    }
    md5Hex = md5.hexDigest();
    return ok && total == expected;
}

// Adds bytes [from, to) of the open file to md5; false when the file cannot give them.
bool hashRange(int fd, qint64 from, qint64 to, Md5Stream& md5, const std::atomic<bool>* stop)
{
    constexpr qint64 kStepBytes = 4 * qint64(ComThread::kPieceBytes);
    while (from < to) {
        if (stopped(stop))
            return false;
        const qint64 end = std::min(to, from + kStepBytes);
        if (!md5.addFromFile(fd, from, end - from))
            return false;
        from = end;
    }
    return true;
}

enum class KernelCopy { Done, Failed, Unsupported };

// Copies src into out inside the kernel (copy_file_range: no pass through our memory)
// and hashes each piece of the copy as it lands: the bytes hashed are the bytes stored.
// This thread reads each piece back into a ring of small slices, which a second thread
// hashes while the next piece is copied and read, so that the hash, the longest of the
// three, does nothing but hash; the first piece is small, so that it starts at once.
// Unsupported when the kernel cannot copy between the two files, before anything was
// written.
KernelCopy kernelCopyInto(QFile& src, QFile& out, QString& md5Hex, const std::atomic<bool>* stop)
{
    constexpr qint64 kFirstPieceBytes = 512 * 1024;
    constexpr qint64 kCopyPieceBytes = ComThread::kPieceBytes;
    constexpr size_t kSliceBytes = 256 * 1024;
    constexpr int kSlices = 16;
    const int inFd = src.handle(), outFd = out.handle();
    const qint64 expected = src.size();
    KernelCopy result = KernelCopy::Done;
    qint64 total = 0;
    {
        std::unique_ptr<unsigned char[]> ring(new unsigned char[kSlices * kSliceBytes]);
        long long slice = 0;
        Md5Behind md5;
        // Reads [from, to) of the copy back into the ring and hands it to the hash.
        auto hashBack = [&](qint64 from, qint64 to) {
            while (from < to) {
                // A slice is read into again only once its hash is done.
                if (slice >= kSlices)
                    md5.waitFor(slice - kSlices);
                unsigned char* into = ring.get() + (slice % kSlices) * kSliceBytes;
                const ssize_t n =
                    ::pread(outFd, into, static_cast<size_t>(std::min<qint64>(to - from, kSliceBytes)),
                            static_cast<off_t>(from));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                md5.add(into, static_cast<size_t>(n));
                ++slice;
                from += n;
            }
            return true;
        };
        for (qint64 piece = kFirstPieceBytes;; piece = kCopyPieceBytes) {
            if (stopped(stop)) {
                result = KernelCopy::Failed;
                break;
            }
            qint64 copied = 0;
            while (copied < piece) {
                loff_t inOff = total + copied, outOff = total + copied;
                const ssize_t n =
                    ::copy_file_range(inFd, &inOff, outFd, &outOff, static_cast<size_t>(piece - copied), 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP ||
                                             errno == EINVAL || errno == EBADF;
                    result = unsupported && total == 0 && copied == 0 ? KernelCopy::Unsupported
                                                                      : KernelCopy::Failed;
                    break;
                }
                if (n == 0)
                    break;
                copied += n;
            }
            if (result != KernelCopy::Done || copied == 0)
                break;
            if (!hashBack(total, total + copied)) {
                result = KernelCopy::Failed;
                break;
            }
            total += copied;
            if (copied < piece)
                break;
        }
        // Waits for every slice queued: the ring goes with this block.
        md5Hex = md5.hexDigest();
    }
    if (result == KernelCopy::Done && (total != expected || md5Hex.isEmpty()))
        result = KernelCopy::Failed;
    return result;
}

} // namespace

ComThread::ComThread()
{
    qRegisterMetaType<ComThread::CmpressData>("ComThread::CmpressData");
    qRegisterMetaType<ComThread::UncmpressData>("ComThread::UncmpressData");
    qRegisterMetaType<ComThread::HashAheadData>("ComThread::HashAheadData");
    qRegisterMetaType<TransFileID>("TransFileID");
    connect(this, &ComThread::s_fileCmpress, this, &ComThread::slot_fileCmpress);
    connect(this, &ComThread::s_fileUncompress, this, &ComThread::slot_fileUncompress);
    connect(this, &ComThread::s_fileHashAhead, this, &ComThread::slot_fileHashAhead);
    moveToThread(this);
}

ComThread::~ComThread()
{
    stop();
}

void ComThread::stop()
{
    m_stop = true;
    quit();
    wait();
}

void ComThread::run()
{
    exec();
    removeGiven();
}

void ComThread::removeLater(const QString& path)
{
    {
        std::lock_guard<std::mutex> lock(m_removeMutex);
        m_toRemove.append(path);
    }
    if (isRunning())
        QMetaObject::invokeMethod(this, &ComThread::removeGiven, Qt::QueuedConnection);
    else
        removeGiven();
}

void ComThread::removeGiven()
{
    QStringList paths;
    {
        std::lock_guard<std::mutex> lock(m_removeMutex);
        paths.swap(m_toRemove);
    }
    for (const QString& path : paths)
        QFile::remove(path);
}

bool ComThread::isArchiveName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("rar") || suffix == QLatin1String("zip") ||
           suffix == QLatin1String("iso") || suffix == QLatin1String("7z") || suffix == QLatin1String("cab");
}

bool ComThread::probeCompressible(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        zlog::FileTran.error("open file(%s) failed! (err:%d)", path.toUtf8().constData(),
                             static_cast<int>(file.error()));
        return false;
    }
    const qint64 size = file.size();
    QByteArray sample(3 * kProbeSliceBytes + 1, '\0');
    const qint64 offsets[3] = {0, size / 2, size - kProbeSliceBytes};
    for (int i = 0; i < 3; ++i) {
        if (!file.seek(offsets[i]))
            return false;
        file.read(sample.data() + i * kProbeSliceBytes, kProbeSliceBytes);
    }
    uLongf outSize = 309248;
    std::vector<Bytef> out(outSize);
    if (compress(out.data(), &outSize, reinterpret_cast<const Bytef*>(sample.constData()),
                 static_cast<uLong>(sample.size())) != Z_OK)
        return false;
    return outSize <= static_cast<uLongf>(kProbeCompressLimitBytes);
}

QString ComThread::md5OfFile(const QString& path, const std::atomic<bool>* stop)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    Md5Stream md5;
    return hashRange(file.handle(), 0, file.size(), md5, stop) ? md5.hexDigest() : QString();
}

bool ComThread::CmpFile(const QString& path, qint64 size, const QString& md5)
{
    QFileInfo info(path);
    if (!info.exists() || info.size() != size) {
        zlog::FileTran.error("CmpFile(%s): size:%lld != %lld", path.toUtf8().constData(),
                             static_cast<long long>(info.exists() ? info.size() : -1),
                             static_cast<long long>(size));
        return false;
    }
    const QString actual = md5OfFile(path);
    if (actual.isEmpty() || actual != md5) {
        zlog::FileTran.error("CmpFile(%s): fileMD5:%s != dstMD5:%s", path.toUtf8().constData(),
                             actual.toUtf8().constData(), md5.toUtf8().constData());
        return false;
    }
    return true;
}

bool ComThread::makeTransferCopy(const QString& src, const QString& dst, const std::atomic<bool>* stop,
                                 QString* md5Hex)
{
    Md5Stream md5;
    QFile::remove(dst);
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 srcSize = in.size();
    bool compressIt = !isArchiveName(src);
    if (compressIt && srcSize >= kProbeThresholdBytes)
        compressIt = probeCompressible(src);
    if (compressIt) {
        QFile out(dst);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const bool ok = deflateInto(in, out, md5, stop);
        out.close();
        // A stream that is not smaller is dropped: the receiver tells a stream from a plain
        // copy only by comparing sizes, and a larger copy gains nothing.
        if (ok && out.error() == QFileDevice::NoError && QFileInfo(dst).size() < srcSize) {
            if (md5Hex)
                *md5Hex = md5.hexDigest();
            return true;
        }
        md5.hexDigest(); // starts the digest again for the plain copy
        if (!ok)
            zlog::FileTran.error("cmpress file(%s) failed! (err:%d)", src.toUtf8().constData(), -1);
        QFile::remove(dst);
        if (!in.seek(0))
            return false;
    }
    // Read as well as written: the kernel's copy is hashed through a mapping.
    QFile out(dst);
    if (!out.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    QString copied;
    bool ok = false;
    switch (kernelCopyInto(in, out, copied, stop)) {
    case KernelCopy::Done:
        ok = true;
        break;
    case KernelCopy::Failed:
        break;
    case KernelCopy::Unsupported:
        ok = in.seek(0) && copyInto(in, out, copied, stop);
        break;
    }
    out.close();
    if (!ok || out.error() != QFileDevice::NoError) {
        QFile::remove(dst);
        return false;
    }
    if (md5Hex)
        *md5Hex = copied;
    return true;
}

bool ComThread::restoreTransferCopy(int kind, const QString& src, const QString& dst, qint64 origSize,
                                    const std::atomic<bool>* stop)
{
    if (kind == 2) {
        // rename() replaces an existing destination in one step.
        if (QFile::exists(dst) && QFileInfo(dst).isDir())
            return false;
        if (::rename(QFile::encodeName(src).constData(), QFile::encodeName(dst).constData()) == 0)
            return true;
        // Another file system: copy through a temporary name beside the destination.
        QFile in(src);
        QSaveFile out(dst);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return false;
        PieceBuffer piece(in.size());
        for (;;) {
            if (stopped(stop)) {
                out.cancelWriting();
                return false;
            }
            const qint64 n = in.read(piece.chars(), static_cast<qint64>(piece.size));
            if (n < 0 || (n > 0 && !writeSliced(out, piece.chars(), n))) {
                out.cancelWriting();
                return false;
            }
            if (n == 0)
                break;
        }
        if (!out.commit())
            return false;
        QFile::remove(src);
        return true;
    }
    if (kind != 1)
        return false;
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(dst);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    Inflater inf;
    if (!inf.ready) {
        out.cancelWriting();
        return false;
    }
    PieceBuffer piece(in.size());
    // One byte more than the reported size shows a stream that expands past it.
    PieceBuffer buf(std::min<qint64>(origSize, kPieceBytes) + 1);
    qint64 produced = 0;
    int rc = Z_OK;
    bool failed = false;
    while (rc != Z_STREAM_END && !failed) {
        if (stopped(stop)) {
            failed = true;
            break;
        }
        const qint64 n = in.read(piece.chars(), static_cast<qint64>(piece.size));
        if (n <= 0) {
            failed = true; // the stream ends before its end mark
            break;
        }
        inf.zs.next_in = piece.bytes.get();
        inf.zs.avail_in = static_cast<uInt>(n);
        do {
            inf.zs.next_out = buf.bytes.get();
            inf.zs.avail_out = static_cast<uInt>(buf.size);
            rc = inflate(&inf.zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
                failed = true;
                break;
            }
            const qint64 got = static_cast<qint64>(buf.size - inf.zs.avail_out);
            // The reported source size bounds what a stream may expand to.
            if (produced + got > origSize) {
                failed = true;
                break;
            }
            if (got > 0 && !writeSliced(out, buf.chars(), got)) {
                failed = true;
                break;
            }
            produced += got;
        } while (inf.zs.avail_out == 0 && rc != Z_STREAM_END);
    }
    if (failed || produced != origSize) {
        zlog::FileTran.error("uncompress failed! file:%s, err:%d", src.toUtf8().constData(), rc);
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

void ComThread::slot_fileCmpress(ComThread::CmpressData data)
{
    zlog::FileTran.detail("start compress, fileID:%s", data.fileID.toString().constData());
    const QString dst = transferCopyPath(data.fileID, data.srcFile, data.job);
    // The copy is hashed as it is written: the bytes hashed are the bytes pushed.
    QString md5;
    if (!makeTransferCopy(data.srcFile, dst, &m_stop, &md5)) {
        zlog::FileTran.error("openFile to get md5failed! (err:%d, fileID:%s)", 0,
                             data.fileID.toString().constData());
        QFile::remove(dst);
        emit s_compressFailed(data.fileID, data.job);
        return;
    }
    if (md5.isEmpty()) {
        zlog::FileTran.error("openFile to get md5failed! (err:%d, fileID:%s)", 1,
                             data.fileID.toString().constData());
        QFile::remove(dst);
        emit s_compressFailed(data.fileID, data.job);
        return;
    }
    emit s_compressSuccess(data.fileID, dst, md5, data.job);
}

void ComThread::hashFurther(Ahead& ahead, const QString& file, qint64 upTo)
{
    if (ahead.broken || upTo <= ahead.hashed)
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() < upTo ||
        !hashRange(in.handle(), ahead.hashed, upTo, *ahead.md5, &m_stop)) {
        ahead.broken = true;
        return;
    }
    ahead.hashed = upTo;
}

void ComThread::slot_fileHashAhead(ComThread::HashAheadData data)
{
    Ahead& ahead = m_ahead[data.file];
    if (ahead.serial != data.serial) {
        // Another download of that file (or the same one started over): a new hash.
        ahead = Ahead();
        ahead.serial = data.serial;
        ahead.md5 = std::make_shared<Md5Stream>();
    }
    hashFurther(ahead, data.file, data.upTo);
}

bool ComThread::checkDownload(const UncmpressData& data)
{
    auto it = m_ahead.find(data.srcFile);
    if (it == m_ahead.end() || data.hashSerial == 0 || it->second.serial != data.hashSerial) {
        if (it != m_ahead.end() && data.hashSerial != 0)
            m_ahead.erase(it);
        return CmpFile(data.srcFile, data.fileSize, data.md5);
    }
    Ahead ahead = it->second;
    m_ahead.erase(it);
    const QFileInfo info(data.srcFile);
    if (!info.exists() || info.size() != data.fileSize || ahead.hashed > data.fileSize) {
        zlog::FileTran.error("CmpFile(%s): size:%lld != %lld", data.srcFile.toUtf8().constData(),
                             static_cast<long long>(info.exists() ? info.size() : -1),
                             static_cast<long long>(data.fileSize));
        return false;
    }
    hashFurther(ahead, data.srcFile, data.fileSize);
    if (ahead.broken)
        return CmpFile(data.srcFile, data.fileSize, data.md5);
    const QString actual = ahead.md5->hexDigest();
    if (actual != data.md5) {
        zlog::FileTran.error("CmpFile(%s): fileMD5:%s != dstMD5:%s", data.srcFile.toUtf8().constData(),
                             actual.toUtf8().constData(), data.md5.toUtf8().constData());
        return false;
    }
    return true;
}

void ComThread::slot_fileUncompress(ComThread::UncmpressData data)
{
    if (checkDownload(data) &&
        restoreTransferCopy(data.kind, data.srcFile, data.dstFile, data.origSize, &m_stop)) {
        // A file received into one of the program's private folders (the board's, Tmp) is
        // private too.
        keepPrivateInFolder(data.dstFile);
        emit s_uncompressSuccess(data.fileID, data.job);
    } else {
        emit s_uncompressFailed(data.fileID, data.job);
    }
}
