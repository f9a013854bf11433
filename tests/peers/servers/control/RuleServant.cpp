/*
 * Builds the refusals and picks the receivers of notifications for the servants' shared request
 * handling.
 */
#include "RuleServant.h"

namespace peers {

namespace {
// Codes of the test server's own refusals.
constexpr int kNotPermittedCode = 403;
constexpr int kConflictCode = 409;
} // namespace

// Returned and not thrown, so that serveAbout can send it after releasing the lock.
std::unique_ptr<Ice::UserException> notPermitted(const Rule& rule)
{
    return std::unique_ptr<Ice::UserException>(
        new Conference::NotPermitError(kNotPermittedCode, rule.refusal));
}

Common::ConferenceError conflict(const std::string& description)
{
    return Common::ConferenceError(kConflictCode, description);
}

std::vector<short> RuleServant::audience(const char* op, short sharer, short target) const
{
    const Rule* rule = findRule(rulesBegin_, rulesEnd_, op);
    // An operation without a rule has no audience.
    switch (rule ? rule->audience : Audience::None) {
    case Audience::All:
        return meeting_->termIDs();
    case Audience::Sharer:
        // Sharer 0 means that nobody shares.
        return sharer ? std::vector<short>{sharer} : std::vector<short>();
    case Audience::Target:
        // A target who has left gives an empty list.
        return meeting_->has(target) ? std::vector<short>{target} : std::vector<short>();
    case Audience::Caller:
        return {self_};
    case Audience::None:
        break;
    }
    return {};
}

} // namespace peers
