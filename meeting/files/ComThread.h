// The transfer worker: on its own thread it makes and hashes the copy of every upload
// (a zlib stream when that is smaller than the source, else a plain copy) and checks
// and restores every finished download, one job at a time in posting order. Jobs come
// in and results go out as queued signals; the worker never touches a task record.
#pragma once

#include "meeting/core/modules/TransFileID.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

class Md5Stream;

class ComThread : public QThread {
    Q_OBJECT
  public:
    struct CmpressData {
        TransFileID fileID;
        QString srcFile;
        // Which of the requester's copy jobs this is: each job writes a copy of its own
        // name, and its result carries the number back.
        quint64 job = 0;
    };
    struct UncmpressData {
        TransFileID fileID;
        int kind = 0;        // 1 zlib stream, 2 plain copy
        qint64 fileSize = 0; // bytes of the transfer copy
        qint64 origSize = 0; // bytes of the file it restores
        QString md5;
        QString srcFile; // the partial file
        QString dstFile;
        // The download whose partial file was hashed ahead (0: none); the check then
        // reads only what was not hashed yet.
        quint64 hashSerial = 0;
        // Which of the requester's restore jobs this is; its result carries the number back.
        quint64 job = 0;
    };
    // Hashes the partial file of download `serial` up to `upTo` while the download goes
    // on: bytes below the first range still to fetch are written and no longer change,
    // so the check at the end need not read them again.
    struct HashAheadData {
        quint64 serial = 0;
        QString file;
        qint64 upTo = 0;
    };

    static constexpr qint64 kProbeThresholdBytes = 5242880;
    static constexpr int kProbeSliceBytes = 102400;
    static constexpr int kProbeCompressLimitBytes = 245760;
    static constexpr int kPieceBytes = 2097152;

    ComThread();
    ~ComThread() override;

    void startCompress(const CmpressData& data) { emit s_fileCmpress(data); }
    void startUncompress(const UncmpressData& data) { emit s_fileUncompress(data); }
    void hashAhead(const HashAheadData& data) { emit s_fileHashAhead(data); }
    // Asks the job in progress to give up at its next piece and ends the thread.
    void stop();
    // Deletes a file on the worker thread after the jobs posted before it, so that the
    // caller does not wait while the kernel lets go of a large copy's pages; at once on
    // the caller's thread when the worker has stopped.
    void removeLater(const QString& path);

    // True for the suffixes that are copied without a look ("rar", "zip", "iso", "7z",
    // "cab", any case).
    static bool isArchiveName(const QString& path);
    // Whether a source of 5 MiB or more is worth compressing, judged from three slices.
    static bool probeCompressible(const QString& path);
    // Lower-case hex MD5 of the file; empty when it cannot be read whole.
    static QString md5OfFile(const QString& path, const std::atomic<bool>* stop = nullptr);
    // Size and MD5 (case-sensitive) of a downloaded transfer copy.
    static bool CmpFile(const QString& path, qint64 size, const QString& md5);
    // Turns a checked transfer copy into dst through a temporary name beside it: kind 1
    // inflates exactly origSize bytes, kind 2 moves. Nothing is left at a temporary
    // name, and an existing dst stays as it was when the restore fails.
    static bool restoreTransferCopy(int kind, const QString& src, const QString& dst, qint64 origSize,
                                    const std::atomic<bool>* stop = nullptr);
    // The upload copy of src at dst: compressed when smaller, else copied; md5Hex gets
    // the digest of the bytes written. False when the source cannot be read whole or the
    // copy cannot be written.
    static bool makeTransferCopy(const QString& src, const QString& dst,
                                 const std::atomic<bool>* stop = nullptr, QString* md5Hex = nullptr);

  signals:
    void s_compressSuccess(TransFileID file, QString dstFile, QString md5, quint64 job);
    void s_compressFailed(TransFileID file, quint64 job);
    void s_uncompressSuccess(TransFileID fileID, quint64 job);
    void s_uncompressFailed(TransFileID fileID, quint64 job);
    void s_fileCmpress(ComThread::CmpressData data);
    void s_fileUncompress(ComThread::UncmpressData data);
    void s_fileHashAhead(ComThread::HashAheadData data);

  public slots:
    void slot_fileCmpress(ComThread::CmpressData data);
    void slot_fileUncompress(ComThread::UncmpressData data);
    void slot_fileHashAhead(ComThread::HashAheadData data);

  protected:
    void run() override;

  private:
    struct Ahead {
        quint64 serial = 0;
        qint64 hashed = 0;
        bool broken = false;
        std::shared_ptr<Md5Stream> md5;
    };
    // Hashes the file from ahead.hashed up to upTo.
    void hashFurther(Ahead& ahead, const QString& file, qint64 upTo);
    // The size and MD5 check of a finished download, from its hash ahead when it has one.
    bool checkDownload(const UncmpressData& data);
    // Deletes the files given to removeLater so far.
    void removeGiven();

    std::atomic<bool> m_stop{false};
    // Worker thread only: the partial files being hashed ahead, by path.
    std::map<QString, Ahead> m_ahead;
    std::mutex m_removeMutex;
    QStringList m_toRemove;
};

Q_DECLARE_METATYPE(ComThread::CmpressData)
Q_DECLARE_METATYPE(ComThread::UncmpressData)
Q_DECLARE_METATYPE(ComThread::HashAheadData)
