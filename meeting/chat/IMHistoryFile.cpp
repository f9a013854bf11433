#include "meeting/chat/IMHistoryFile.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/FileHelpers.h"
#include "platform/TextCut.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QtEndian>

#include <cstring>

namespace {

constexpr char kImgOpen[] = "<img src=\"";
constexpr int kImgOpenLength = 10;

void putHeader(char* out, int32_t version, int32_t meetId)
{
    qToLittleEndian<int32_t>(version, out);
    qToLittleEndian<int32_t>(meetId, out + 4);
}

struct Head {
    int32_t msgIndex;
    int16_t length;
    int16_t sender;
    uint32_t time;
};

Head readHead(const char* in)
{
    return Head{qFromLittleEndian<int32_t>(in), qFromLittleEndian<int16_t>(in + 4),
                qFromLittleEndian<int16_t>(in + 6), qFromLittleEndian<uint32_t>(in + 8)};
}

// The UTF-8 bytes of text up to its first NUL, cut at a character boundary so that the
// record length fits its 16 bits.
QByteArray storedBytes(const QString& text)
{
    QByteArray bytes = text.toLocal8Bit();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    bytes.truncate(qsizetype(platform::utf8CutLength(bytes.constData(), size_t(bytes.size()),
                                                     size_t(IMHistoryFile::kMaxTextBytes))));
    return bytes;
}

} // namespace

IMHistoryFile& IMHistoryFile::instance()
{
    static IMHistoryFile history;
    return history;
}

IMHistoryFile::IMHistoryFile(const QString& path) : fileName(path)
{
    clock = [] { return static_cast<uint32_t>(QDateTime::currentSecsSinceEpoch()); };
}

IMHistoryFile::~IMHistoryFile()
{
    close();
}

void IMHistoryFile::close()
{
    if (file.isOpen())
        file.close();
}

bool IMHistoryFile::openFile(int meetId_, int keepDays)
{
    meetId = meetId_;
    entries.clear();
    close();
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadWrite)) {
        zlog::IM.warning("open im history file failed! (err:%d)", file.error());
        return false;
    }
    // What was said in the meeting: no other local user reads it.
    makePrivateFile(fileName);
    if (!file.seek(0)) {
        zlog::IM.warning("reset im history file failed! (err:%d)", file.error());
        close();
        return false;
    }
    if (file.size() >= kHeaderBytes) {
        char header[kHeaderBytes];
        if (file.read(header, kHeaderBytes) != kHeaderBytes) {
            zlog::IM.warning("read im-fileHeader failed! (err:%d)", file.error());
            if (!ReinitFile()) {
                close();
                return false;
            }
        } else {
            const int32_t version = qFromLittleEndian<int32_t>(header);
            const int32_t fileMeet = qFromLittleEndian<int32_t>(header + 4);
            if (version != kVersion || fileMeet != meetId) {
                zlog::IM.info("ReinitFile! (ver:(%d!=%d), meetid:(%d!=%d)", version, kVersion, fileMeet,
                              meetId);
                if (!ReinitFile()) {
                    close();
                    return false;
                }
            }
        }
    }
    if (file.size() > kMaxFileBytes) {
        zlog::IM.warning("ReinitFile! (size:%lld above %lld)", static_cast<long long>(file.size()),
                         static_cast<long long>(kMaxFileBytes));
        if (!ReinitFile()) {
            close();
            return false;
        }
    }
    if (file.size() < kHeaderBytes && !ReinitFile()) {
        close();
        return false;
    }
    int expired = 0;
    if (!ReadMsgList(keepDays, expired)) {
        entries.clear();
        zlog::IM.warning("ReadMsgList failed!(err:%d)", file.error());
        if (!ReinitFile()) {
            close();
            return false;
        }
    }
    // A single expired record stays unlisted in the file; appends cut the file behind
    // themselves, so it never leaves a tail behind.
    if (expired >= 2 && !SaveMsgList()) {
        entries.clear();
        zlog::IM.warning("SaveMsgList failed!(err:%d)", file.error());
        // Moved and unmoved records may be mixed now: only a fresh file parses again.
        if (!ReinitFile()) {
            close();
            return false;
        }
    }
    return true;
}

bool IMHistoryFile::ReinitFile()
{
    if (!file.resize(0)) {
        zlog::IM.warning("resize file to 0 failed! (err:%d)", file.error());
        return false;
    }
    char header[kHeaderBytes];
    putHeader(header, kVersion, meetId);
    if (!file.seek(0) || file.write(header, kHeaderBytes) != kHeaderBytes) {
        zlog::IM.warning("write im-fileHeader failed! (err:%d)", file.error());
        return false;
    }
    file.flush();
    return true;
}

