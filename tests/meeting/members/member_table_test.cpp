// The member table without a server: login rebuild, visibility, names, cameras, audio
// rules, bindings and the meeting information text.
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/MemberLib.h"

#include "MemberTestData.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using membertest::loginResponse;
using membertest::member;

namespace membertable_test {

// Each test gets its own fixture object and so a fresh MemberLib. The member table is empty of
// test data until the test calls reInit with a made-up login answer, so every test starts there.
class MemberTable : public ProgramDirTest {
  protected:
    // peers() is static because it runs while lib is still being built. It supplies the
    // surroundings of a client that is already logged in.
    MemberTable() : lib(peers()) {}

    static MemberPeers peers() { return membertest::loggedInPeers(); }

    MemberLib lib;
};

TEST_F(MemberTable, LoginRebuildsTheTableAndFailsWithoutTheOwnMember)
{
    // Three records but two ids: 1 is the own member with the host role, and id 2 comes twice, so
    // the table must end up with two members.
    Conference::MemberSeq members = {member(1, "Ann", Conference::HOST_AT), member(2, "Bob"),
                                     member(2, "Dup")};
    // This single code is what the RIGHT_NEW_BOARD checks and the raw right list further down both
    // rest on.
    members[0].rights = {110};
    // The first argument of loginResponse names the own member, the third is the option value that
    // getOption() hands back unchanged.
    ASSERT_TRUE(lib.reInit(loginResponse(1, members, 0x10)));
    EXPECT_EQ(lib.getMyTermID(), 1);
    EXPECT_TRUE(lib.isHost());
    EXPECT_FALSE(lib.isNormalActor());
    EXPECT_EQ(lib.getOption(), 0x10);
    EXPECT_EQ(lib.getMembers(false).size(), 2);
    // The first of two records with one id stays.
    EXPECT_EQ(lib.getNickname(2), "Bob");
    EXPECT_TRUE(lib.hasRight(RIGHT_NEW_BOARD));
    EXPECT_TRUE(lib.hasRightEx(RIGHT_NEW_BOARD));
    // The two 9s are there to be lost: the result {110} shows that getMyRightList replaces what
    // the caller's vector held and does not append to it.
    std::vector<Ice::Byte> codes{9, 9};
    lib.getMyRightList(codes);
    EXPECT_EQ(codes, std::vector<Ice::Byte>{110});
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::nickName), "Ann");

    // The next login without the own member: false, and nobody is "me" any more.
    EXPECT_FALSE(lib.reInit(loginResponse(5, {member(2, "Bob"), member(3, "Cy")})));
    // Although reInit returned false, it has replaced the table: Bob and Cy are in, Ann is out,
    // and the own id and role have fallen back to 0. A caller must not expect the former table
    // after a failure.
    EXPECT_EQ(lib.getMyTermID(), 0);
    EXPECT_EQ(lib.getMyActor(), 0);
    EXPECT_TRUE(lib.isNormalActor());
    EXPECT_EQ(lib.getMembers(false).size(), 2);
    EXPECT_EQ(lib.getMemberInfo(1), nullptr);
    // 0 is also what getMyTermID() returns when there is no own member, so a lookup with it has to
    // give null instead of some record.
    EXPECT_EQ(lib.getMemberInfo(0), nullptr);
    EXPECT_EQ(lib.getVoiceMember(0), nullptr);
}

TEST_F(MemberTable, AfterLoginSignalsRightsAndOwnActor)
{
    ASSERT_TRUE(lib.reInit(loginResponse(4, {member(4, "me", Conference::DEMO_AT)})));
    // The signal is overloaded, and qOverload<> picks the form without parameters. Both spies are
    // set up after reInit, so they count only what the slot emits.
    QSignalSpy rights(&lib, qOverload<>(&CMemberMgr::s_rightChanged));
    QSignalSpy actor(&lib, &CMemberMgr::s_actorTypeChanged);
    // The slot is reached by name through the meta-object system. A renamed slot would still
    // compile, and then the signal counts below would be 0.
    QMetaObject::invokeMethod(&lib, "slot_afterLoginSuccess");
    EXPECT_EQ(rights.count(), 1);
    ASSERT_EQ(actor.count(), 1);
    EXPECT_EQ(actor[0][0].value<short>(), 4);
    // The second argument is 0 although the table has held DEMO_AT since reInit; the role itself
    // travels in the third argument.
    EXPECT_EQ(actor[0][1].value<char>(), 0);
    EXPECT_EQ(actor[0][2].value<char>(), char(Conference::DEMO_AT));
    EXPECT_EQ(UIBusinessMgr::instance().selfFlags(), Conference::DEMO_AT);
}

