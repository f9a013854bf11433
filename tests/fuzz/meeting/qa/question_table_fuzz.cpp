// The questions module's copy of the meeting's questions and types, as the control
// server's list replies and notifications change it, and the list a host's type edit
// sends. Input: steps as an encoding 1.0 stream, each a byte (which record) and the
// record. Whatever arrives, the copy holds no more questions and types than its bounds,
// the state selectors and the asker's list only name questions of the copy, a type diff
// names only types of the new list, and a type edit sends every key once.
#include "meeting/qa/QuestionTable.h"

#include "fuzz/ice/IceFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_set>

namespace {

// Looks each entry up by its own id and then compares addresses, so an entry that carries a valid
// id but is a copy, or points at another object, fails as well. The refs point into the table's
// storage, which is why the caller checks them before the next step changes it.
void checkRefs(const QuestionTable& copy, const QuesRefs& refs)
{
    for (const Conference::QuesInf* q : refs) {
        const auto it = copy.table().find(q->id);
        if (it == copy.table().end() || &it->second != q)
            std::abort();
    }
}

// Matches by typeID alone, so a renamed type passes as long as its key is in the list. An empty
// part passes trivially.
void checkDiffPart(const Conference::QuesTypeList& part, const Conference::QuesTypeList& now)
{
    for (const Conference::QuesType& t : part) {
        bool listed = false;
        for (const Conference::QuesType& n : now)
            listed = listed || n.typeID == t.typeID;
        if (!listed)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace C = Conference;
    // Kept beside the stream because its size is the loop's end mark.
    const std::vector<Ice::Byte> bytes(data, data + size);
    Ice::InputStream in(icefuzz::communicator(), Ice::Encoding_1_0, bytes);
    // One table lives through all steps of an input, so a later step meets whatever the earlier
    // ones left.
    QuestionTable copy;
    // A record cut short or malformed throws from the read and ends the input normally. Any other
    // kind of exception is not caught here and counts as a failure.
    try {
        while (in.pos() < bytes.size()) {
            Ice::Byte step = 0;
            in.read(step);
            Ice::Int id = 0;
            // Every byte selects a step: 27 gives case 7, and a remainder of 9 falls to the
            // default.
            switch (step % 10) {
            case 0: {
                C::QuesList list;
                in.read(list);
                copy.setQuestions(list);
                break;
            }
            case 1: {
                C::QuesTypeList types;
                in.read(types);
                // The answer must match the bound exactly: kMaxTypes entries are taken, one more
                // is refused.
                if (copy.setTypes(types) != (types.size() <= QuestionTable::kMaxTypes))
                    std::abort();
                break;
            }
            case 2: {
                C::QuesAsk ask{};
                // The id is any 32-bit value, so it may be negative, repeat an earlier one or name
                // no stored question.
                in.read(id);
                in.read(ask);
                copy.addAsked(id, ask);
                break;
            }
            case 3: {
                C::QuesDeal deal{};
                in.read(id);
                in.read(deal);
                copy.setDeal(id, deal);
                break;
            }
            case 4: {
                Ice::Short term = 0;
                Ice::Int time = 0;
                // With its step byte this record takes 11 bytes: one, then four for the id, two
                // for the term and four for the time.
                in.read(id);
                in.read(term);
                in.read(time);
                copy.markDeleted(id, term, time);
                break;
            }
            case 5: {
                bool published = false;
                Ice::Short term = 0;
                Ice::Int time = 0;
                in.read(id);
                in.read(published);
                in.read(term);
                in.read(time);
                copy.setPublished(id, published, term, time);
                break;
            }
            case 6: {
                std::string typeID;
                in.read(id);
                in.read(typeID);
                copy.setType(id, typeID);
                break;
            }
            case 7: {
                C::QuesTypeList received;
                in.read(received);
                // Copied before the call, since replaceTypes may change the list that the refused
                // case is compared with.
                const C::QuesTypeList before = copy.types();
                const QuestionTable::TypeDiff diff = copy.replaceTypes(received);
                if (diff.refused != (received.size() > QuestionTable::kMaxTypes))
                    std::abort();
                // After a refusal the old list must still stand, so both the size and the diff are
                // checked against it.
                const C::QuesTypeList& now = diff.refused ? before : received;
                if (copy.types().size() != now.size())
                    std::abort();
                checkDiffPart(diff.added, now);
                checkDiffPart(diff.deleted, now);
                checkDiffPart(diff.renamed, now);
                break;
            }
            case 8: {
                // The editor keeps each key once.
                C::QuesTypeList read;
                in.read(read);
                C::QuesTypeList edited;
                std::unordered_set<std::string> seen;
                // insert reports false for a repeated key, so the first entry wins: keys a, b, a
                // become a, b.
                for (const C::QuesType& t : read)
                    if (seen.insert(t.typeID).second)
                        edited.push_back(t);
                std::set<std::string> keys;
                for (const C::QuesType& t : QuestionTable::typesToSend(edited, copy.types()))
                    if (!keys.insert(t.typeID).second)
                        std::abort();
                // A stored type that the edit dropped must still be in what is sent: with x and y
                // stored and y and z edited, x and y are both required here.
                for (const C::QuesType& t : copy.types())
                    if (!keys.count(t.typeID))
                        std::abort();
                break;
            }
            default: {
                Ice::Short term = 0;
                in.read(term);
                checkRefs(copy, copy.ofAsker(term));
                for (int selector = 0; selector < 5; ++selector)
                    checkRefs(copy, copy.byState(selector));
                break;
            }
            }
            // Checked after every completed step. Each case reads its whole record before touching
            // the table, so a read that throws leaves the state already checked.
            if (copy.table().size() > QuestionTable::kMaxQuestions ||
                copy.types().size() > QuestionTable::kMaxTypes)
                std::abort();
            // Only the key is compared, so typeOf may return either of two types that share one.
            for (const C::QuesType& t : copy.types())
                if (!copy.typeOf(t.typeID) || copy.typeOf(t.typeID)->typeID != t.typeID)
                    std::abort();
        }
    } catch (const Ice::Exception&) {
    }
    return 0;
}