bool IMHistoryFile::ReadMsgList(int keepDays, int& expired)
{
    const uint32_t now = clock();
    const uint32_t window = static_cast<uint32_t>(keepDays) * 24u * 3600u;
    const qint64 end = file.size();
    if (!file.seek(kHeaderBytes))
        return false;
    while (file.pos() < end) {
        const qint64 pos = file.pos();
        char raw[kHeadBytes];
        if (file.read(raw, kHeadBytes) != kHeadBytes)
            return false;
        const Head head = readHead(raw);
        // A length below the head or past the end is damage: never stay on one place.
        if (head.length < kHeadBytes || pos + head.length > end)
            return false;
        if (now - head.time < window)
            entries.append(IMMsgEntry{head.msgIndex, head.length, head.sender, static_cast<int32_t>(pos)});
        else
            ++expired;
        if (!file.seek(pos + head.length))
            return false;
    }
    if (entries.size() > kMaxRecords) {
        const int excess = entries.size() - kMaxRecords;
        zlog::IM.warning("im history holds %d records: the oldest %d dropped",
                         static_cast<int>(entries.size()), excess);
        entries.erase(entries.begin(), entries.begin() + excess);
        expired += excess;
    }
    return true;
}

bool IMHistoryFile::makeRoom(int length)
{
    const auto fileEnd = [this] {
        return entries.isEmpty() ? qint64(kHeaderBytes)
                                 : qint64(entries.back().filePos) + entries.back().length;
    };
    if (entries.size() < kMaxRecords && fileEnd() + length <= kMaxFileBytes)
        return true;
    // Bytes of the records kept, from the newest back.
    qint64 bytes = kHeaderBytes + length;
    int keep = 0;
    for (int i = entries.size() - 1; i >= 0; --i) {
        if (keep + 1 > kMaxRecords * 3 / 4 || bytes + entries[i].length > kMaxFileBytes * 3 / 4)
            break;
        bytes += entries[i].length;
        ++keep;
    }
    zlog::IM.info("im history full: the oldest %d of %d records dropped",
                  static_cast<int>(entries.size()) - keep, static_cast<int>(entries.size()));
    entries.erase(entries.begin(), entries.end() - keep);
    if (SaveMsgList())
        return true;
    return startAfresh("SaveMsgList");
}

bool IMHistoryFile::SaveMsgList()
{
    char header[kHeaderBytes];
    putHeader(header, kVersion, meetId);
    if (!file.seek(0) || file.write(header, kHeaderBytes) != kHeaderBytes)
        return false;
    int32_t w = kHeaderBytes;
    for (IMMsgEntry& entry : entries) {
        if (entry.filePos != w) {
            if (!file.seek(entry.filePos))
                return false;
            const QByteArray record = file.read(entry.length);
            if (record.size() != entry.length || !file.seek(w) || file.write(record) != record.size())
                return false;
            entry.filePos = w;
        }
        w += entry.length;
    }
    if (!file.resize(w))
        return false;
    return file.flush();
}

bool IMHistoryFile::startAfresh(const char* what)
{
    zlog::IM.warning("%s failed!(err:%d)", what, file.error());
    entries.clear();
    return ReinitFile();
}

bool IMHistoryFile::writeMsg(int msgIndex, short senderTermID, const QString& text)
{
    if (!file.isOpen())
        return false;
    const QByteArray bytes = storedBytes(text);
    const int16_t length = static_cast<int16_t>(kHeadBytes + bytes.size());
    if (!makeRoom(length))
        return false;
    const qint64 pos =
        entries.isEmpty() ? kHeaderBytes : qint64(entries.back().filePos) + entries.back().length;
    if (!file.seek(pos)) {
        zlog::IM.warning("writeMsg seek to %d failed! (err:%d)", static_cast<int>(pos), file.error());
        return false;
    }
    char head[kHeadBytes];
    qToLittleEndian<int32_t>(msgIndex, head);
    qToLittleEndian<int16_t>(length, head + 4);
    qToLittleEndian<int16_t>(senderTermID, head + 6);
    qToLittleEndian<uint32_t>(clock(), head + 8);
    if (file.write(head, kHeadBytes) != kHeadBytes) {
        zlog::IM.warning("writeMsg head failed! (err:%d)", file.error());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        zlog::IM.warning("writeMsg info failed! (err:%d)", file.error());
        return false;
    }
    // Whatever lay behind (an unlisted expired record) must not follow as a torn tail.
    if (!file.resize(pos + length))
        zlog::IM.warning("writeMsg cut failed! (err:%d)", file.error());
    file.flush();
    entries.append(IMMsgEntry{msgIndex, length, senderTermID, static_cast<int32_t>(pos)});
    return true;
}

bool IMHistoryFile::readMsg(int n, QString& text)
{
    if (!file.isOpen() || n < 0 || n >= entries.size())
        return false;
    const IMMsgEntry& entry = entries[n];
    if (!file.seek(entry.filePos)) {
        zlog::IM.warning("readMsg(%d, filePos:%d) failed! (err:%d)", n, entry.filePos, file.error());
        return false;
    }
    char raw[kHeadBytes];
    if (file.read(raw, kHeadBytes) != kHeadBytes) {
        zlog::IM.warning("readMsg head(%d, filePos:%d) failed! (err:%d)", n, entry.filePos, file.error());
        return false;
    }
    const Head head = readHead(raw);
    const int textBytes = head.length - kHeadBytes;
    const QByteArray bytes = textBytes > 0 ? file.read(textBytes) : QByteArray();
    if (textBytes < 0 || bytes.size() != textBytes) {
        zlog::IM.warning("readMsg dat(%d, filePos:%d) failed! (err:%d)", n, entry.filePos, file.error());
        return false;
    }
    text = QString::fromLocal8Bit(bytes);
    return true;
}