// One row of the visibility table: the own role, the login's option bits and the see-all flag go
// in, and one expected answer per kind of member comes out.
struct VisibilityCase {
    const char* what;
    Ice::Byte ownActor;
    int options;
    bool seeAll;
    // Expected visibility of: own, an attendee, a presenter, a virtual attendee.
    bool own, attendee, presenter, virtualMember;
};

TEST_F(MemberTable, VisibilityFollowsOptionRolesAndVirtualMembers)
{
    // In the second row the viewer has role 0 and the option 0x200, which hides member 2 (role 0)
    // but neither the viewer, the presenter nor the virtual member. The third row changes only the
    // viewer's role, and member 2 is back. The last row drops the option and clears the see-all
    // flag, which takes away the virtual member alone.
    const VisibilityCase cases[] = {
        {"everybody sees everybody", 0, 0, true, true, true, true, true},
        {"attendees hidden from an attendee", 0, 0x200, true, true, false, true, false},
        {"a host sees attendees despite the option", Conference::HOST_AT, 0x200, true, true, true, true,
         true},
        {"a host hiding virtual members", Conference::HOST_AT, 0, false, true, true, true, false},
    };
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.what);
        Conference::Member virt = member(4, "Virt");
        virt.contactId.type = MemberLib::kVirtualContactType;
        ASSERT_TRUE(lib.reInit(loginResponse(
            1, {member(1, "me", c.ownActor), member(2, "Att"), member(3, "Pres", Conference::DEMO_AT), virt},
            c.options)));
        // This has to follow reInit, because whether the flag may be cleared depends on the own
        // member's role, which the login answer brings.
        lib.setSeeAllFlag(c.seeAll);
        EXPECT_EQ(lib.isMemberVisible(1, false), c.own);
        EXPECT_EQ(lib.isMemberVisible(2, false), c.attendee);
        EXPECT_EQ(lib.isMemberVisible(3, false), c.presenter);
        EXPECT_EQ(lib.isMemberVisible(4, false), c.virtualMember);
        // The filtered list must agree with the single queries. The bools add up to its size: in
        // the second row 1 + 0 + 1 + 1 = 3.
        EXPECT_EQ(lib.getMembers(true).size(), int(c.own) + c.attendee + c.presenter + c.virtualMember);
        // All rows share one lib, so the flag is put back while the own member can still change
        // it; the last row is the one that cleared it.
        lib.setSeeAllFlag(true);
    }
    // The table of the last row is still in place here, with its virtual member.
    EXPECT_TRUE(lib.hasContactType7());
    // An unknown id is not visible, even when the second argument lets a bound partner count.
    EXPECT_FALSE(lib.isMemberVisible(99, true));
}

// The own member has role 0 here, so the request to clear the flag is ignored: the flag still
// reads true, member 4 stays visible and no change is signalled.
TEST_F(MemberTable, AnAttendeeCannotHideVirtualMembers)
{
    Conference::Member virt = member(4, "Virt");
    virt.contactId.type = MemberLib::kVirtualContactType;
    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), virt})));
    QSignalSpy changed(&lib, &CMemberMgr::s_memberVisibleChanged);
    lib.setSeeAllFlag(false);
    EXPECT_TRUE(lib.getSeeAllFlag());
    EXPECT_TRUE(lib.isMemberVisible(4, false));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(MemberTable, HiddenMemberIsVisibleThroughItsBoundPartner)
{
    // The phone has the presenter role, so the option 0x200 does not hide it, while the computer
    // with role 0 is hidden. Each record names the other in bindID: 2 points to 3 and 3 to 2.
    Conference::Member phone = member(3, "Tel", Conference::DEMO_AT, Conference::TERM_PHONE);
    Conference::Member pc = member(2, "Pc");
    pc.bindID = 3;
    phone.bindID = 2;
    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), pc, phone}, 0x200)));
    EXPECT_FALSE(lib.isMemberVisible(2, false));
    // With true as second argument the visible partner 3 makes member 2 visible too; with false
    // only the member's own role counts.
    EXPECT_TRUE(lib.isMemberVisible(2, true));
    // For a bound pair the voice belongs to the phone, whichever of the two ids is asked for.
    EXPECT_EQ(lib.getVoiceMember(2)->member.termID, 3);
    EXPECT_EQ(lib.getVoiceMember(3)->member.termID, 3);
    EXPECT_EQ(lib.getPhoneMember(lib.getMemberInfo(2))->member.termID, 3);
    EXPECT_EQ(lib.getPCMember(lib.getMemberInfo(3))->member.termID, 2);
    // A member without a partner and a null record both give null, so a lookup's result can be
    // passed on unchecked.
    EXPECT_EQ(lib.getPhoneMember(lib.getMemberInfo(1)), nullptr);
    EXPECT_EQ(lib.getPhoneMember(nullptr), nullptr);
}

