/*
 * Drives the chat module and judges its results against what has been recorded here. attach()
 * routes live messages and catch-up lists into take(), which reduces each to plain text, keeps it
 * with its sender and starts picture downloads; event() then records which transfers finished.
 * step() acts or checks at once, while waitStep() hands the injected m_wait a condition over the
 * same records. Those records only fill up once attach() has run, and m_wait has to let signals
 * and events through while it waits.
 */
#include "ChatSteps.h"

#include "meeting/chat/ChatText.h"
#include "meeting/chat/IMLib.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/CIMMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "platform/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QUuid>
#include <algorithm>
#include <cstdio>

ChatSteps::ChatSteps(IdOf idOf, Wait wait) : m_idOf(std::move(idOf)), m_wait(std::move(wait)) {}

CIMMgr* ChatSteps::chat()
{
    return moduleAs<CIMMgr>(MODULE_IM);
}

QString ChatSteps::filePath(const QString& name) const
{
    return QDir(m_fileBase.isEmpty() ? QDir::currentPath() : m_fileBase).absoluteFilePath(name);
}

QString ChatSteps::tmpDir()
{
    // The name is appended without a separator, so Tmp is a subfolder only if getExeDir() ends
    // with a slash.
    const QString dir = getExeDir() + QStringLiteral("Tmp");
    QDir().mkpath(dir);
    return dir;
}

// Call it once: a second call would connect everything again and each message would be taken
// twice. Without a chat module it connects nothing.
void ChatSteps::attach()
{
    CIMMgr* im = chat();
    if (!im)
        return;
    connect(im, &CIMMgr::s_receiveMsg, this, [this](Conference::OutIMMsgInfo m) { take(m, QString()); });
    connect(im, &CIMMgr::s_receiveLastMsg, this, [this](Conference::outMsgList list) {
        for (const auto& m : list)
            take(m, QString());
    });
    // The initial list may name members whose lines were already taken, so the whole set is
    // applied at once.
    connect(im, &CIMMgr::s_ForbidListInit, this, [this] { dropLinesOf(chat()->forbidList()); });
    connect(im, &CIMMgr::s_notifyIMForbidStatus, this, [this](short, short dstId, bool bForbid) {
        std::printf("chat: %d %s\n", dstId, bForbid ? "forbidden" : "allowed");
        std::fflush(stdout);
        if (bForbid)
            dropLinesOf({dstId});
    });
}

// Removes only what has been taken so far; it does not stop later messages of these members from
// being recorded.
void ChatSteps::dropLinesOf(const QSet<short>& termIDs)
{
    m_taken.erase(std::remove_if(m_taken.begin(), m_taken.end(),
                                 [&](const Taken& t) { return termIDs.contains(t.senderID); }),
                  m_taken.end());
}

void ChatSteps::take(const Conference::OutIMMsgInfo& m, const QString&)
{
    // The callback is used for its side effect, starting downloads. It returns an empty string on
    // every path.
    const QString content = QString::fromStdString(m.msg.content);
    // Pictures download as the page downloads them: bare names into Tmp only.
    const QString display = chattext::bodyToDisplayHtml(content, [this, &m](bool face, const QString& name) {
        if (face || !chattext::isSafePictureName(name))
            return QString();
        auto* files = moduleAs<CFileTransfer>(MODULE_FILE_TRANSFER);
        // The name is entered before the download starts, so a picture named again by a later
        // message is not fetched twice and stays with its first sender. A failed download keeps
        // its entry too and is not retried.
        if (files && !m_pictures.contains(name)) {
            m_pictures.insert(name, m.senderTermID);
            files->getFile(this, TransFileID(m.senderTermID, name, 1, 1), QDir(tmpDir()).filePath(name), 0);
        }
        return QString();
    });
    // Going through a document strips the markup and resolves entities, so steps compare with what
    // a reader would see: "a &lt; b" becomes "a < b".
    QTextDocument doc;
    doc.setHtml(display);
    const QString text = doc.toPlainText();
    const QString sender = QString::fromStdString(m.senderName);
    m_taken.push_back(Taken{m.senderTermID, sender, text});
    // The number is overwritten per message, so the one handled last counts; no maximum is formed.
    getAppDataSaveFile()->setInt(AppData::imIndex, m.msgIndex);
    std::printf("chat: %s to %s: %s\n", qPrintable(sender),
                qPrintable(QString::fromStdString(m.msg.targetName)), qPrintable(text));
    std::fflush(stdout);
}

