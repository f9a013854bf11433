// The chat steps of the headless scenario client, through the chat module:
//   chat send all|<nick> <text...>   a message to everybody or to one member
//   chat none <nick> <text...>       no such message of that member was taken so far
//   wait chat <nick> <text...>       a message from that member with exactly that text
//                                    arrived (live, or in the catch-up of a re-login)
// Every message taken is printed as "chat: <sender> to <addressee>: <text>", and its
// number is kept as the page keeps it, so a re-login catches up after it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CIMMgr;

class ChatSteps : public QObject {
  public:
    using Wait = std::function<bool(const std::function<bool()>& condition, int timeoutMs, QString& why,
                                    const QString& what)>;
    using IdOf = std::function<short(const QString& nick)>;

    ChatSteps(IdOf idOf, Wait wait);
    // Connects to the chat module; call once the modules exist.
    void attach();

    // False when the step is not a chat step; otherwise ok tells whether it passed.
    bool step(const QStringList& w, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  private:
    struct Taken {
        QString sender;
        QString text;
    };
    static CIMMgr* chat();
    void take(const QString& sender, const QString& addressee, const QString& text, int msgIndex);

    IdOf m_idOf;
    Wait m_wait;
    std::vector<Taken> m_taken;
};
