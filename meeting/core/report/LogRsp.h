// The log and report store as other subsystems see it: the records it keeps and the
// three signals through which they hand material in. Obtained from logRWTF::instance.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

class QDataStream;

// A record of the store file. read() accepts bytes from disk, which may be truncated or
// corrupted: it checks every length and count against the bytes left before it
// allocates, and leaves the stream's status at ReadCorruptData or ReadPastEnd on failure.
class streamObj {
  public:
    virtual ~streamObj() = default;
    virtual void write(QDataStream& out) const = 0;
    virtual void read(QDataStream& in) = 0;
};

class logRsp : public QObject {
    Q_OBJECT
  public:
    enum : int32_t { kStoreVersion = 4097 };
    enum : int32_t { kHeaderSize = 20, kSegmentHeaderSize = 16 };
    enum SegmentType : int32_t { ErrLog = 0, DetailLog = 1, UserReport = 2, FatalLog = 3 };

    struct logHeader {
        int32_t version = kStoreVersion;
        int32_t segCount = 0;
        int32_t sentCount = 0;
        int32_t readPos = 0;
        int32_t endPos = kHeaderSize;
    };

    struct logSegment {
        int32_t length = 0;
        int32_t index = 0;
        int32_t type = 0;
        // Seconds since 1970 in 32 bits, read as unsigned: good until 2106.
        uint32_t time = 0;
    };

    class errLogInfo : public streamObj {
      public:
        QByteArray data; // zlib stream of the error-log text with its header line
        void write(QDataStream& out) const override;
        void read(QDataStream& in) override;
    };

    class detailLogInfo : public streamObj {
      public:
        int32_t meetId = 0;
        QString fileName;
        QByteArray data; // zlib stream of one chunk of the detail log
        void write(QDataStream& out) const override;
        void read(QDataStream& in) override;
    };

    struct reportPic {
        QString name;
        QString format;
        QByteArray data;
    };

    class userReport : public streamObj {
      public:
        QString version;
        int32_t meetId = 0;
        int32_t termId = 0;
        QString client;
        QString ip;
        QString time;
        QString contact;
        QString description;
        QList<reportPic> pics;
        void write(QDataStream& out) const override;
        void read(QDataStream& in) override;
    };

    class FatalLogInfo : public streamObj {
      public:
        QString meetVer;
        int32_t meetId = 0;
        int32_t memberId = 0;
        QString client;
        QString ip;
        QString dumpTime;
        QString exceptInfo;
        QByteArray dumpData; // the whole dump file, zlib level 6
        void write(QDataStream& out) const override;
        void read(QDataStream& in) override;
    };

    using QObject::QObject;

    // Host, a colon and the port; resolution starts on the caller's thread.
    virtual void setLogServer(const QByteArray& server) = 0;
    // At the end of a run: collects the logs and starts sending as s_lastErrRep does, then
    // waits until that sending has ended (all sent, an upload failed, or nothing can be
    // sent), at most maxWaitMs. True when it ended in time.
    virtual bool sendLastReport(int maxWaitMs) = 0;

  signals:
    // false stops sending (collection and appends go on) until true again.
    void s_enable(bool enable);
    // pUseRep is allocated with new by the caller, never null; the store owns it.
    void s_userRsp(logRsp::userReport* pUseRep);
    // Collects the error log and the detail log at once and starts sending.
    void s_lastErrRep();
};

Q_DECLARE_METATYPE(logRsp::userReport*)

// Bounded readers shared by the records and the store: null arrays and strings keep the
// Qt 4 encoding (count 0xFFFFFFFF), and a count larger than the bytes left fails
// without allocating.
namespace reportstream {
bool readBytes(QDataStream& in, QByteArray& out);
bool readString(QDataStream& in, QString& out);
// Pins the stream to the Qt 4.8 encoding, big-endian, as every store record is.
void pinVersion(QDataStream& stream);
} // namespace reportstream