TEST_F(MemberTable, TelephoneNamesAndSortKeys)
{
    // A telephone without a nickname gets a shown name made from its number. The check asks only
    // that it contains 13812345678, leaving open how the leading 0086 and the rest are shown.
    Conference::Member unnamed = member(2, "", 0, Conference::TERM_PHONE);
    unnamed.phoneNumber = "008613812345678";
    // Every "$phone" mark is cut from a telephone's name, not just a trailing one: "Desk$phone
    // A$phone" becomes "Desk A". The same mark in the name of member 4, which is no telephone,
    // stays.
    Conference::Member marked = member(3, "Desk$phone A$phone", 0, Conference::TERM_PHONE);
    Conference::Member pcMarked = member(4, "Pc$phone");
    // The sort key is lower-cased beyond ASCII, Ä to ä, so a byte-wise lower-casing would not be
    // enough.
    Conference::Member upper = member(5, "ÄBC");
    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), unnamed, marked, pcMarked, upper})));
    const QString shown = lib.getNickname(2);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.contains("13812345678")) << shown.toStdString();
    EXPECT_EQ(lib.getMemberInfo(2)->sortKey, shown.toUtf8());
    EXPECT_EQ(lib.getNickname(3), "Desk A");
    EXPECT_EQ(lib.getNickname(4), "Pc$phone");
    EXPECT_EQ(lib.getMemberInfo(5)->sortKey, QString("äbc").toUtf8());
    EXPECT_EQ(lib.findMemberByPhone("008613812345678"), lib.getMemberInfo(2));
    Conference::ContactIdType id{};
    id.id = 30;
    id.type = Conference::CT_CLIENT;
    EXPECT_EQ(lib.findMemberByContactId(id), lib.getMemberInfo(3));
    // The same id with another type finds nobody: a contact matches by id and type together.
    id.type = 1;
    EXPECT_EQ(lib.findMemberByContactId(id), nullptr);
}

// Without the multi-camera property at most one camera is usable: "3" with "0" gives 1, "3" with
// "1" gives 3, and "0" stays 0. The properties are text, and a count that is no number, such as
// "x", is taken as 0.
TEST_F(MemberTable, UsableCameraCount)
{
    struct CameraCase {
        const char* count;
        const char* multi;
        short expected;
    };
    const CameraCase cases[] = {{"3", "0", 1}, {"3", "1", 3}, {"0", "0", 0}, {"1", "0", 1}, {"x", "1", 0}};
    for (const CameraCase& c : cases) {
        Conference::Member m = member(2, "Cam");
        m.properties[Conference::MINFO_CAMERACOUNT] = c.count;
        m.properties[Conference::MINFO_ISMULTICAMERA] = c.multi;
        ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), m})));
        EXPECT_EQ(lib.usableCameraCount(2), c.expected) << c.count << "/" << c.multi;
    }
    // The setters take the value first and the member id second, so this gives member 2 four
    // cameras. The last row left it with 0, so the 4 can come only from here.
    lib.setCameraCount(4, 2);
    lib.setMultiCamera(true, 2);
    EXPECT_EQ(lib.getCameraCount(2), 4);
    EXPECT_TRUE(lib.getMultiCamera(2));
    EXPECT_EQ(lib.usableCameraCount(2), 4);
    EXPECT_EQ(lib.getCameraCount(77), 0);
}

// While a computer is bound to a phone, its audio status is stored without a signal; a change of
// the phone's status is signalled.
TEST_F(MemberTable, AudioStatusOfABoundComputerChangesSilently)
{
    Conference::Member pc = member(2, "Pc");
    pc.bindID = 3;
    Conference::Member phone = member(3, "Tel", 0, Conference::TERM_PHONE);
    phone.bindID = 2;
    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), pc, phone})));
    QSignalSpy audio(&lib, &CMemberMgr::s_audioStatus);
    lib.setAudioStatus(1, 2, Conference::AS_OPENED);
    EXPECT_EQ(lib.getAudioStatus(2), Conference::AS_OPENED);
    EXPECT_EQ(audio.count(), 0);
    lib.setAudioStatus(1, 3, Conference::AS_OPENED);
    // Setting the status a member already has is no change, so two equal calls give one signal.
    lib.setAudioStatus(1, 3, Conference::AS_OPENED);
    ASSERT_EQ(audio.count(), 1);
    EXPECT_EQ(audio[0][1].value<short>(), 3);
    EXPECT_EQ(audio[0][3].value<Conference::ASTATUS>(), Conference::AS_OPENED);
    // The fifth argument is false for a single change; closing all members' audio sends it as
    // true.
    EXPECT_FALSE(audio[0][4].toBool());
    // An unknown member reads as having no microphone, so callers need not look it up first.
    EXPECT_EQ(lib.getAudioStatus(42), Conference::AS_NOMIC);
}

