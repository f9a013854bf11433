// The client's copy of the meeting's questions and question types, as the server's list
// replies and notifications change it. Plain data on the GUI thread: each change returns
// whether it applied, the module decides what to tell. Also the pure list work the module
// needs around it: the type diff of a new type list and the list a type edit sends.
#pragma once

#include "meeting/core/modules/CNRCMgr.h"

#include <QString>

class QuestionTable {
  public:
    // The most types a list may hold when it arrives: the editor keeps at most 9, and
    // removed types stay listed. A longer list is refused whole.
    static constexpr size_t kMaxTypes = 256;
    // The most questions the copy holds; what comes past it is not taken.
    static constexpr size_t kMaxQuestions = 2000;
    // The most bytes a received question's content and reply, and a type's name and key,
    // keep (UTF-8, cut at a character boundary): the editors allow 200 characters.
    static constexpr size_t kMaxTextBytes = 4096;

    const QuesTable& table() const { return m_table; }
    const Conference::QuesTypeList& types() const { return m_types; }
    bool full() const { return m_table.size() >= kMaxQuestions; }

    // Replaces the table; a later record with an id already taken wins. Only the first
    // kMaxQuestions ids of the list are taken; returns how many records were left out.
    size_t setQuestions(const Conference::QuesList& list);
    // False (nothing changes) for a list of more than kMaxTypes.
    bool setTypes(const Conference::QuesTypeList& types);

    // A new question enters with state 0 and its handling fields at 0, so nothing takes it
    // for an answer; false (nothing changes) when the id is already present or the copy
    // is full.
    bool addAsked(int id, const Conference::QuesAsk& ask);
    // The server's complete new handling record; false for an unknown id.
    bool setDeal(int id, const Conference::QuesDeal& deal);
    bool markDeleted(int id, short termId, int serverTime);
    bool setPublished(int id, bool bPublic, short termId, int serverTime);
    bool setType(int id, const std::string& typeID);
    void clear() { m_table.clear(); }

    Conference::QuesInf* find(int id);
    QuesRefs ofAsker(short termId) const;
    QuesRefs byState(int selector) const;
    // The first type, removed ones included, with that key; null when none.
    const Conference::QuesType* typeOf(const std::string& typeID) const;

    struct TypeDiff {
        Conference::QuesTypeList added, deleted, renamed;
        // The list held more than kMaxTypes: nothing changed.
        bool refused = false;
        bool empty() const { return added.empty() && deleted.empty() && renamed.empty(); }
    };
    // Stores the new list and reports, in its order, the types it adds, removes or renames
    // (each compared with the first old type of its key); a list of more than kMaxTypes is
    // refused.
    TypeDiff replaceTypes(const Conference::QuesTypeList& received);
    // The list a type edit sends: the edited list, then every stored type it lacks marked
    // deleted; removed types that carried a renamed type's old name take the new name.
    // Every key appears once.
    static Conference::QuesTypeList typesToSend(const Conference::QuesTypeList& edited,
                                                const Conference::QuesTypeList& stored);

    // Received records cut to kMaxTextBytes; true when something was cut. Every change
    // of the table cuts what it stores; the module cuts what it keeps or passes on before.
    static bool bound(Conference::QuesAsk& ask);
    static bool bound(Conference::QuesDeal& deal);
    static bool bound(Conference::QuesInf& question);
    static bool bound(Conference::QuesTypeList& types);

    // Display texts.
    static QString stateText(int state);
    static QString timeText(int seconds);

  private:
    QuesTable m_table;
    Conference::QuesTypeList m_types;
};