bool IMHistoryFile::removeMsgOfTerms(const QSet<short>& termIDs)
{
    const int before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const IMMsgEntry& e) { return termIDs.contains(e.senderTermID); }),
                  entries.end());
    if (entries.size() == before)
        return true;
    if (SaveMsgList())
        return true;
    // A half-done compaction leaves the file unparseable: start it afresh.
    startAfresh("SaveMsgList");
    return false;
}

int IMHistoryFile::findMsg(int msgIndex) const
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].msgIndex >= msgIndex)
            return i;
    return -1;
}

bool IMHistoryFile::copyablePicture(const QString& src) const
{
    // Only what the chat itself put there: pictures of the Tmp folder and compiled faces.
    if (src.startsWith(QLatin1String(":/Res/")))
        return QFileInfo::exists(src) && !src.contains(QLatin1String(".."));
    const QString tmp =
        QFileInfo(pictureFolder.isEmpty() ? QStringLiteral("Tmp") : pictureFolder).canonicalFilePath();
    const QString real = QFileInfo(src).canonicalFilePath();
    return !tmp.isEmpty() && !real.isEmpty() && real.startsWith(tmp + QLatin1Char('/')) &&
           QFileInfo(real).isFile();
}

bool IMHistoryFile::saveMsgToHtml(QIODevice* out, const QString& picDir, const QString& text)
{
    QString copy = text;
    int from = 0;
    for (;;) {
        const int start = copy.indexOf(QLatin1String(kImgOpen), from);
        if (start < 0)
            break;
        const int srcStart = start + kImgOpenLength;
        const int close = copy.indexOf(QLatin1String("\"/>"), start);
        if (close < 0 || close < srcStart)
            break;
        QString src = copy.mid(srcStart, close - srcStart);
        const QUrl url(src);
        if (url.isLocalFile())
            src = url.toLocalFile();
        // A bare name: nothing of the source's folders reaches the target.
        QString bare = src.mid(std::max(src.lastIndexOf('/'), src.lastIndexOf('\\')) + 1);
        if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String(".."))
            bare = QStringLiteral("picture");
        const QString target = picDir + bare;
        copy.replace(srcStart, close - srcStart, target.toHtmlEscaped());
        if (!QFileInfo::exists(target)) {
            if (!copyablePicture(src) || !QFile::copy(src, target))
                zlog::IM.warning("save imInfo:copy file %s to %s fail. ", src.toLocal8Bit().constData(),
                                 target.toLocal8Bit().constData());
        }
        from = copy.indexOf(QLatin1String("\"/>"), srcStart) + 3;
    }
    const QByteArray bytes = copy.toLocal8Bit();
    if (out->write(bytes) != bytes.size()) {
        zlog::IM.warning("save msg to file failed! (err:%d)", 0);
        return false;
    }
    return true;
}

bool IMHistoryFile::saveAsHtml(const QString& path)
{
    const QFileInfo info(path);
    const QString picDir = info.absolutePath() + "/" + info.fileName().section('.', 0, 0) + "/";
    if (!QDir().mkpath(picDir)) {
        zlog::IM.warning("saveAsHtml makepath(%s) failed! (err:%d)", picDir.toLocal8Bit().constData(),
                         static_cast<int>(QFileDevice::OpenError));
        return false;
    }
    // Written beside the target and renamed into place, so a failed export never leaves
    // half a page where an earlier one stood.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        zlog::IM.warning("saveAsHtml openfile(%s) failed! (err:%d)", path.toLocal8Bit().constData(),
                         out.error());
        return false;
    }
    static const char kHead[] = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\">"
                                "<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                                "<head><title>IM_HISTORY</title></head><body>";
    if (out.write(kHead, sizeof kHead - 1) != qint64(sizeof kHead - 1)) {
        zlog::IM.warning("saveAsHtml head failed! (err:%d)", out.error());
        return false;
    }
    for (int n = 0; n < msgCount(); ++n) {
        QString text;
        if (!readMsg(n, text) || !saveMsgToHtml(&out, picDir, text))
            break;
    }
    static const char kEnd[] = "</body></html>";
    if (out.write(kEnd, sizeof kEnd - 1) != qint64(sizeof kEnd - 1)) {
        zlog::IM.warning("saveAsHtml end failed! (err:%d)", out.error());
        return false;
    }
    if (!out.commit()) {
        zlog::IM.warning("saveAsHtml end failed! (err:%d)", out.error());
        return false;
    }
    return true;
}