// Uploads and downloads end in the same event type, and the upload flag picks the set.
// sendPicture() waits on m_uploaded, "chatpicture" on m_arrived.
bool ChatSteps::event(QEvent* event)
{
    if (event->type() == kFileFinishEventType) {
        const auto* done = static_cast<QFileFinishEvent*>(event);
        (done->upload ? m_uploaded : m_arrived).insert(done->fileID.fileName);
        std::printf("chat: picture %s %s\n", qPrintable(done->fileID.fileName),
                    done->upload ? "uploaded" : "arrived");
        std::fflush(stdout);
        return true;
    }
    // A failure is only printed and enters neither set, so a step waiting for that file runs into
    // its timeout.
    if (event->type() == kFileFailEventType) {
        const auto* failed = static_cast<QFileFailEvent*>(event);
        std::printf("chat: picture %s failed: %s\n", qPrintable(failed->fileID.fileName),
                    qPrintable(failed->errInfo));
        std::fflush(stdout);
        return true;
    }
    return QObject::event(event);
}

// Blocks until the upload is through, because the message must not name a picture that receivers
// cannot fetch yet.
bool ChatSteps::sendPicture(const QStringList& w, QString& why)
{
    auto* files = moduleAs<CFileTransfer>(MODULE_FILE_TRANSFER);
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    const QString to = w.value(2);
    const QFileInfo source(filePath(w.value(3)));
    if (!files || !members || !source.isFile()) {
        why = "chat picture all|<nick> <file>: no file module or no file " + source.filePath();
        return false;
    }
    // A fresh name keeps two sends of one file apart, and it keeps QFile::copy from failing on an
    // existing target. "Photo.PNG" becomes a new id in braces followed by ".png".
    const QString name = QUuid::createUuid().toString() + "." + source.suffix().toLower();
    const QString copy = QDir(tmpDir()).filePath(name);
    if (!QFile::copy(source.filePath(), copy)) {
        why = "cannot copy " + source.filePath();
        return false;
    }
    files->sendFile(this, TransFileID(members->getMyTermID(), name, 1, 0), copy, 0);
    // The limit is a fixed minute, since step() has no timeout to pass on.
    if (!m_wait([&] { return m_uploaded.contains(name); }, 60000, why, "upload of " + name))
        return false;
    Conference::InIMMsgInfo msg{};
    msg.targetTermID = to == "all" ? chattext::kEverybody : m_idOf(to);
    msg.targetName = (to == "all" ? QStringLiteral("All") : to).toStdString();
    // The value exceeds a 32-bit int, so the cast keeps its bits and yields -16777216.
    msg.font.color = static_cast<int>(0xFF000000u);
    msg.font.size = 9;
    msg.content =
        (QString(chattext::kMarker) + chattext::kPictureMark + name + chattext::kMarker).toStdString();
    msg.sendTime = 0;
    // No null check here: step() has already returned if there was no chat module.
    chat()->sendIMMsg(msg);
    return true;
}

