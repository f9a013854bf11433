// The report store file "log/ZTMeeting.rpt": a 20-byte header and segments appended
// back to back, each a 16-byte segment header and one record.
//
// The meeting run, the manager run and the telephone console all use the same file, so
// every operation takes an exclusive lock on the file (an open-file-description lock,
// which also separates two stores opened in one process) and re-reads the header from
// disk under it: appends never interleave and no process works from a stale header.
// One process at a time may hold the sender role (a second lock) so that a segment is
// not uploaded by two processes at once.
#pragma once

#include "meeting/core/report/LogRsp.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

class ReportStoreFile {
  public:
    // Beyond these (file size, segments not yet sent) the store refuses appends until
    // sending or ageing has drained it: without a log server nothing drains but age.
    static constexpr qint64 kDefaultMaxBytes = 16 * 1024 * 1024;
    static constexpr int32_t kDefaultMaxPending = 200;

    explicit ReportStoreFile(const QString& path, qint64 maxBytes = kDefaultMaxBytes,
                             int32_t maxPending = kDefaultMaxPending);
    ~ReportStoreFile();
    ReportStoreFile(const ReportStoreFile&) = delete;
    ReportStoreFile& operator=(const ReportStoreFile&) = delete;

    // Opens (creates) the file read-write and checks the header: a header that does not
    // match the file resets the store. Creates the folder of the path when missing.
    bool open();
    bool isOpen() const { return m_file.isOpen(); }
    const QString& path() const { return m_path; }

    // The header as last read or written (under the lock).
    logRsp::logHeader header() const { return m_header; }
    qint64 fileSize() const;

    // Appends one segment stamped with timeSecs. Returns the segment's start, or -1 when
    // the file is not open or the store is full.
    qint64 append(int32_t type, const streamObj& record, qint64 timeSecs);
    void reset();

    // The sending walk from the header's read position.
    struct Pending {
        qint64 pos = 0;
        logRsp::logSegment segment;
        QByteArray record; // the record bytes after the segment header
    };
    enum class NextStatus { Segment, Drained, Corrupt };
    using OutOfDateFn = std::function<void(const logRsp::logSegment&)>;
    // Steps over segments that are out of date (calling onOutOfDate for each) and
    // returns the first current one. Drained: nothing left, the store was reset.
    // Corrupt: an unknown type or a length that leaves the file; the store was reset.
    NextStatus next(qint64 nowSecs, Pending& out, const OutOfDateFn& onOutOfDate = {});
    // Steps over the segment handed out by next(), unless another process has moved the
    // read position or reset the store since. True when it stepped.
    bool advance(const Pending& sent);

    // Seconds a segment of the type stays current.
    static qint64 maxAgeSecs(int32_t type);

    // The sender role: non-blocking; true when this store holds it (again).
    bool tryAcquireSender();
    void releaseSender();
    bool holdsSender() const { return m_sender; }

    // Exclusive section across processes; nests within one store object.
    void lock();
    void unlock();
    class Locker {
      public:
        explicit Locker(ReportStoreFile& store) : m_store(store) { m_store.lock(); }
        ~Locker() { m_store.unlock(); }
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

      private:
        ReportStoreFile& m_store;
    };

  private:
    void loadHeaderLocked();
    void resetLocked();
    void writeHeaderLocked();
    bool readAt(qint64 pos, char* data, qint64 size);

    QString m_path;
    qint64 m_maxBytes;
    int32_t m_maxPending;
    // A full store says so once until it takes a segment again.
    bool m_fullSaid = false;
    QFile m_file;
    logRsp::logHeader m_header;
    int m_lockDepth = 0;
    bool m_sender = false;
};
