// A real member module filled from a login answer, made the member widgets' module.
#pragma once

#include "meeting/members/MemberLib.h"
#include "meeting/members/ui/MemberUiPeers.h"

#include "../MemberTestData.h"
#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

// The member module with its call-back entries open to the tests.
class ScriptedMemberLib : public MemberLib {
  public:
    using MemberLib::actorChangedSyncSlot;
    using MemberLib::enteredSyncSlot;
    using MemberLib::leftSyncSlot;
    using MemberLib::MemberLib;
    using MemberLib::nicknameChangedSyncSlot;
};

class MemberUiTest : public ProgramDirTest {
  protected:
    MemberUiTest() : lib(peers()) { memberui::setMembersForTest(&lib); }
    ~MemberUiTest() override { memberui::setMembersForTest(nullptr); }

    static MemberPeers peers() { return membertest::loggedInPeers(); }

    // Logs in as `self` with these members, all visible.
    void login(short self, const Conference::MemberSeq& members, int options = 0)
    {
        ASSERT_TRUE(lib.reInit(membertest::loginResponse(self, members, options)));
    }

    static Conference::Member withAudio(Conference::Member m, int status)
    {
        m.audioStatus = Conference::ASTATUS(status);
        return m;
    }

    ScriptedMemberLib lib;
};
