// The notice and roll-call steps of the headless scenario client, through the two modules:
//   notice broadcast <text...>    a host publishes a closable notice with that text
//   notice stop                   a host withdraws it
//   wait notice <text...>         the current notice, received, has that text
//   wait nonotice                 the withdrawal arrived after the last notice
//   rollcall start|stop|answer    starts or stops a roll call, or answers the running one
//   wait rollcall <nick>|none     the roll-call module's leader
//   wait rollcallfail <text...>   a refused start came back with that text
//   wait answered <nick>          that member's answer reached this client
// Each notice, withdrawal and roll-call event is printed as "notice: ..." or
// "rollcall: ...".
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class NoticeSteps : public QObject {
  public:
    using Wait = std::function<bool(const std::function<bool()>& condition, int timeoutMs, QString& why,
                                    const QString& what)>;
    using IdOf = std::function<short(const QString& nick)>;

    NoticeSteps(IdOf idOf, Wait wait);
    // Connects to the modules; call once they exist.
    void attach();

    // False when the step is not a notice or roll-call step; otherwise ok tells whether
    // it passed.
    bool step(const QStringList& w, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  private:
    IdOf m_idOf;
    Wait m_wait;
    bool m_withdrawn = false;
    QStringList m_refusals;
    QSet<short> m_answered;
};
