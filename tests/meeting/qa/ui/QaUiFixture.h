// The question widgets' fixture: the real questions module without a server, its
// notification slots open to the tests and its ask requests recorded; a member table with
// nicknames; a login module with a clock; and the badges 5, 6, 8 and 9 to read.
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

namespace qauitest {

namespace C = Conference;

class OpenQa : public AnswerQuestionLib {
  public:
    OpenQa() : AnswerQuestionLib(QaPeers()) {}
    using AnswerQuestionLib::slot_askQuesNotify;
    using AnswerQuestionLib::slot_delAllQuesNotify;
    using AnswerQuestionLib::slot_delQuesNotify;
    using AnswerQuestionLib::slot_getQuesListFinished;
    using AnswerQuestionLib::slot_getQuesTypeFinished;
    using AnswerQuestionLib::slot_modifyQuesNotify;
    using AnswerQuestionLib::slot_modifyQuesTypeNotify;
    using AnswerQuestionLib::slot_publicQuesNotify;
    using AnswerQuestionLib::slot_replyQuesNotify;
    void askQues(const C::QuesAsk& ask) override { asked.push_back(ask); }
    std::vector<C::QuesAsk> asked;
};

class NamedMembers : public FakeMemberBase {
  public:
    using FakeMemberBase::FakeMemberBase;
    QString getNicknameWithHistory(short termId) override
    {
        return names.count(termId) ? names[termId] : QString();
    }
    std::map<short, QString> names;
};

class ClockLogin : public FakeLoginMgr {
  public:
    int getSvrTime() override { return now; }
    int now = 1000;
};

constexpr short kMe = 3;
constexpr short kOther = 4;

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
        members.names = {{kMe, "Bob"}, {kOther, "Ann <i>host</i>"}};
        peers.qa = &qa;
        peers.members = &members;
        peers.login = &login;
        getAppDataSaveFile()->setInt(AppData::pubQARemindIndex, 0);
        getAppDataSaveFile()->setInt(AppData::myQARemindIndex, 0);
        for (int id : {5, 6, 8, 9}) {
            badges[id] = std::make_unique<RemindItemInfo>(id, &anchor);
            RemindItemMgr::instance().addItem(badges[id].get());
        }
    }
    ~QaUi() override
    {
        for (auto& b : badges)
            RemindItemMgr::instance().forgetItem(b.second.get());
    }
    int badge(int id) { return badges[id]->count(); }

    QWidget anchor;
    std::map<int, std::unique_ptr<RemindItemInfo>> badges;
    OpenQa qa;
    NamedMembers members;
    ClockLogin login;
    QuestionPagePeers peers;
};

} // namespace qauitest
