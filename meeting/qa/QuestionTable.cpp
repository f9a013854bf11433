#include "meeting/qa/QuestionTable.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace C = Conference;

void QuestionTable::setQuestions(const C::QuesList& list)
{
    m_table.clear();
    for (const C::QuesInf& q : list)
        m_table[q.id] = q;
}

bool QuestionTable::addAsked(int id, const C::QuesAsk& ask)
{
    if (m_table.count(id))
        return false;
    C::QuesInf q;
    q.id = id;
    q.ask = ask;
    q.deal = C::QuesDeal{C::QS_NOT_REPLIED, std::string(), 0, 0, 0, 0, 0, 0};
    m_table[id] = q;
    return true;
}

C::QuesInf* QuestionTable::find(int id)
{
    auto it = m_table.find(id);
    return it == m_table.end() ? nullptr : &it->second;
}

bool QuestionTable::setDeal(int id, const C::QuesDeal& deal)
{
    C::QuesInf* q = find(id);
    if (!q)
        return false;
    q->deal = deal;
    return true;
}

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

bool QuestionTable::setType(int id, const std::string& typeID)
{
    C::QuesInf* q = find(id);
    if (!q)
        return false;
    q->ask.typeID = typeID;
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

const C::QuesType* QuestionTable::typeOf(const std::string& typeID) const
{
    for (const C::QuesType& t : m_types)
        if (t.typeID == typeID)
            return &t;
    return nullptr;
}

QuestionTable::TypeDiff QuestionTable::replaceTypes(const C::QuesTypeList& received)
{
    const C::QuesTypeList old = m_types;
    m_types = received;
    TypeDiff diff;
    for (const C::QuesType& n : received) {
        auto o =
            std::find_if(old.begin(), old.end(), [&](const C::QuesType& t) { return t.typeID == n.typeID; });
        if (o == old.end())
            diff.added.push_back(n);
        else if (!o->bDeleted && n.bDeleted)
            diff.deleted.push_back(n);
        else if (o->typeName != n.typeName)
            diff.renamed.push_back(n);
    }
    return diff;
}

C::QuesTypeList QuestionTable::typesToSend(const C::QuesTypeList& edited, const C::QuesTypeList& stored)
{
    C::QuesTypeList out = edited;
    const auto findIn = [&out](const std::string& typeID) {
        return std::find_if(out.begin(), out.end(), [&](const C::QuesType& t) { return t.typeID == typeID; });
    };
    for (const C::QuesType& s : stored) {
        auto f = findIn(s.typeID);
        if (f == out.end()) {
            C::QuesType gone = s;
            gone.bDeleted = true;
            out.push_back(gone);
            continue;
        }
        if (f->typeName == s.typeName)
            continue;
        // A renamed type: removed types of its old name follow the new one, each once.
        const std::string newName = f->typeName;
        for (const C::QuesType& d : stored) {
            if (!d.bDeleted || d.typeName != s.typeName || d.typeID == s.typeID ||
                findIn(d.typeID) != out.end())
                continue;
            C::QuesType follower = d;
            follower.typeName = newName;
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
    if (state < 0 || state > 4)
        return QString();
    return QCoreApplication::translate("AnswerQuestionLib", kTexts[state]);
}

QString QuestionTable::timeText(int seconds)
{
    const QTime t = QDateTime::fromSecsSinceEpoch(seconds).time();
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}
