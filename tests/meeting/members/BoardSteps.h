// The board steps of the headless scenario client, through the whiteboard module. A board
// is named <creator nick>/<index>; an element <author nick>#<n>, the author's n-th element
// held on that board (by serial). Page 0 only.
//   board create <index> <title>          a one-page board of this member
//   board add <board> stroke|text <x> <y> [text...]
//   board move <board> <element> <x> <y>
//   board del <board> <element>
//   board query <board>                   asks the server for all the board's elements
//   board print                           prints every board and element held, sorted:
//                                         "board <owner>-<index> <title>" then
//                                         "board <owner>-<index> <term>.<serial> <kind> <x>,<y> <text>"
//   wait boards <title,title,...>         exactly these boards held
//   wait elements <board> <n>             exactly n elements held on the board
// What the client holds comes from the login's board list and the server's announcements
// and answers only, never from its own requests.
#pragma once

#include "meeting/core/modules/WhiteBoardMgr.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class BoardSteps : public QObject {
  public:
    using Wait = std::function<bool(const std::function<bool()>& condition, int timeoutMs, QString& why,
                                    const QString& what)>;
    using IdOf = std::function<short(const QString& nick)>;

    BoardSteps(IdOf idOf, Wait wait);
    // Connects to the whiteboard module; call once the modules exist.
    void attach();

    // False when the step is not a board step; otherwise ok tells whether it passed.
    bool step(const QStringList& w, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  private:
    using Key = std::pair<short, short>;
    struct Board {
        Conference::WhiteBoardDescribe desc{};
        std::map<Key, Conference::ElementData> elements;
    };
    static WhiteBoardMgr* module();
    bool boardOf(const QString& name, Conference::TabID& tid, QString& why) const;
    bool elementOf(const Conference::TabID& tid, const QString& name, Conference::ElementID& id,
                   QString& why) const;
    void print() const;

    IdOf m_idOf;
    Wait m_wait;
    std::map<Key, Board> m_boards;
};