// Member 5 is the operator. 6 and 7 are type 1 and bound, so they stay open; 8 is bound too, but
// of type 2, and is closed, as is the unbound 10. 9 was closed beforehand and must cause no
// signal.
TEST_F(MemberTable, ClosingAllAudioSparesTheOperatorAndBoundComputers)
{
    auto speaking = [](short id, short bind, Ice::Byte type) {
        Conference::Member m = member(id, "m" + std::to_string(id), 0, type);
        m.bindID = bind;
        m.audioStatus = Conference::AS_OPENED;
        return m;
    };
    Conference::Member closed = member(9, "closed");
    closed.audioStatus = Conference::AS_CLOSED;
    ASSERT_TRUE(
        lib.reInit(loginResponse(1, {member(1, "me"), speaking(5, 0, 1), speaking(6, 5, 1), speaking(7, 8, 1),
                                     speaking(8, 7, 2), speaking(10, 0, 1), closed})));
    QSignalSpy audio(&lib, &CMemberMgr::s_audioStatus);
    QSignalSpy all(&lib, &CMemberMgr::s_allAudioClose);
    lib.closeAllMemberAudio(5);
    EXPECT_EQ(lib.getAudioStatus(5), Conference::AS_OPENED);
    EXPECT_EQ(lib.getAudioStatus(6), Conference::AS_OPENED);
    EXPECT_EQ(lib.getAudioStatus(7), Conference::AS_OPENED);
    EXPECT_EQ(lib.getAudioStatus(8), Conference::AS_CLOSED);
    EXPECT_EQ(lib.getAudioStatus(10), Conference::AS_CLOSED);
    // A set makes the comparison independent of the order in which the members are closed.
    std::set<short> muted;
    for (const QList<QVariant>& args : audio) {
        muted.insert(args[1].value<short>());
        EXPECT_TRUE(args[4].toBool());
    }
    EXPECT_EQ(muted, (std::set<short>{8, 10}));
    // Besides the signals per member there is one for the whole action, carrying the operator's
    // id.
    ASSERT_EQ(all.count(), 1);
    EXPECT_EQ(all[0][0].value<short>(), 5);
}

TEST_F(MemberTable, OwnMicrophoneStartsAndStopsTheNetworkReport)
{
    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), member(2, "Bob")})));
    // The timer is a child of lib and is found by its object name, so that name is part of what
    // this test relies on. The ASSERT after it stops the test before a null pointer is used.
    auto* timer = lib.findChild<QTimer*>("netReportTimer");
    ASSERT_NE(timer, nullptr);
    // Another member's open microphone must not start the timer; only the own id 1 does.
    lib.setAudioStatus(1, 2, Conference::AS_OPENED);
    EXPECT_FALSE(timer->isActive());
    lib.setAudioStatus(1, 1, Conference::AS_OPENED);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    // The report runs only while the own microphone is open, and even the step back to AS_APPLYING
    // stops it.
    lib.setAudioStatus(1, 1, Conference::AS_APPLYING);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MemberTable, VideoStatusAndLookupsOfAbsentMembers)
{
    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), member(2, "Bob"), member(3, "Cy")})));
    QSignalSpy video(&lib, &CMemberMgr::s_videoStatus);
    lib.setVideoStatus(1, 3, Conference::VS_OPENED);
    // Of the four calls two are signalled: this repeat changes nothing, and member 44 is not in
    // the table.
    lib.setVideoStatus(1, 3, Conference::VS_OPENED);
    lib.setVideoStatus(1, 2, Conference::VS_OPENED);
    lib.setVideoStatus(1, 44, Conference::VS_OPENED);
    EXPECT_EQ(video.count(), 2);
    std::vector<short> open;
    lib.getMembersByVideoStatus(open, Conference::VS_OPENED, false);
    // Member 3 opened its video first, yet 2 comes first: the list does not follow the order of
    // opening.
    EXPECT_EQ(open, (std::vector<short>{2, 3}));
    EXPECT_EQ(lib.getVideoStatus(44), Conference::VS_NODEVICE);
    EXPECT_TRUE(lib.getEnableVideo(44));
    // Sorting drops the id that is not in the table but keeps duplicates: {3, 99, 2, 3} becomes
    // {2, 3, 3}.
    std::vector<short> ids{3, 99, 2, 3};
    lib.sortMembers(ids);
    EXPECT_EQ(ids, (std::vector<short>{2, 3, 3}));
    // Both start values differ from the expected ones, which shows that the call writes its
    // defaults, level 10 and no wifi, for an absent member too.
    int level = 0;
    bool wifi = true;
    lib.getMemberNetState(44, level, wifi);
    EXPECT_EQ(level, 10);
    EXPECT_FALSE(wifi);
    EXPECT_EQ(lib.findTermIDByActor(Conference::HOST_AT), 0);
    // setBindID returns the changed record, or null when the member is absent, so its result needs
    // a check where the id may be unknown.
    EXPECT_EQ(lib.setBindID(44, 2), nullptr);
    EXPECT_EQ(lib.setBindID(2, 3)->member.bindID, 3);
    lib.setPhoneNumberOfTerm(2, "123");
    EXPECT_EQ(lib.getPhoneNumberOfTerm(2), "123");
    EXPECT_EQ(lib.getPhoneNumberOfTerm(0), "");
}

