// The question widgets' fixture: the real questions module without a server, its
// notification slots open to the tests and its ask requests recorded; a member table with
// nicknames; a login module with a clock; and the badges 2, 5, 6, 8 and 9 to read.
#pragma once

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/qa/AnswerQuestionLib.h"
#include "meeting/qa/ui/QuestionPages.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"

#include "support/FakeLoginMgr.h"
#include "support/ModuleFakes.h"

#include <QDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace qauitest {

namespace C = Conference;

// The request methods only store what they are given and don't call the base class, so a request
// alone changes no question. A test that wants the module's copy to move on calls the matching
// slot itself, as a server's notification would.
class OpenQa : public AnswerQuestionLib {
  public:
    OpenQa() : AnswerQuestionLib(QaPeers()) {}
    using AnswerQuestionLib::slot_askQuesNotify;
    using AnswerQuestionLib::slot_delAllQuesNotify;
    using AnswerQuestionLib::slot_delQuesNotify;
    using AnswerQuestionLib::slot_getQuesListFinished;
    using AnswerQuestionLib::slot_getQuesTypeFinished;
    using AnswerQuestionLib::slot_lockQuesNotify;
    using AnswerQuestionLib::slot_modifyQuesNotify;
    using AnswerQuestionLib::slot_modifyQuesTypeNotify;
    using AnswerQuestionLib::slot_publicQuesNotify;
    using AnswerQuestionLib::slot_quesTypeChangeNotify;
    using AnswerQuestionLib::slot_replyQuesNotify;
    void askQues(const C::QuesAsk& ask) override { asked.push_back(ask); }
    // The answerers' requests, one line each: "lockQues 1 1", "replyQues 1 <answer>", ...
    void lockQues(int id, bool bLock) override { record("lockQues %1 %2", id, bLock); }
    // Only the answer's text goes into the line. The state and times in the deal are dropped, so a
    // test can't check them through "sent".
    void replyQues(int id, const C::QuesDeal& deal) override
    {
        record("replyQues %1 %2", id, deal.replyContent);
    }
    void modifyQues(int id, const C::QuesDeal& deal) override
    {
        record("modifyQues %1 %2", id, deal.replyContent);
    }
    void publicQues(int id, bool bPublic) override { record("publicQues %1 %2", id, bPublic); }
    void delAllQues() override { sent.push_back("delAllQues"); }
    void quesTypeChange(int id, const std::string& typeID) override
    {
        record("quesTypeChange %1 %2", id, typeID);
    }
    void modifyType(const C::QuesTypeList& types) override { sentTypes.push_back(types); }
    std::vector<C::QuesAsk> asked;
    std::vector<std::string> sent;
    std::vector<C::QuesTypeList> sentTypes;

  private:
    // Booleans are written as numbers: lockQues(1, true) gives "lockQues 1 1". The value is put in
    // last, so a "%1" inside an answer's text stays as it is.
    template <typename T> void record(const char* format, int id, const T& value)
    {
        QString v;
        // The branch must be chosen at compile time, because QString::number doesn't accept a
        // std::string.
        if constexpr (std::is_same_v<T, std::string>)
            v = QString::fromStdString(value);
        else
            v = QString::number(value);
        sent.push_back(QString::fromLatin1(format).arg(id).arg(v).toStdString());
    }
};

class NamedMembers : public FakeMemberBase {
  public:
    using FakeMemberBase::FakeMemberBase;
    QString getNicknameWithHistory(short termId) override
    {
        // Looked up with count() first, since operator[] alone would add an empty name for an
        // unknown id.
        return names.count(termId) ? names[termId] : QString();
    }
    std::map<short, QString> names;
};

// The time stands still until a test changes it, so a question asked through a widget carries
// exactly 1000.
class ClockLogin : public FakeLoginMgr {
  public:
    int getSvrTime() override { return now; }
    int now = 1000;
};

constexpr short kMe = 3;
constexpr short kOther = 4;

// Asked at second 100, without a type. The answerer and publisher are kOther in any state, and the
// state isn't matched against the answer or times, so the caller passes values that fit.
inline C::QuesInf question(int id, C::QuesState state, short asker, const std::string& text,
                           const std::string& answer = "", int dealTime = 0, int publishTime = 0)
{
    return C::QuesInf{id, C::QuesAsk{"", 100, asker, text},
                      C::QuesDeal{state, answer, kOther, dealTime, kOther, publishTime, 0, 0}};
}

class QaUi : public ::testing::Test {
  protected:
    QaUi() : members(kMe)
    {
        QDir::setCurrent(sharedProgramDir());
        // The second name holds markup on purpose: a widget that read it as rich text would fail
        // the comparisons with the literal name.
        members.names = {{kMe, "Bob"}, {kOther, "Ann <i>host</i>"}};
        peers.qa = &qa;
        peers.members = &members;
        peers.login = &login;
        // Back to 0, so that a filter or last seen id stored by an earlier test doesn't change
        // what this one counts.
        getAppDataSaveFile()->setInt(AppData::pubQARemindIndex, 0);
        getAppDataSaveFile()->setInt(AppData::myQARemindIndex, 0);
        getAppDataSaveFile()->setInt(AppData::questionState, 0);
        getAppDataSaveFile()->setInt(AppData::quesRemindIndex, 0);
        for (int id : {2, 5, 6, 8, 9}) {
            badges[id] = std::make_unique<RemindItemInfo>(id, &anchor);
            RemindItemMgr::instance().addItem(badges[id].get());
        }
    }
    ~QaUi() override
    {
        // The manager holds plain pointers and outlives the fixture. This body runs before the
        // members are destroyed, so the badges still exist when they are taken out.
        for (auto& b : badges)
            RemindItemMgr::instance().forgetItem(b.second.get());
    }
    // The id must be one of the five made in the constructor; another one would reach a null
    // pointer.
    int badge(int id) { return badges[id]->count(); }

    // Declared before the badges, so it is destroyed after them. As their parent it would
    // otherwise delete them first, and the unique_ptrs a second time.
    QWidget anchor;
    std::map<int, std::unique_ptr<RemindItemInfo>> badges;
    OpenQa qa;
    NamedMembers members;
    ClockLogin login;
    QuestionPagePeers peers;
};

} // namespace qauitest