bool ChatSteps::step(const QStringList& w, QString& why, bool& ok)
{
    if (w.value(0) != "chat")
        return false;
    // Failure is the default, so an early return only has to fill in why.
    ok = false;
    CIMMgr* im = chat();
    if (!im) {
        why = "no chat module";
        return true;
    }
    // Looks back without waiting, so a message still on its way is not seen. For "chat none Ann
    // hello there" the text is "hello there" and must match entirely. Lines dropped by a ban no
    // longer count.
    if (w.value(1) == "none") {
        // Nothing of that member with that text was taken up to now.
        const QString text = w.mid(3).join(' ');
        for (const Taken& t : m_taken)
            if (t.sender == w.value(2) && t.text == text) {
                why = "a message that should not have come: " + text;
                return true;
            }
        ok = true;
        return true;
    }
    if (w.value(1) == "picture") {
        ok = sendPicture(w, why);
        return true;
    }
    if (w.value(1) == "forbid" || w.value(1) == "allow") {
        const short id = m_idOf(w.value(2));
        if (id <= 0) {
            why = "no member " + w.value(2);
            return true;
        }
        im->setIMForbidStatus(id, w.value(1) == "forbid");
        // Passing means the request went out; "wait chatforbidden" checks the effect.
        ok = true;
        return true;
    }
    // Also catches unknown verbs. "chat send all hi" has just the four words needed.
    if (w.value(1) != "send" || w.size() < 4) {
        why = "chat send all|<nick> <text>";
        return true;
    }
    const QString to = w.value(2);
    Conference::InIMMsgInfo msg{};
    msg.targetTermID = to == "all" ? chattext::kEverybody : m_idOf(to);
    msg.targetName = (to == "all" ? QStringLiteral("All") : to).toStdString();
    msg.font.color = static_cast<int>(0xFF000000u);
    msg.font.size = 9;
    msg.content = chattext::escapeBodyText(w.mid(3).join(' ')).toStdString();
    msg.sendTime = 0;
    // Tests "all" as well as a nick, so it relies on kEverybody being above zero.
    if (msg.targetTermID <= 0) {
        why = "no member " + to;
        return true;
    }
    im->sendIMMsg(msg);
    ok = true;
    return true;
}

bool ChatSteps::waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok)
{
    if (w.value(0) == "chatready") {
        ok = m_wait(
            [] {
                const IMLib* lib = qobject_cast<IMLib*>(chat());
                return lib && lib->isHistoryReady();
            },
            timeoutMs, why, "chatready");
        return true;
    }
    if (w.value(0) == "chatforbidden") {
        // Looked up once, before the wait, so the member has to be known by then.
        const short id = m_idOf(w.value(1));
        // Any word but "yes" asks for the member not to be banned.
        const bool banned = w.value(2) == "yes";
        ok = m_wait([&] { return chat() && chat()->isIMForbidden(id) == banned; }, timeoutMs, why,
                    "chatforbidden " + w.value(1) + " " + w.value(2));
        return true;
    }
    if (w.value(0) == "chatpicture") {
        const short id = m_idOf(w.value(1));
        QFile expected(filePath(w.value(2)));
        if (!expected.open(QIODevice::ReadOnly)) {
            why = "no file " + w.value(2);
            ok = false;
            return true;
        }
        const QByteArray bytes = expected.readAll();
        // The sender uploads under a generated name, so the picture is recognised by its bytes.
        // One that arrived with other content is passed over and the search goes on.
        ok = m_wait(
            [&] {
                for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
                    if (it.value() != id || !m_arrived.contains(it.key()))
                        continue;
                    QFile got(QDir(tmpDir()).filePath(it.key()));
                    if (got.open(QIODevice::ReadOnly) && got.readAll() == bytes)
                        return true;
                }
                return false;
            },
            timeoutMs, why, "chatpicture " + w.value(1) + " " + w.value(2));
        return true;
    }
    if (w.value(0) != "chat")
        return false;
    const QString sender = w.value(1);
    const QString text = w.mid(2).join(' ');
    // Messages taken before the step count too and are not used up: a second wait for the same
    // text passes on the same line.
    ok = m_wait(
        [&] {
            for (const Taken& t : m_taken)
                if (t.sender == sender && t.text == text)
                    return true;
            return false;
        },
        timeoutMs, why, "chat " + sender + " " + text);
    return true;
}
