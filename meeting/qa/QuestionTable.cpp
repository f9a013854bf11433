/*
 * Keeps the questions by id and the list of types, and limits the number of records and the length
 * of their texts as they come in. Changes look their question up by id and return false, changing
 * nothing, if it is absent; the caller logs that. Lookups return pointers into the table, which
 * end with the entry they point to. There is no lock, so one thread must do all the calls.
 */
#include "meeting/qa/QuestionTable.h"

#include "platform/TextCut.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace C = Conference;

namespace {

// The first type of each key in a list.
std::unordered_map<std::string, const C::QuesType*> typesByKey(const C::QuesTypeList& list)
{
    // The map points into the list, which must outlive it and stay unchanged.
    std::unordered_map<std::string, const C::QuesType*> byKey;
    byKey.reserve(list.size());
    for (const C::QuesType& t : list)
        byKey.emplace(t.typeID, &t);
    return byKey;
}

} // namespace

bool QuestionTable::bound(C::QuesAsk& ask)
{
    // Both texts must be cut even if the first one was, so the first result is stored and the
    // second call stands left of the ||.
    const bool content = platform::cutUtf8(ask.content, kMaxTextBytes);
    return platform::cutUtf8(ask.typeID, kMaxTextBytes) || content;
}

bool QuestionTable::bound(C::QuesDeal& deal)
{
    return platform::cutUtf8(deal.replyContent, kMaxTextBytes);
}

bool QuestionTable::bound(C::QuesInf& question)
{
    const bool ask = bound(question.ask);
    return bound(question.deal) || ask;
}

bool QuestionTable::bound(C::QuesTypeList& types)
{
    bool cut = false;
    for (C::QuesType& t : types) {
        cut = platform::cutUtf8(t.typeID, kMaxTextBytes) || cut;
        cut = platform::cutUtf8(t.typeName, kMaxTextBytes) || cut;
    }
    return cut;
}

// A repeated id overwrites the earlier record and takes no room. With room for two, the ids 5, 6,
// 5, 7 leave the second 5 and 6 in the table, and the result is 1, for 7.
size_t QuestionTable::setQuestions(const C::QuesList& list)
{
    m_table.clear();
    size_t left = 0;
    for (const C::QuesInf& q : list) {
        auto at = m_table.find(q.id);
        if (at != m_table.end())
            at->second = q;
        else if (full())
            ++left;
        else
            at = m_table.emplace(q.id, q).first;
        // Still at the end only for a record left out; otherwise the stored copy is cut, not the
        // caller's list.
        if (at != m_table.end())
            bound(at->second);
    }
    return left;
}

// A list that is too long is refused whole, and the old types stay.
bool QuestionTable::setTypes(const C::QuesTypeList& types)
{
    if (types.size() > kMaxTypes)
        return false;
    m_types = types;
    bound(m_types);
    return true;
}

bool QuestionTable::addAsked(int id, const C::QuesAsk& ask)
{
    if (m_table.count(id) || full())
        return false;
    C::QuesInf q;
    q.id = id;
    q.ask = ask;
    bound(q.ask);
    // Filled by position, so it must follow the field order of QuesDeal: a new question starts
    // unanswered, with no reply text and zeros for the rest.
    q.deal = C::QuesDeal{C::QS_NOT_REPLIED, std::string(), 0, 0, 0, 0, 0, 0};
    m_table[id] = q;
    return true;
}

C::QuesInf* QuestionTable::find(int id)
{
    auto it = m_table.find(id);
    return it == m_table.end() ? nullptr : &it->second;
}

// Replaces the whole deal, state and publishing data included; nothing of the old one is merged
// in.
bool QuestionTable::setDeal(int id, const C::QuesDeal& deal)
{
    C::QuesInf* q = find(id);
    if (!q)
        return false;
    q->deal = deal;
    bound(q->deal);
    return true;
}

// The entry stays, with its question and reply, so find() and ofAsker() still return it; only the
// former state is lost.
bool QuestionTable::markDeleted(int id, short termId, int serverTime)
{
    C::QuesInf* q = find(id);
    if (!q)
        return false;
    q->deal.state = C::QS_DELETED;
    q->deal.deleter = termId;
    q->deal.delTime = serverTime;
    return true;
}

// Withdrawing also writes the terminal and the time, so these two fields tell of the last change
// in either direction.
bool QuestionTable::setPublished(int id, bool bPublic, short termId, int serverTime)
{
    C::QuesInf* q = find(id);
    if (!q)
        return false;
    q->deal.state = bPublic ? C::QS_PUBLISHED : C::QS_NOT_PUBLIC;
    q->deal.publisher = termId;
    q->deal.publishTime = serverTime;
    return true;
}

// The key is not checked against the type list; for an unknown one typeOf() gives null.
bool QuestionTable::setType(int id, const std::string& typeID)
{
    C::QuesInf* q = find(id);
    if (!q)
        return false;
    q->ask.typeID = typeID;
    platform::cutUtf8(q->ask.typeID, kMaxTextBytes);
    return true;
}

