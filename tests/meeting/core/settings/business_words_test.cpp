#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "tests/meeting/core/FakeLauncher.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct WordsRow {
    const char* business; // the launcher's business text
    int businessType;
    uint8_t selfFlags;
    bool education, consulting, fullUi, notEducationType;
    const char *meeting, *agenda, *presenter, *host, *assistant, *attendee;
};

const WordsRow kWordsRows[] = {
    {"ForMeeting", 0, 0, false, false, true, true, "Meeting", "Meeting agenda", "Presenter", "Host",
     "Assistant", "General attendee"},
    {"", 0, 0, false, false, true, true, "Meeting", "Meeting agenda", "Presenter", "Host", "Assistant",
     "General attendee"},
    {"ForMeeting", 1, 0, true, false, false, false, "Classroom", "Course arrangement", "Teacher",
     "Administrator", "Teaching assistant", "Student"},
    {"ForMeeting", 1, 8, true, false, true, false, "Classroom", "Course arrangement", "Teacher",
     "Administrator", "Teaching assistant", "Student"},
    {"ForMeeting", 2, 0, false, false, true, true, "Meeting", "Meeting agenda", "Presenter", "Host",
     "Assistant", "General attendee"},
    {"ForEducation", 0, 0, true, false, true, true, "Classroom", "Course arrangement", "Teacher",
     "Administrator", "Teaching assistant", "Student"},
    {"ForConsultingRoom", 0, 0, false, true, true, true, "Consulting room", "Consulting room description",
     "Presenter", "Host", "Assistant", "General attendee"},
    // A class run of a consulting-room product speaks of a class.
    {"ForConsultingRoom", 1, 2, true, true, true, false, "Classroom", "Course arrangement", "Teacher",
     "Administrator", "Teaching assistant", "Student"},
};

TEST(UIBusinessMgr, WordsAndUiRulesFollowBusinessAndRole)
{
    for (const WordsRow& row : kWordsRows) {
        FakeLauncher launcher;
        launcher.setProduct("ZENTOR", row.business);
        const OemInfo oem(launcher.table(), nullptr);
        UIBusinessMgr mgr(&oem);
        mgr.setBusinessType(row.businessType);
        mgr.setSelfFlags(row.selfFlags);
        SCOPED_TRACE(std::string(row.business) + " type " + std::to_string(row.businessType) + " flags " +
                     std::to_string(row.selfFlags));
        EXPECT_EQ(mgr.isEducation(), row.education);
        EXPECT_EQ(mgr.isConsultingRoom(), row.consulting);
        EXPECT_EQ(mgr.isFullUi(), row.fullUi);
        EXPECT_EQ(mgr.isNotEducationType(), row.notEducationType);
        EXPECT_EQ(mgr.meetingText(), row.meeting);
        EXPECT_EQ(mgr.agendaText(), row.agenda);
        EXPECT_EQ(mgr.presenterText(), row.presenter);
        EXPECT_EQ(mgr.hostText(), row.host);
        EXPECT_EQ(mgr.assistantText(), row.assistant);
        EXPECT_EQ(mgr.attendeeText(), row.attendee);
    }
}

TEST(UIBusinessMgr, EducationStyleByClassRunOrClassEdition)
{
    const struct {
        const char* code;
        int businessType;
        bool style;
    } rows[] = {
        {"ZENTOR", 0, false}, {"ZENTOR", 1, true}, {"PRAXO", 0, true},
        {"TOMBAX", 0, true},  {"ORSAL", 0, false}, {"praxo", 0, false},
    };
    for (const auto& row : rows) {
        FakeLauncher launcher;
        launcher.setProduct(row.code, "ForMeeting");
        const OemInfo oem(launcher.table(), nullptr);
        UIBusinessMgr mgr(&oem);
        mgr.setBusinessType(row.businessType);
        EXPECT_EQ(mgr.isEducationStyle(), row.style) << row.code << " " << row.businessType;
    }
}

TEST(UIBusinessMgr, BeforeAnyCallTheFullMeetingUiApplies)
{
    FakeLauncher launcher;
    const OemInfo oem(launcher.table(), nullptr);
    UIBusinessMgr mgr(&oem);
    EXPECT_TRUE(mgr.isFullUi());
    EXPECT_TRUE(mgr.isNotEducationType());
    EXPECT_EQ(mgr.meetingText(), "Meeting");
}

TEST(UIBusinessMgr, ChangeSignals)
{
    FakeLauncher launcher;
    const OemInfo oem(launcher.table(), nullptr);
    UIBusinessMgr mgr(&oem);
    QSignalSpy spy(&mgr, &UIBusinessMgr::s_BusinessChanged);
    mgr.setBusinessType(0); // the stored value
    EXPECT_EQ(spy.count(), 0);
    mgr.setBusinessType(1);
    EXPECT_EQ(spy.count(), 1);
    mgr.setBusinessType(1);
    EXPECT_EQ(spy.count(), 1);
    mgr.setSelfFlags(0); // the stored value still signals
    EXPECT_EQ(spy.count(), 2);
    mgr.setSelfFlags(2);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(mgr.selfFlags(), 2);
}

TEST(MemberProps, BridgeTerminalsByProductType)
{
    const struct {
        const char* pdType; // null: no property
        bool bridge;
    } rows[] = {{nullptr, false}, {"0", false}, {"1", false}, {"2", true},
                {"3", true},      {"", false},  {"33", false}};
    for (const auto& row : rows) {
        MemberClientProps props{{"other", "x"}};
        if (row.pdType)
            props["client_pdType"] = row.pdType;
        EXPECT_EQ(memberIsBridge(props), row.bridge) << (row.pdType ? row.pdType : "(none)");
        // The member record answers from its properties only, whatever its terminal type.
        Conference::Member member{};
        member.termID = 5;
        member.termType = 3;
        member.nickname = "client_pdType";
        member.properties = props;
        EXPECT_EQ(memberIsBridge(member), row.bridge) << (row.pdType ? row.pdType : "(none)");
        bool found = !row.pdType;
        EXPECT_EQ(memberClientProp(member, "client_pdType", &found), row.pdType ? row.pdType : "");
        EXPECT_EQ(found, row.pdType != nullptr);
    }
    bool found = true;
    EXPECT_EQ(memberClientProp({{"k", "v"}}, "absent", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(memberClientProp({{"k", ""}}, "k", &found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(memberClientProp({{"k", "v"}}, "k"), "v");
}

} // namespace