// A drop leaves the panels asking again and again for members that have gone.
TEST_F(MemberTable, AnAbsentMemberIsLoggedOncePerLogin)
{
    LogCapture log(programDir.path());
    ASSERT_TRUE(log.isOpen());
    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), member(2, "Bob")})));
    // The two ids alternate on purpose. Remembering only the last missing id would log on every
    // one of the 100 lookups; one line per id needs a record of all ids already reported.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(lib.getMemberInfo(7), nullptr);
        EXPECT_EQ(lib.getMemberInfo(8), nullptr);
    }
    const QStringList seven = {"getMemberInfo terminalId 7 is NULL."};
    const QStringList eight = {"getMemberInfo terminalId 8 is NULL."};
    EXPECT_EQ(log.matching(seven).size(), 1);
    EXPECT_EQ(log.matching(eight).size(), 1);
    // The blank after each number keeps id 1 from matching a line about an id such as 10.
    EXPECT_TRUE(log.matching({"getMemberInfo terminalId 1 ", "getMemberInfo terminalId 2 "}).isEmpty())
        << "the login's own look-ups find nobody missing";

    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me")})));
    // Called only for its log line; the login before it has emptied the record of reported ids,
    // which gives 1 + 1 = 2 lines.
    lib.getMemberInfo(7);
    EXPECT_EQ(log.matching(seven).size(), 2) << "a new login starts afresh";
}

TEST_F(MemberTable, BindingAnnouncesOnlyForTheOwnTerminal)
{
    ASSERT_TRUE(lib.reInit(loginResponse(1, {member(1, "me"), member(2, "Tel", 0, 2)})));
    QSignalSpy binded(&lib, &CMemberMgr::s_memberBinded);
    QSignalSpy bound(&lib, &CMemberMgr::s_bindSuccess);
    QSignalSpy unbound(&lib, &CMemberMgr::s_unbindSuccess);
    // The own id is 1. Both orders of the pair are announced with s_memberBinded, but only one of
    // them gives s_bindSuccess; likewise one of the two unbind calls gives s_unbindSuccess.
    lib.bindMembers(2, 1);
    lib.bindMembers(1, 2);
    lib.unbindMember(2);
    lib.unbindMember(1);
    EXPECT_EQ(binded.count(), 2);
    EXPECT_EQ(bound.count(), 1);
    EXPECT_EQ(unbound.count(), 1);
    // Announcing changes no record.
    EXPECT_EQ(lib.getMemberInfo(2)->member.bindID, 0);
}

TEST_F(MemberTable, MeetingInformationText)
{
    // The leading word is fetched instead of written out, so the expected text follows whatever
    // UIBusinessMgr supplies.
    const QString meeting = UIBusinessMgr::instance().meetingText();
    Conference::LoginResponse rsp = loginResponse(1, {member(1, "me")});
    rsp.properties = {{"subject", "Weekly"}, {"url", "http://x/1"}};
    ASSERT_TRUE(lib.reInit(rsp));
    // Lines are parted by "\r\n" with none after the last, and there is no password line while the
    // login has no "confpwd" property.
    EXPECT_EQ(lib.getMeetInfoText(), meeting + " subject:Weekly\r\n" + meeting + " URL link:http://x/1");
    rsp.properties["confpwd"] = "42";
    ASSERT_TRUE(lib.reInit(rsp));
    EXPECT_EQ(lib.getMeetInfoText(), meeting + " subject:Weekly\r\n" + meeting + " URL link:http://x/1\r\n" +
                                         meeting + " password:42");
    EXPECT_EQ(lib.getMeetingProperty("subject"), "Weekly");
    // A property the login did not bring reads as an empty string.
    EXPECT_EQ(lib.getMeetingProperty("none"), "");
}

// A client that logs in while others join: their call-backs may come before the login's
// answer, which then lacks them.
class MemberTableDuringLogin : public ProgramDirTest {
  public:
    MemberTableDuringLogin() : lib(peers()) {}

