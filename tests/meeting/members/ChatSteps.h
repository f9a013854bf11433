// The chat steps of the headless scenario client, through the chat module:
//   chat send all|<nick> <text...>   a message to everybody or to one member
//   chat none <nick> <text...>       no such message of that member was taken so far
//   wait chat <nick> <text...>       a message from that member with exactly that text
//                                    arrived (live, or in the catch-up of a re-login)
//   chat picture all|<nick> <file>   the file as a chat picture: uploaded under a new
//                                    bare name first, then the message naming it
//   wait chatpicture <nick> <file>   a picture of that member arrived, downloaded into
//                                    Tmp with exactly the bytes of the file
//   chat forbid|allow <nick>         asks the server to forbid or allow the member chat
//   wait chatforbidden <nick> yes|no the chat module's ban state of the member
//   wait chatready                   the answer to the catch-up of the last login arrived:
//                                    the module passes live messages on from here
// Every message taken is printed as "chat: <sender> to <addressee>: <text>", and its
// number is kept as the page keeps it, so a re-login catches up after it. The lines of
// a member forbidden to chat are dropped, as the chat page drops them.
#pragma once

#include <ice/Control/IM.h>

#include <QMap>
#include <QObject>
#include <QSet>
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
    // Relative picture files name files in this folder (the scenario's).
    void setFileBase(const QString& folder) { m_fileBase = folder; }

    // False when the step is not a chat step; otherwise ok tells whether it passed.
    bool step(const QStringList& w, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  protected:
    bool event(QEvent* event) override;

  private:
    struct Taken {
        short senderID;
        QString sender;
        QString text;
    };
    static CIMMgr* chat();
    static QString tmpDir();
    void take(const Conference::OutIMMsgInfo& m, const QString& text);
    void dropLinesOf(const QSet<short>& termIDs);
    bool sendPicture(const QStringList& w, QString& why);

    QString filePath(const QString& name) const;

    QString m_fileBase;
    IdOf m_idOf;
    Wait m_wait;
    std::vector<Taken> m_taken;
    // Picture name -> sender, downloads started; finished downloads.
    QMap<QString, short> m_pictures;
    QSet<QString> m_arrived;
    QSet<QString> m_uploaded;
};
