/*
 * Runs the textual board steps of a scenario against the whiteboard module and keeps a mirror of
 * the boards in m_boards. attach() fills that mirror from the module's signals; step() only sends
 * requests and never writes to it. A step can therefore pass before its effect is held, and a
 * scenario has to put a waitStep() between a request and a step that names its result. Both
 * functions return whether the words were theirs and report success separately through ok and why.
 */
#include "BoardSteps.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/whiteboard/WbPaintRecords.h"

#include <cstdio>

namespace C = Conference;

namespace {

std::pair<short, short> keyOf(const C::TabID& tid)
{
    return {tid.ownerID, tid.index};
}

// Pairs compare by their first part, then the second, so elements sort by author and then by
// serial. elementOf() and print() depend on this order.
std::pair<short, short> keyOf(const C::ElementID& id)
{
    return {id.termId, id.serial};
}

} // namespace

BoardSteps::BoardSteps(IdOf idOf, Wait wait) : m_idOf(std::move(idOf)), m_wait(std::move(wait)) {}

WhiteBoardMgr* BoardSteps::module()
{
    return moduleAs<WhiteBoardMgr>(MODULE_WHITE_BOARD);
}

// Without the module this returns silently; the absence is reported by the first board step.
// Passing this as context ends the connections when the object is destroyed.
void BoardSteps::attach()
{
    WhiteBoardMgr* wb = module();
    if (!wb)
        return;
    // The list replaces everything held, elements included; those come back through later
    // announcements or a query.
    connect(wb, &WhiteBoardMgr::s_initAllBoardList, this, [this](C::WhiteBoardDescribeSeq descs) {
        m_boards.clear();
        for (const C::WhiteBoardDescribe& d : descs)
            m_boards[keyOf(d.tid)].desc = d;
    });
    // A board announced again under the same key gets the new description but keeps the elements
    // held for it.
    connect(wb, &WhiteBoardMgr::s_create, this,
            [this](C::WhiteBoardDescribe d, short) { m_boards[keyOf(d.tid)].desc = d; });
    connect(wb, &WhiteBoardMgr::s_close, this, [this](C::TabID tid, short) { m_boards.erase(keyOf(tid)); });
    connect(wb, &WhiteBoardMgr::s_changeName, this, [this](C::TabID tid, QString name, short) {
        // Looked up with find(), since operator[] would create an empty board for an unknown id
        // and upset the board waits. The element handlers do the same.
        auto it = m_boards.find(keyOf(tid));
        if (it != m_boards.end())
            it->second.desc.name = name.toStdString();
    });
    connect(wb, &WhiteBoardMgr::s_addElement, this, [this](C::TabID tid, int, C::ElementData e, short) {
        auto it = m_boards.find(keyOf(tid));
        if (it != m_boards.end())
            it->second.elements[keyOf(e.id)] = e;
    });
    connect(wb, &WhiteBoardMgr::s_moveElement, this, [this](C::TabID tid, int, C::ElementPosSeq pos, short) {
        auto it = m_boards.find(keyOf(tid));
        if (it == m_boards.end())
            return;
        for (const C::ElementPos& p : pos) {
            auto e = it->second.elements.find(keyOf(p.id));
            if (e != it->second.elements.end()) {
                e->second.x = p.x;
                e->second.y = p.y;
            }
        }
    });
    connect(wb, &WhiteBoardMgr::s_delElement, this, [this](C::TabID tid, int, C::ElementIDSeq ids, short) {
        auto it = m_boards.find(keyOf(tid));
        if (it != m_boards.end())
            for (const C::ElementID& id : ids)
                it->second.elements.erase(keyOf(id));
    });
    connect(wb, &WhiteBoardMgr::s_queryElementByIDs, this, [this](C::TabID tid, C::PageToDatas ptds) {
        auto it = m_boards.find(keyOf(tid));
        if (it == m_boards.end())
            return;
        // The answer replaces the held set instead of merging into it, so elements absent from it
        // disappear. All pages go into one map.
        it->second.elements.clear();
        for (const auto& page : ptds)
            for (const C::ElementData& e : page.second.esData)
                it->second.elements[keyOf(e.id)] = e;
    });
}

bool BoardSteps::boardOf(const QString& name, C::TabID& tid, QString& why) const
{
    const QString nick = name.section('/', 0, 0);
    // "bob/2" becomes bob's id and index 2; a missing or non-numeric index reads as 0. Only the
    // nickname is checked here, not whether the board is held.
    tid = C::TabID{m_idOf(nick), static_cast<short>(name.section('/', 1).toInt())};
    if (tid.ownerID == 0)
        why = "no member " + nick;
    return tid.ownerID != 0;
}

bool BoardSteps::elementOf(const C::TabID& tid, const QString& name, C::ElementID& id, QString& why) const
{
    const short author = m_idOf(name.section('#', 0, 0));
    const int n = name.section('#', 1).toInt();
    auto it = m_boards.find(keyOf(tid));
    int seen = 0;
    if (it != m_boards.end())
        for (const auto& [key, e] : it->second.elements)
            if (key.first == author && ++seen == n) {
                id = e.id;
                return true;
            }
    why = "no element " + name;
    return false;
}

