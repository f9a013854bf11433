/*
 * Turns the words of notice and roll-call steps into calls on the two modules, and turns the
 * modules' signals into printed lines and remembered facts. attach() makes the connections that
 * fill m_withdrawn, m_refusals and m_answered; without it the waits for those facts can't pass.
 * step() only starts something and reports that it was asked for, while waitStep() checks the
 * outcome through the injected wait function.
 */
#include "NoticeSteps.h"

#include "meeting/core/modules/CNoticeMgr.h"
#include "meeting/core/modules/CRollCallMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <ice/Control/Notice.h>

#include <cstdio>

namespace {

CNoticeMgr* notices()
{
    return moduleAs<CNoticeMgr>(MODULE_NOTICE);
}

CRollCallMgr* rollCalls()
{
    return moduleAs<CRollCallMgr>(MODULE_ROLLCALL);
}

void print(const char* kind, const QString& text)
{
    std::printf("%s: %s\n", kind, qPrintable(text));
    std::fflush(stdout);
}

} // namespace

NoticeSteps::NoticeSteps(IdOf idOf, Wait wait) : m_idOf(std::move(idOf)), m_wait(std::move(wait)) {}

// A module that does not exist yet is skipped together with its connections, and nothing connects
// them later. Each call adds its connections anew, so a second one would print every event twice.
void NoticeSteps::attach()
{
    if (CNoticeMgr* n = notices()) {
        connect(n, &CNoticeMgr::s_noticeReceived, this, [this] {
            m_withdrawn = false;
            print("notice", "received " + QString::fromStdString(notices()->getNoticeInfo().content));
        });
        connect(n, &CNoticeMgr::s_noticeStoped, this, [this] {
            // Only a received withdrawal sets this, and the next notice clears it, so the order of
            // the two events decides what the waits see.
            m_withdrawn = true;
            print("notice", "stopped");
        });
        connect(n, &CNoticeMgr::s_noticeFailed, this,
                [](QString errInfo) { print("notice", "failed " + errInfo); });
    }
    if (CRollCallMgr* r = rollCalls()) {
        connect(r, &CRollCallMgr::s_rollCallStart, this, [](short operId, int passedTime) {
            print("rollcall", QString("started by %1 %2 s ago").arg(operId).arg(passedTime));
        });
        connect(r, &CRollCallMgr::s_rollCallStop, this,
                [](short operId) { print("rollcall", QString("stopped by %1").arg(operId)); });
        connect(r, &CRollCallMgr::s_rollCallConfirmed, this, [this](short termId) {
            m_answered.insert(termId);
            print("rollcall", QString("answered by %1").arg(termId));
        });
        connect(r, &CRollCallMgr::s_startRollCallFail, this, [this](QString errInfo) {
            m_refusals << errInfo;
            print("rollcall", "refused " + errInfo);
        });
    }
}

// The return value tells only whether the first word was recognised. A missing module or a wrong
// second word still returns true, with ok false and the reason or the usage in why.
bool NoticeSteps::step(const QStringList& w, QString& why, bool& ok)
{
    if (w.value(0) != "notice" && w.value(0) != "rollcall")
        return false;
    ok = false;
    if (w.value(0) == "notice") {
        CNoticeMgr* n = notices();
        if (!n) {
            why = "no notice module";
        } else if (w.value(1) == "broadcast" && w.size() > 2) {
            // The words after the second are joined again: "notice broadcast Hello all" sends
            // "Hello all". Without any text the step falls through to the usage message.
            n->startNoticeMsg(Conference::NoticeInfo{1, Conference::FONT_NORMAL, true, 1, 0,
                                                     w.mid(2).join(' ').toStdString()});
            ok = true;
        } else if (w.value(1) == "stop") {
            n->stopNoticeMsg();
            ok = true;
        } else {
            why = "notice broadcast <text>|stop";
        }
        return true;
    }
    CRollCallMgr* r = rollCalls();
    if (!r) {
        why = "no roll-call module";
    } else if (w.value(1) == "start") {
        r->startRollCall();
        ok = true;
    } else if (w.value(1) == "stop") {
        r->stopRollCall();
        ok = true;
    } else if (w.value(1) == "answer") {
        r->confirmRollCall();
        ok = true;
    } else {
        why = "rollcall start|stop|answer";
    }
    return true;
}

bool NoticeSteps::waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok)
{
    const QString kind = w.value(0);
    const QString rest = w.mid(1).join(' ');
    if (kind == "notice") {
        // The conditions here capture locals by reference, so m_wait may call them only until it
        // returns.
        ok = m_wait(
            [&] {
                return notices() && !m_withdrawn &&
                       QString::fromStdString(notices()->getNoticeInfo().content) == rest;
            },
            timeoutMs, why, "notice " + rest);
        return true;
    }
    if (kind == "nonotice") {
        // The flag starts false, so a client that never had a notice does not pass.
        ok = m_wait([&] { return m_withdrawn; }, timeoutMs, why, "nonotice");
        return true;
    }
    if (kind == "rollcall") {
        // The nickname is resolved once, before the wait, so a rename during it does no harm;
        // "none" waits for leader 0.
        const short id = rest == "none" ? short(0) : m_idOf(rest);
        ok = m_wait([&] { return rollCalls() && rollCalls()->getRollCallState() == id; }, timeoutMs, why,
                    "rollcall " + rest);
        return true;
    }
    if (kind == "rollcallfail") {
        // Refusals and answers are collected from attach() on and never cleared, so one that
        // arrived before the wait began also satisfies it.
        ok = m_wait([&] { return m_refusals.contains(rest); }, timeoutMs, why, "rollcallfail " + rest);
        return true;
    }
    if (kind == "answered") {
        const short id = m_idOf(rest);
        ok = m_wait([&] { return m_answered.contains(id); }, timeoutMs, why, "answered " + rest);
        return true;
    }
    return false;
}