    MemberPeers peers()
    {
        MemberPeers p = membertest::loggedInPeers();
        // Both lambdas read the fixture's fields at the time of the call, so a test moves the
        // client to another login state or session just by assigning to them. They capture this,
        // which holds because lib is a member of the same fixture.
        p.loginState = [this] { return state; };
        p.callbackCategory = [this] { return category; };
        return p;
    }
    // invokeMethod matches the slot by name and by the argument types as spelled in Q_ARG. On a
    // mismatch it returns false and nothing is delivered, so these helpers must change together
    // with the slots.
    void entered(const Conference::Member& m)
    {
        QMetaObject::invokeMethod(&lib, "enteredSyncSlot", Q_ARG(Conference::Member, m));
    }
    void left(short id, const std::string& reason = "exit")
    {
        // The leave carries the session current at the time of the call, so a test that wants
        // another session must set category first.
        QMetaObject::invokeMethod(&lib, "leftSyncSlot", Q_ARG(short, 0), Q_ARG(short, id),
                                  Q_ARG(std::string, category), Q_ARG(std::string, reason));
    }
    void renamed(short id, const std::string& nickname)
    {
        QMetaObject::invokeMethod(&lib, "nicknameChangedSyncSlot", Q_ARG(short, id), Q_ARG(short, id),
                                  Q_ARG(std::string, nickname));
    }
    // The login's answer, then the module's after-login step as the login module runs them.
    void answer(const Conference::MemberSeq& members)
    {
        // The order matters: the table is built while the state is still LoggingIn, and the kept
        // call-backs are replayed by the slot once the state is LoggedIn. A failing ASSERT leaves
        // only this helper, not the calling test.
        ASSERT_TRUE(lib.reInit(loginResponse(1, members)));
        state = CLoginMgr::LoggedIn;
        QMetaObject::invokeMethod(&lib, "slot_afterLoginSuccess");
    }
    // Sorted and joined, so a comparison does not depend on the table's order. Upper case sorts
    // before lower case, hence "Bob,me".
    QString names()
    {
        QStringList out;
        for (MemberInfo* m : lib.getMembers(false))
            out << QString::fromStdString(m->member.nickname);
        out.sort();
        return out.join(',');
    }

    // Members are initialised in the order of declaration, so state and category must stay above
    // lib, whose peers read them.
    int state = CLoginMgr::LoggingIn;
    std::string category = "session-1";
    MemberLib lib;
};