QuesRefs QuestionTable::ofAsker(short termId) const
{
    QuesRefs out;
    for (const auto& entry : m_table)
        if (entry.second.ask.asker == termId)
            out.push_back(&entry.second);
    return out;
}

// Selectors 0 and 2 each stand for a pair: 0 takes unanswered and replying questions, 2 takes
// answered ones, published or not. Any other number must equal the state itself, so deleted
// questions are found only by their own number.
QuesRefs QuestionTable::byState(int selector) const
{
    QuesRefs out;
    for (const auto& entry : m_table) {
        const int state = entry.second.deal.state;
        const bool match = selector == 0   ? (state == C::QS_NOT_REPLIED || state == C::QS_REPLYING)
                           : selector == 2 ? (state == C::QS_NOT_PUBLIC || state == C::QS_PUBLISHED)
                                           : state == selector;
        if (match)
            out.push_back(&entry.second);
    }
    return out;
}

// Deleted types are found too, so an old question can still show the name of its type.
const C::QuesType* QuestionTable::typeOf(const std::string& typeID) const
{
    for (const C::QuesType& t : m_types)
        if (t.typeID == typeID)
            return &t;
    return nullptr;
}

// A type goes into one list at most, and deletion is tested before the name: one that is both
// newly deleted and renamed counts as deleted. Types missing from the received list are not
// reported.
QuestionTable::TypeDiff QuestionTable::replaceTypes(const C::QuesTypeList& received)
{
    TypeDiff diff;
    if (received.size() > kMaxTypes) {
        diff.refused = true;
        return diff;
    }
    const C::QuesTypeList old = std::exchange(m_types, received);
    // Cut before comparing. The old names were cut when stored, so an uncut long name would look
    // renamed each time.
    bound(m_types);
    const auto oldByKey = typesByKey(old);
    for (const C::QuesType& n : m_types) {
        const auto o = oldByKey.find(n.typeID);
        if (o == oldByKey.end())
            diff.added.push_back(n);
        else if (!o->second->bDeleted && n.bDeleted)
            diff.deleted.push_back(n);
        else if (o->second->typeName != n.typeName)
            diff.renamed.push_back(n);
    }
    return diff;
}

// Stored 1 "Math", 2 "Math" (deleted) and 3 "Art", edited to 1 "Maths" alone, give 1 "Maths", 2
// "Maths" (deleted) and 3 "Art" (deleted): 2 follows the rename of 1, and 3 is sent as removed.
C::QuesTypeList QuestionTable::typesToSend(const C::QuesTypeList& edited, const C::QuesTypeList& stored)
{
    C::QuesTypeList out = edited;
    // Where each key first stands in the list sent, and the removed stored types by name.
    std::unordered_map<std::string, size_t> sent;
    for (size_t i = 0; i < out.size(); ++i)
        sent.emplace(out[i].typeID, i);
    std::unordered_map<std::string, std::vector<const C::QuesType*>> removedByName;
    for (const C::QuesType& d : stored)
        if (d.bDeleted)
            removedByName[d.typeName].push_back(&d);
    for (const C::QuesType& s : stored) {
        const auto f = sent.find(s.typeID);
        if (f == sent.end()) {
            C::QuesType gone = s;
            gone.bDeleted = true;
            // The size before the push is the place the new entry gets.
            sent.emplace(gone.typeID, out.size());
            out.push_back(gone);
            continue;
        }
        if (out[f->second].typeName == s.typeName)
            continue;
        // A renamed type: removed types of its old name follow the new one, each once.
        const std::string newName = out[f->second].typeName;
        const auto namesakes = removedByName.find(s.typeName);
        if (namesakes == removedByName.end())
            continue;
        // newName is a copy because the push below may move the elements of out.
        for (const C::QuesType* d : namesakes->second) {
            if (d->typeID == s.typeID || sent.count(d->typeID))
                continue;
            C::QuesType follower = *d;
            follower.typeName = newName;
            sent.emplace(follower.typeID, out.size());
            out.push_back(follower);
        }
    }
    return out;
}

QString QuestionTable::stateText(int state)
{
    static const char* const kTexts[] = {QT_TRANSLATE_NOOP("AnswerQuestionLib", "Not replay"),
                                         QT_TRANSLATE_NOOP("AnswerQuestionLib", "Replying..."),
                                         QT_TRANSLATE_NOOP("AnswerQuestionLib", "Not public"),
                                         QT_TRANSLATE_NOOP("AnswerQuestionLib", "Published"),
                                         QT_TRANSLATE_NOOP("AnswerQuestionLib", "Deleted")};
    // The state is the index into kTexts, so the texts must keep the order of the state numbers.
    // Other numbers give a null string.
    if (state < 0 || state > 4)
        return QString();
    return QCoreApplication::translate("AnswerQuestionLib", kTexts[state]);
}

// Time of day in the computer's own time zone, without the date: 3661 gives "01:01:01" where local
// time is UTC.
QString QuestionTable::timeText(int seconds)
{
    const QTime t = QDateTime::fromSecsSinceEpoch(seconds).time();
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}
