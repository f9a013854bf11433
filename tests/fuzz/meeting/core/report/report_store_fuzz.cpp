// The report store file and crash dumps are read back by later runs, possibly of
// another version, and may be damaged. Input: the first byte picks the decoder, the
// rest is the file. 0: the store file ("log/ZTMeeting.rpt"), walked and each record
// read; 1: a crash dump as the import reads it; 2: one record of each type.
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/report/LogUploader.h"
#include "meeting/core/report/ReportStoreFile.h"

#include "fuzz/FuzzQtApp.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Every override is empty, so the store in readDump can be given an uploader while nothing is sent
// anywhere.
class NoUploader : public LogUploader {
  public:
    void setServer(const QByteArray&) override {}
    void reportLog(const QByteArray&) override {}
    void reportDetail(const logRsp::detailLogInfo&) override {}
    void usrReport(const logRsp::userReport&) override {}
    void reportDumps(const logRsp::FatalLogInfo&) override {}
};

// The folder is made on the first call and kept for the whole process, so each input overwrites
// the files of the one before.
const QString& scratchFolder()
{
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

// The file is closed when it goes out of scope, so the bytes are written out before a reader opens
// the path. A failed open aborts, since the reader would otherwise see an earlier input's file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
}

std::unique_ptr<streamObj> recordOf(int32_t type)
{
    switch (type) {
    case 0:
        return std::make_unique<logRsp::errLogInfo>();
    case 1:
        return std::make_unique<logRsp::detailLogInfo>();
    case 2:
        return std::make_unique<logRsp::userReport>();
    case 3:
        return std::make_unique<logRsp::FatalLogInfo>();
    default:
        return nullptr;
    }
}

// In walkStore the type comes from the input's own bytes, so a type recordOf doesn't know is
// skipped. The decoded values aren't checked; the read only has to return.
void readRecord(int32_t type, const QByteArray& bytes)
{
    std::unique_ptr<streamObj> record = recordOf(type);
    if (!record)
        return;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    record->read(in);
}

void walkStore(const QByteArray& bytes)
{
    const QString path = scratchFolder() + "/ZTMeeting.rpt";
    writeFile(path, bytes);
    ReportStoreFile store(path, 1 << 20);
    if (!store.open())
        return;
    // A fixed time makes the same input take the same path on every run.
    const qint64 now = 1700000000;
    // The cap bounds the run however many segments the input yields.
    for (int step = 0; step < 64; ++step) {
        ReportStoreFile::Pending pending;
        if (store.next(now, pending) != ReportStoreFile::NextStatus::Segment)
            break;
        // With a fileSize() of 100, positions 20 to 100 pass, while 19 and 101 abort.
        if (pending.pos < 20 || pending.pos >= store.fileSize() + 1)
            std::abort();
        readRecord(pending.segment.type, pending.record);
        if (!store.advance(pending))
            break;
    }
}

void readDump(const QByteArray& bytes)
{
    static NoUploader uploader;
    // Built on the first dump and reused for later ones. The uploader is declared before it
    // because the hooks keep its address.
    static logRWTF* store = [] {
        logRWTF::Hooks hooks;
        hooks.logDir = scratchFolder();
        hooks.uploader = &uploader;
        hooks.ownThread = false;
        hooks.readErrorLog = [](char*, int, int) { return 0; };
        hooks.readDetailLog = [](int* size) {
            *size = 0;
            return new char[1]{0};
        };
        return new logRWTF(hooks);
    }();
    const QString path = scratchFolder() + "/fuzz.dmp";
    writeFile(path, bytes);
    logRsp::FatalLogInfo info;
    // The limits apply only to a dump that was accepted; a refused one passes whatever info holds.
    if (store->readDumpFile(path, info) && (info.meetVer.size() >= 128 || info.dumpTime.size() > 10))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    // A first byte of 7 gives 7 % 3 = 1, a dump.
    switch (data[0] % 3) {
    case 0:
        walkStore(bytes);
        break;
    case 1:
        readDump(bytes);
        break;
    default:
        for (int32_t type = 0; type < 4; ++type)
            readRecord(type, bytes);
        break;
    }
    return 0;
}