TEST_F(MemberTableDuringLogin, CallBacksBeforeTheAnswerAreReplayedOnceLoggedIn)
{
    using Step = std::function<void(MemberTableDuringLogin&)>;
    // The early steps run before the login's answer. reEntries counts the s_left signals with the
    // reason "reenter" that the answer and its replay give.
    struct Case {
        const char* what;
        std::vector<Step> early;
        Conference::MemberSeq answer;
        const char* expected;
        int reEntries;
    };
    const Conference::Member me = member(1, "me");
    const Conference::Member bob = member(2, "Bob");
    const Conference::Member cy = member(3, "Cy");
    // An entry equal to the answer's record changes nothing, as with Bob. In the last row id 3
    // comes with another record, so Cy is taken out with the reason "reenter" and Cy2 put in,
    // which gives the one re-entry expected.
    const Case cases[] = {
        {"an entry the answer lacks", {[&](auto& t) { t.entered(bob); }}, {me}, "Bob,me", 0},
        {"an entry the answer holds already", {[&](auto& t) { t.entered(bob); }}, {me, bob}, "Bob,me", 0},
        {"the own entry echoed", {[&](auto& t) { t.entered(me); }}, {me}, "me", 0},
        {"an entry and its leave",
         {[&](auto& t) { t.entered(bob); }, [](auto& t) { t.left(2); }},
         {me},
         "me",
         0},
        {"a leave after the answer was made", {[](auto& t) { t.left(3); }}, {me, cy}, "me", 0},
        {"an entry then a new name",
         {[&](auto& t) { t.entered(bob); }, [](auto& t) { t.renamed(2, "Bobby"); }},
         {me},
         "Bobby,me",
         0},
        {"a member back under its id with a new record",
         {[&](auto& t) { t.entered(member(3, "Cy2")); }},
         {me, cy},
         "Cy2,me",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before ended logged in, so the state goes back, and a table with the own member
        // alone clears out that row's members.
        state = CLoginMgr::LoggingIn;
        ASSERT_TRUE(lib.reInit(loginResponse(1, {me})));
        for (const Step& step : c.early)
            step(*this);
        // The spies start after the early steps, so they see only what the answer and the replay
        // emit.
        QSignalSpy leftSignals(&lib, &CMemberMgr::s_left);
        QSignalSpy kicked(&lib, &CMemberMgr::s_beenKickout_ForLogin);
        answer(c.answer);
        EXPECT_EQ(names(), c.expected);
        int reEntries = 0;
        for (const QList<QVariant>& args : leftSignals)
            reEntries += args.value(2).value<std::string>() == "reenter";
        EXPECT_EQ(reEntries, c.reEntries);
        // The replayed own entry carries the own id, and it must not be reported as another login
        // pushing this client out.
        EXPECT_EQ(kicked.count(), 0);
        // Replayed once only.
        QMetaObject::invokeMethod(&lib, "slot_afterLoginSuccess");
        EXPECT_EQ(names(), c.expected);
    }
}

TEST_F(MemberTableDuringLogin, CallBacksOfAFailedLoginOrOutsideALoginAreDropped)
{
    // Outside a login (a reconnection's pause) nothing is kept.
    state = CLoginMgr::LoginIdle;
    entered(member(2, "Bob"));
    // A login whose session ended: its call-backs are stale at the next one.
    state = CLoginMgr::LoggingIn;
    entered(member(3, "Cy"));
    // A new category without an answer in between means that session-1 ended unanswered. Cy was
    // kept under it and is dropped, Dee comes under session-2 and is replayed.
    category = "session-2";
    entered(member(4, "Dee"));
    answer({member(1, "me")});
    EXPECT_EQ(names(), "Dee,me");
}

// A camera or microphone opened just before this client's login answer is told before it,
// while the answer's list still has it closed: the state told holds once logged in, and
// the windows hear of it as a change of the answer's state.
TEST_F(MemberTableDuringLogin, VideoAndMicrophoneStatesToldBeforeTheAnswerHoldOnceLoggedIn)
{
    const Conference::Member me = member(1, "me");
    Conference::Member cam = member(2, "Cam");
    cam.videoStatus = Conference::VS_CLOSED;
    cam.audioStatus = Conference::AS_CLOSED;

    QSignalSpy video(&lib, &CMemberMgr::s_videoStatus);
    QSignalSpy audio(&lib, &CMemberMgr::s_audioStatus);
    lib.setVideoStatus(2, 2, Conference::VS_OPENED);
    lib.setAudioStatus(2, 2, Conference::AS_OPENED);
    // Nothing is signalled yet, as member 2 is not in the table; the states are only kept.
    EXPECT_EQ(video.count(), 0);
    EXPECT_EQ(audio.count(), 0);
    answer({me, cam});
    EXPECT_EQ(lib.getVideoStatus(2), Conference::VS_OPENED);
    EXPECT_EQ(lib.getAudioStatus(2), Conference::AS_OPENED);
    ASSERT_EQ(video.count(), 1);
    // The third and fourth arguments are the old and the new state. The old one is the answer's,
    // so the signal describes a real step from closed to open.
    EXPECT_EQ(video.at(0).value(2).value<Conference::VSTATUS>(), Conference::VS_CLOSED);
    EXPECT_EQ(video.at(0).value(3).value<Conference::VSTATUS>(), Conference::VS_OPENED);
    EXPECT_EQ(audio.count(), 1);

    // Told during a login that ended: stale at the next one, whose answer holds.
    state = CLoginMgr::LoggingIn;
    category = "session-2";
    lib.setVideoStatus(2, 2, Conference::VS_CLOSED);
    category = "session-3";
    answer({me, cam});
    EXPECT_EQ(lib.getVideoStatus(2), Conference::VS_CLOSED) << "the answer's";
    answer({me, cam});
    EXPECT_EQ(lib.getVideoStatus(2), Conference::VS_CLOSED) << "replayed once only";
}

// The server may tell of a camera change before the login's answer, whose member list can
// be older; the table held meanwhile is none at the first login and the session before's
// at a re-login. What was told is taken over once, by the table of that login's answer.
TEST_F(MemberTableDuringLogin, CameraChangesToldBeforeTheLoginsAnswerAreKept)
{
    const Conference::Member me = member(1, "me");
    Conference::Member cam = member(2, "Cam");
    cam.properties[Conference::MINFO_CAMERACOUNT] = "1";
    cam.properties[Conference::MINFO_ISMULTICAMERA] = "0";
    // Begins another login without answering it. Changes told after this call belong to the new
    // session until answer() ends it.
    auto relogin = [this](const char* session) {
        state = CLoginMgr::LoggingIn;
        category = session;
    };

    // The first login: the member is not known yet.
    lib.setCameraCount(3, 2);
    lib.setMultiCamera(true, 2);
    // Member 9 is missing from the coming answer. Its change must neither create a record nor wait
    // for a later login, which the session-3 answer with member 9 checks.
    lib.setCameraCount(2, 9);
    answer({me, cam});
    EXPECT_EQ(lib.getCameraCount(2), 3);
    EXPECT_TRUE(lib.getMultiCamera(2));
    EXPECT_EQ(lib.usableCameraCount(2), 3);
    EXPECT_EQ(lib.getCameraCount(9), 0) << "a member not in the list";

    // A re-login: the member is in the table of the session before, which already holds
    // the count told; the answer's older list does not undo it.
    relogin("session-2");
    lib.setCameraCount(3, 2);
    answer({me, cam});
    EXPECT_EQ(lib.getCameraCount(2), 3);
    EXPECT_FALSE(lib.getMultiCamera(2)) << "not told again: the answer's";

    // Taken over once: the next login's list holds.
    relogin("session-3");
    answer({me, cam, member(9, "Late")});
    // The table held 3 until now; with nothing told during session-3 the answer's "1" replaces it.
    EXPECT_EQ(lib.getCameraCount(2), 1);
    EXPECT_EQ(lib.getCameraCount(9), 0);

    // Told during a login that ended, or outside a login: not kept for the next table.
    relogin("session-4");
    lib.setCameraCount(5, 2);
    // Session-4 never got an answer, so the 5 told during it is dropped and the answer's 1 holds.
    relogin("session-5");
    answer({me, cam});
    EXPECT_EQ(lib.getCameraCount(2), 1);
    state = CLoginMgr::LoginIdle;
    lib.setCameraCount(6, 9);
    relogin("session-6");
    answer({me, cam, member(9, "Late")});
    EXPECT_EQ(lib.getCameraCount(9), 0);
}

// A member's entry and a camera change of it come on different call-backs, and the change
// may come first: during this client's login (the answer lacks the member) or later. The
// record the entry brings takes the change over.
TEST_F(MemberTableDuringLogin, CameraChangesToldBeforeAMembersEntryAreKeptForIt)
{
    const Conference::Member me = member(1, "me");
    // During the login: the change, then the entry, both before the answer.
    lib.setCameraCount(3, 2);
    lib.setMultiCamera(true, 2);
    entered(member(2, "Cam"));
    answer({me});
    // 3 needs both changes to have arrived: with the count alone the usable number would be 1.
    EXPECT_EQ(lib.usableCameraCount(2), 3);

    // Logged in: the changes of a member not in the table yet.
    lib.setCameraCount(2, 4);
    lib.setMultiCamera(true, 4);
    lib.setVideoStatus(4, 4, Conference::VS_OPENED);
    lib.setAudioStatus(4, 4, Conference::AS_OPENED);
    // A change kept for an absent member does not show in lookups; until the entry comes the count
    // reads 0.
    EXPECT_EQ(lib.getCameraCount(4), 0);
    // -1 is no possible count, so the check below also fails if the signal does not come at all.
    short countWhenEntered = -1;
    // The lambda runs inside the emission of s_entered, so it sees the table just as a window's
    // handler would. The kept changes must therefore be in the record before the signal goes out.
    QObject::connect(&lib, &CMemberMgr::s_entered, &lib, [&](short id, bool) {
        if (id == 4)
            countWhenEntered = lib.usableCameraCount(4);
    });
    entered(member(4, "Dee"));
    EXPECT_EQ(countWhenEntered, 2) << "the windows hear of the entry with the change in place";
    EXPECT_EQ(lib.getVideoStatus(4), Conference::VS_OPENED);
    EXPECT_EQ(lib.getAudioStatus(4), Conference::AS_OPENED);
    // Taken over once: the member back with a new record has that record's.
    left(4);
    entered(member(4, "Dee"));
    EXPECT_EQ(lib.getCameraCount(4), 0);
    EXPECT_EQ(lib.getVideoStatus(4), member(4, "Dee").videoStatus);
    EXPECT_EQ(lib.getAudioStatus(4), member(4, "Dee").audioStatus);

    // A member that left before its entry came: its change goes with it.
    lib.setCameraCount(3, 5);
    // The leave of a member that is not in the table still has work to do: it discards the changes
    // kept for that id.
    left(5);
    entered(member(5, "Eve"));
    EXPECT_EQ(lib.getCameraCount(5), 0);

    // A new login's table starts without them.
    lib.setCameraCount(3, 6);
    // The change for member 6 was kept while logged in to session-1. The new login discards it, so
    // the entry that follows brings a count of 0.
    state = CLoginMgr::LoggingIn;
    category = "session-2";
    answer({me});
    entered(member(6, "Fay"));
    EXPECT_EQ(lib.getCameraCount(6), 0);
}

} // namespace membertable_test
