#include "QuestionSteps.h"

#include "meeting/core/modules/CNRCMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <cstdio>

namespace C = Conference;

namespace {

// "<question...> :: <answer...>" split at the separator; no separator: no answer.
void splitAnswer(const QStringList& words, QString& question, QString& answer, bool& hasAnswer)
{
    const int at = words.indexOf("::");
    hasAnswer = at >= 0;
    question = (hasAnswer ? words.mid(0, at) : words).join(' ');
    answer = hasAnswer ? words.mid(at + 1).join(' ') : QString();
}

} // namespace

QuestionSteps::QuestionSteps(Wait wait) : m_wait(std::move(wait)) {}

CNRCMgr* QuestionSteps::questions()
{
    return moduleAs<CNRCMgr>(MODULE_NRTCOMM);
}

int QuestionSteps::idOf(const QString& text)
{
    CNRCMgr* qa = questions();
    if (!qa)
        return 0;
    for (const auto& entry : qa->getQuesTable())
        if (QString::fromStdString(entry.second.ask.content) == text)
            return entry.first;
    return 0;
}

void QuestionSteps::print(int id)
{
    const C::QuesInf* q = questions() ? questions()->getQuesInf(id) : nullptr;
    if (!q)
        return;
    std::printf("ques: %d %d %d %s :: %s\n", id, static_cast<int>(q->deal.state), q->ask.asker,
                q->ask.content.c_str(), q->deal.replyContent.c_str());
    std::fflush(stdout);
}

void QuestionSteps::attach()
{
    CNRCMgr* qa = questions();
    if (!qa)
        return;
    connect(qa, &CNRCMgr::s_askQuesNotify, this, [](int id) { print(id); });
    connect(qa, &CNRCMgr::s_lockQuesNotify, this, [](int id, C::QuesDeal) { print(id); });
    connect(qa, &CNRCMgr::s_replyQuesNotify, this, [](int id) { print(id); });
    connect(qa, &CNRCMgr::s_publicQuesNotify, this, [](int id, bool) { print(id); });
    connect(qa, &CNRCMgr::s_delQuesNotify, this, [](int id) { print(id); });
    const auto refused = [this](const char* kind, int id, const QString& text) {
        m_refusals.push_back({kind, id, text});
        std::printf("ques: %s %d failed: %s\n", kind, id, qPrintable(text));
        std::fflush(stdout);
    };
    connect(qa, &CNRCMgr::s_lockQuesFail, this,
            [refused](int id, bool, QString text) { refused("lock", id, text); });
    connect(qa, &CNRCMgr::s_replyQuesFail, this,
            [refused](int id, QString text) { refused("reply", id, text); });
    connect(qa, &CNRCMgr::s_publicQuesFail, this,
            [refused](int id, bool, QString text) { refused("publish", id, text); });
}

bool QuestionSteps::step(const QStringList& w, QString& why, bool& ok)
{
    if (w.value(0) != "ques")
        return false;
    ok = false;
    CNRCMgr* qa = questions();
    if (!qa) {
        why = "no questions module";
        return true;
    }
    const QString verb = w.value(1);
    QString text, answer;
    bool hasAnswer = false;
    splitAnswer(w.mid(2), text, answer, hasAnswer);
    if (verb == "ask") {
        C::QuesAsk ask{};
        ask.askTime = 0;
        ask.asker = 0;
        ask.content = text.toStdString();
        qa->askQues(ask);
        ok = true;
        return true;
    }
    const int id = idOf(text);
    if (id == 0) {
        why = "no question " + text;
        return true;
    }
    if (verb == "lock" || verb == "unlock") {
        qa->lockQues(id, verb == "lock");
    } else if (verb == "reply" && hasAnswer) {
        C::QuesDeal deal{};
        deal.state = C::QS_NOT_PUBLIC;
        deal.replyContent = answer.toStdString();
        qa->replyQues(id, deal);
    } else if (verb == "publish" || verb == "unpublish") {
        qa->publicQues(id, verb == "publish");
    } else {
        why = "ques ask|lock|unlock|reply|publish|unpublish <text> [:: <answer>]";
        return true;
    }
    ok = true;
    return true;
}

bool QuestionSteps::waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok)
{
    if (w.value(0) == "quesfail") {
        const QString kind = w.value(1);
        const QString text = w.mid(2).join(' ');
        ok = m_wait(
            [&] {
                for (const Refusal& r : m_refusals)
                    if (r.kind == kind && r.text == text)
                        return true;
                return false;
            },
            timeoutMs, why, "quesfail " + kind + " " + text);
        return true;
    }
    if (w.value(0) != "ques")
        return false;
    bool stateOk = false;
    const int state = w.value(1).toInt(&stateOk);
    QString text, answer;
    bool hasAnswer = false;
    splitAnswer(w.mid(2), text, answer, hasAnswer);
    if (!stateOk || text.isEmpty()) {
        why = "wait ques <state> <text> [:: <answer>]";
        ok = false;
        return true;
    }
    ok = m_wait(
        [&] {
            const int id = idOf(text);
            const C::QuesInf* q = id && questions() ? questions()->getQuesInf(id) : nullptr;
            return q && q->deal.state == state &&
                   (!hasAnswer || QString::fromStdString(q->deal.replyContent) == answer);
        },
        timeoutMs, why, "ques " + w.mid(1).join(' '));
    return true;
}