bool BoardSteps::step(const QStringList& w, QString& why, bool& ok)
{
    if (w.value(0) != "board")
        return false;
    // Cleared first, so each early return below counts as a failed step unless it sets ok. value()
    // gives an empty string past the end, so a step with too few words doesn't read out of range.
    ok = false;
    WhiteBoardMgr* wb = module();
    if (!wb) {
        why = "no whiteboard module";
        return true;
    }
    const QString verb = w.value(1);
    if (verb == "print") {
        print();
        ok = true;
        return true;
    }
    if (verb == "create") {
        auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        C::WhiteBoardDescribe d{};
        d.tid = C::TabID{members ? members->getMyTermID() : short(0), static_cast<short>(w.value(2).toInt())};
        d.type = C::WBT_WHITEBOARD;
        d.name = w.mid(3).join(' ').toStdString();
        d.width = 1280;
        d.height = 720;
        d.scale = C::WBS_STEP4;
        d.pageCount = 1;
        wb->create(d);
        ok = true;
        return true;
    }
    C::TabID tid{};
    if (!boardOf(w.value(2), tid, why))
        return true;
    if (verb == "query") {
        wb->queryElementByIDs(tid, {0});
        ok = true;
        return true;
    }
    if (verb == "add") {
        auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        WbElementPaintInfo info;
        info.pen = QPen(QColor(Qt::blue), 2);
        // Any word other than "text" gives the stroke. The text starts at word 6, after board,
        // add, the board, the kind and the two coordinates.
        if (w.value(3) == "text") {
            info.kind = WB_EK_TEXT;
            info.text = w.mid(6).join(' ');
            info.textColor = Qt::blue;
        } else {
            info.kind = WB_EK_PENCIL;
            info.path.moveTo(0, 0);
            info.path.lineTo(40, 25);
        }
        C::ElementData e{};
        e.id = C::ElementID{members ? members->getMyTermID() : short(0), wb->newElementId()};
        e.zValue = 10000000;
        e.x = w.value(4).toInt();
        e.y = w.value(5).toInt();
        e.textWidth = info.kind == WB_EK_TEXT ? -1 : 0;
        writeElementPaintInfo(info, e.paintInfo);
        wb->addElement(tid, 0, e);
        ok = true;
        return true;
    }
    C::ElementID id{};
    // The element is resolved before the verb is looked at, so an unknown verb with an unknown
    // element reports the element.
    if (!elementOf(tid, w.value(3), id, why))
        return true;
    if (verb == "move") {
        wb->moveElement(tid, 0, {C::ElementPos{id, w.value(4).toInt(), w.value(5).toInt()}});
        ok = true;
    } else if (verb == "del") {
        wb->delElement(tid, 0, {id});
        ok = true;
    } else {
        why = "unknown board step";
    }
    return true;
}

bool BoardSteps::waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok)
{
    const QString what = w.value(0);
    if (what == "boards") {
        // Titles may contain blanks but no commas: "Plan A,Notes" gives "Plan A" and "Notes".
        // Sorting both sides makes the order irrelevant, while equal titles still have to match in
        // number. No titles at all waits until no board is held.
        QStringList wanted = w.mid(1).join(' ').split(',', Qt::SkipEmptyParts);
        wanted.sort();
        // The condition captures locals by reference, so m_wait has to finish with it before
        // returning.
        ok = m_wait(
            [&] {
                QStringList titles;
                for (const auto& b : m_boards)
                    titles << QString::fromStdString(b.second.desc.name);
                titles.sort();
                return titles == wanted;
            },
            timeoutMs, why, w.join(' '));
        return true;
    }
    if (what != "elements")
        return false;
    C::TabID tid{};
    if (!boardOf(w.value(1), tid, why)) {
        ok = false;
        return true;
    }
    const size_t n = w.value(2).toUInt();
    ok = m_wait(
        [&] {
            // Looked up on each call, because the board may arrive or be closed during the wait.
            // Waiting for 0 elements still requires the board to be held.
            auto it = m_boards.find(keyOf(tid));
            return it != m_boards.end() && it->second.elements.size() == n;
        },
        timeoutMs, why, w.join(' '));
    return true;
}

void BoardSteps::print() const
{
    for (const auto& [key, b] : m_boards) {
        std::printf("board %d-%d %s\n", key.first, key.second, b.desc.name.c_str());
        for (const auto& [id, e] : b.elements) {
            WbElementPaintInfo info;
            // Paint data that can't be read doesn't stop the listing; the element is printed as
            // "unreadable" with its id and position.
            const bool read = readElementPaintInfo(e.paintInfo, info);
            std::printf("board %d-%d %d.%d %s %d,%d %s\n", key.first, key.second, id.first, id.second,
                        read ? (info.kind == WB_EK_TEXT ? "text" : "stroke") : "unreadable", e.x, e.y,
                        qPrintable(info.text));
        }
    }
    // Output to a pipe is buffered, so without the flush a reading process could wait for lines
    // already printed.
    std::fflush(stdout);
}
