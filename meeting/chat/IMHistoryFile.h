// The chat history of the current meeting: "Tmp/imTemp.txt" below the program directory,
// an 8-byte header {version 3, meeting id} and records {int32 msgIndex, int16 length
// (head included), int16 sender, uint32 time written} followed by the message HTML in
// UTF-8, all little-endian. Records older than the keep time are dropped at opening;
// a damaged file is started afresh. GUI thread only.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <QFile>
#include <cstdint>
#include <functional>

class QIODevice;

class IMHistoryFile {
  public:
    static constexpr int32_t kVersion = 3;
    static constexpr int kHeaderBytes = 8;
    static constexpr int kHeadBytes = 12;
    // The 16-bit record length caps a text at this many bytes.
    static constexpr int kMaxTextBytes = 32767 - kHeadBytes;
    // The history keeps at most this many records and the file at most this many bytes:
    // an append that would pass either first drops the oldest records, down to three
    // quarters of both. A larger file found at opening was not written here and starts
    // afresh; records past the count are dropped from the oldest.
    static constexpr int kMaxRecords = 20000;
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // The process-wide history on "Tmp/imTemp.txt" of the current directory.
    static IMHistoryFile& instance();
    explicit IMHistoryFile(const QString& path = QStringLiteral("Tmp/imTemp.txt"));
    ~IMHistoryFile();
    IMHistoryFile(const IMHistoryFile&) = delete;
    IMHistoryFile& operator=(const IMHistoryFile&) = delete;

    // Opens the file for this meeting; another meeting's or a damaged file is reset.
    bool openFile(int meetId, int keepDays);
    bool isOpen() const { return file.isOpen(); }
    void close();
    int msgCount() const { return entries.size(); }
    bool writeMsg(int msgIndex, short senderTermID, const QString& text);
    // Leaves text untouched on failure.
    bool readMsg(int n, QString& text);
    bool removeMsgOfTerms(const QSet<short>& termIDs);
    // The whole history as one XHTML page; pictures from "Tmp" and compiled faces are
    // copied into the folder named after the page.
    bool saveAsHtml(const QString& path);
    int lastMsgIndex() const { return entries.isEmpty() ? 0 : entries.back().msgIndex; }
    int findMsg(int msgIndex) const;
    short senderOf(int n) const { return n >= 0 && n < entries.size() ? entries[n].senderTermID : short(0); }

    // The clock in seconds since 1970; tests set their own.
    void setClock(std::function<uint32_t()> nowSeconds) { clock = std::move(nowSeconds); }
    // The folder whose pictures an export copies; "Tmp" of the current directory unless set.
    void setPictureFolder(const QString& folder) { pictureFolder = folder; }

  private:
    struct IMMsgEntry {
        int32_t msgIndex;
        int16_t length;
        int16_t senderTermID;
        int32_t filePos;
    };

    bool ReinitFile();
    bool ReadMsgList(int keepDays, int& expired);
    bool SaveMsgList();
    bool saveMsgToHtml(QIODevice* out, const QString& picDir, const QString& text);
    // Resets the file after a damage that leaves it unparseable; false when even that fails.
    bool startAfresh(const char* what);
    // Drops the oldest records until an append of `length` bytes stays within three
    // quarters of both bounds, and compacts the file; false when that fails.
    bool makeRoom(int length);
    bool copyablePicture(const QString& src) const;

    QString fileName;
    QFile file;
    int meetId = 0;
    QList<IMMsgEntry> entries;
    std::function<uint32_t()> clock;
    QString pictureFolder;
};
