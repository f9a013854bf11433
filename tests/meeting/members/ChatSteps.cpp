#include "ChatSteps.h"

#include "meeting/chat/ChatText.h"
#include "meeting/core/modules/CIMMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <QTextDocument>
#include <cstdio>

ChatSteps::ChatSteps(IdOf idOf, Wait wait) : m_idOf(std::move(idOf)), m_wait(std::move(wait)) {}

CIMMgr* ChatSteps::chat()
{
    return moduleAs<CIMMgr>(MODULE_IM);
}

void ChatSteps::attach()
{
    CIMMgr* im = chat();
    if (!im)
        return;
    const auto plain = [](const std::string& content) {
        QTextDocument doc;
        doc.setHtml(chattext::bodyToDisplayHtml(QString::fromStdString(content), nullptr));
        return doc.toPlainText();
    };
    connect(im, &CIMMgr::s_receiveMsg, this, [this, plain](Conference::OutIMMsgInfo m) {
        take(QString::fromStdString(m.senderName), QString::fromStdString(m.msg.targetName),
             plain(m.msg.content), m.msgIndex);
    });
    connect(im, &CIMMgr::s_receiveLastMsg, this, [this, plain](Conference::outMsgList list) {
        for (const auto& m : list)
            take(QString::fromStdString(m.senderName), QString::fromStdString(m.msg.targetName),
                 plain(m.msg.content), m.msgIndex);
    });
}

void ChatSteps::take(const QString& sender, const QString& addressee, const QString& text, int msgIndex)
{
    m_taken.push_back(Taken{sender, text});
    getAppDataSaveFile()->setInt(AppData::imIndex, msgIndex);
    std::printf("chat: %s to %s: %s\n", qPrintable(sender), qPrintable(addressee), qPrintable(text));
    std::fflush(stdout);
}

bool ChatSteps::step(const QStringList& w, QString& why, bool& ok)
{
    if (w.value(0) != "chat")
        return false;
    ok = false;
    CIMMgr* im = chat();
    if (!im) {
        why = "no chat module";
        return true;
    }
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
    if (w.value(1) != "send" || w.size() < 4) {
        why = "chat send all|<nick> <text>";
        return true;
    }
    const QString to = w.value(2);
    Conference::InIMMsgInfo msg;
    msg.targetTermID = to == "all" ? chattext::kEverybody : m_idOf(to);
    msg.targetName = (to == "all" ? QStringLiteral("All") : to).toStdString();
    msg.font.color = static_cast<int>(0xFF000000u);
    msg.font.size = 9;
    msg.content = chattext::escapeBodyText(w.mid(3).join(' ')).toStdString();
    msg.sendTime = 0;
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
    if (w.value(0) != "chat")
        return false;
    const QString sender = w.value(1);
    const QString text = w.mid(2).join(' ');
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
