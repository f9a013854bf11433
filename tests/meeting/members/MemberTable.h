// The scenario client's look-ups in its member table and its print of the table.
#pragma once

#include "meeting/members/MemberLib.h"

#include <QString>
#include <QStringList>

#include <cstdio>

#include <functional>
#include <map>
#include <memory>

namespace scenario {

inline MemberInfo* byName(MemberLib* members, const QString& nick)
{
    const MembersMap all = members->getMembers(false);
    for (MemberInfo* m : all)
        if (QString::fromStdString(m->member.nickname) == nick)
            return m;
    return nullptr;
}

inline short idOf(MemberLib* members, const QString& nick)
{
    MemberInfo* m = byName(members, nick);
    return m ? m->member.termID : 0;
}

// The member that a wait names, found by its nickname and from then on by its term id
// while it stays in the table: a rename that comes in the same batch of events as the
// change waited for (the member renames himself once he sees it) would otherwise hide
// that change from the wait.
inline std::function<MemberInfo*()> follow(MemberLib* members, const QString& nick)
{
    auto id = std::make_shared<short>(0);
    return [members, nick, id]() -> MemberInfo* {
        if (MemberInfo* known = *id ? members->getMembers(false).value(*id) : nullptr)
            return known;
        MemberInfo* m = byName(members, nick);
        *id = m ? m->member.termID : 0;
        return m;
    };
}

// "1 Ann actor=2, 3 Bobby actor=9": the table as a failed wait tells it.
inline QString actorsText(MemberLib* members)
{
    std::map<short, MemberInfo*> sorted;
    for (MemberInfo* m : members->getMembers(false))
        sorted[m->member.termID] = m;
    QStringList rows;
    for (const auto& [id, m] : sorted)
        rows << QString("%1 %2 actor=%3")
                    .arg(id)
                    .arg(QString::fromStdString(m->member.nickname))
                    .arg(m->member.actor);
    return rows.join(", ");
}

// The table in the test server's format, then the members shown to this client.
inline void printTable(MemberLib* members)
{
    const short own = members->getMyTermID();
    std::map<short, MemberInfo*> sorted;
    for (MemberInfo* info : members->getMembers(false))
        sorted[info->member.termID] = info;
    std::printf("client %s (term %d) member table:\n", qPrintable(members->getNickname(own)), own);
    QStringList visible;
    for (const auto& [id, info] : sorted) {
        const Conference::Member& x = info->member;
        std::printf("%d %s actor=%d audio=%d bind=%d type=%d\n", x.termID, x.nickname.c_str(), x.actor,
                    static_cast<int>(x.audioStatus), x.bindID, x.termType);
        if (info->visible)
            visible << QString::number(id);
    }
    std::printf("visible to %s: %s\n", qPrintable(members->getNickname(own)), qPrintable(visible.join(' ')));
    std::fflush(stdout);
}

} // namespace scenario
