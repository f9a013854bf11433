/*
 * Checks a settings store that maps numeric ids to keys in LastInfo.ini, UserCfg.ini and
 * TestCfg.ini. The fixture puts a store with a settable clock on a temporary program directory,
 * and the tests write through that store and read the ini files back through separate IniFile
 * objects, so a fault in the store's own reading cannot hide a fault in its writing. Meeting tests
 * prepare state either by setCurrentMeeting or by writing stamps and the meeting list straight
 * into LastInfo.ini. Most of the state is per test, but the write failure handler and the shared
 * store belong to the whole process and need care with order.
 */
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/RunFacts.h"
#include "platform/IniFile.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <sys/stat.h>

namespace {

// A store whose clock the test sets.
class ClockedStore : public CAppDataSaveFileI {
  public:
    using CAppDataSaveFileI::CAppDataSaveFileI;
    // Stands still unless a test moves it, so stamps can be compared for equality and ages are
    // exact to the second.
    int64_t now = 1700000000;

  protected:
    int64_t nowSeconds() const override { return now; }
};

class AppDataSaveFileTest : public ProgramDirTest {
  protected:
    // The base class is constructed first, so programDir already exists when the store takes its
    // path.
    ClockedStore store{programDir.path()};

    platform::IniFile ini(const char* name) const
    {
        return platform::IniFile(programDir.file(name).toStdString());
    }
    // The section is "CFG" or a meeting id in decimal. An absent key comes back as nullopt, which
    // tests use to tell removal from an empty text.
    std::optional<std::string> lastInfo(const std::string& section, const char* key) const
    {
        return ini("LastInfo.ini").value(section, key);
    }
    // Writes around the store, so a meeting can get any age. The stamp alone does not put the
    // meeting in the list; setList has to do that.
    void stampMeeting(int meetId, int64_t time) const
    {
        ini("LastInfo.ini").writeString(std::to_string(meetId), "meetTime", std::to_string(time).c_str());
    }
    // Takes the raw text as it is, which lets a test store lists with empty entries or no closing
    // semicolon.
    void setList(const std::string& list) const
    {
        ini("LastInfo.ini").writeString("CFG", "meetList", list.c_str());
    }
    std::string list() const { return lastInfo("CFG", "meetList").value_or("<none>"); }
};

TEST(AppDataIds, TableHoldsEveryId)
{
    // Adding or removing an id changes this count, so the number has to follow the table.
    EXPECT_EQ(AppData::settingCount(), 111);
    struct Case {
        int id;
        const char* key;
        AppData::Type type;
    };
    const Case cases[] = {
        {0, "meetList", AppData::Type::Text},
        {16, "meetTime", AppData::Type::Int},
        {25, "pstnCLOSEPROMPTTONE", AppData::Type::Int},
        {29, "quesRemindIndex", AppData::Type::Int},
        {1014, "UsrID", AppData::Type::Text},
        {1035, "LOCKVIDEOCAPSIZE", AppData::Type::Text},
        {1048, "VNoDenoise", AppData::Type::Int},
        {2027, "foceTCP", AppData::Type::Int},
        {2038, "HQDN3D", AppData::Type::Text},
        {2039, "syntheticCamera", AppData::Type::Int},
        {2040, "serviceAccessCode", AppData::Type::Text},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(AppData::keyOf(c.id), c.key) << c.id;
        EXPECT_EQ(AppData::typeOf(c.id), c.type) << c.id;
    }
    // Probes both sides of the id ranges and the holes in them: 29, 1048 and 2040 have keys above,
    // while 30, 1049 and 2041 must have none.
    for (int id : {-1, 1, 9, 30, 999, 1049, 1999, 2041})
        EXPECT_EQ(AppData::keyOf(id), nullptr) << id;
    EXPECT_EQ(AppData::cfgProxy, 1028);
}

TEST_F(AppDataSaveFileTest, IdsLandInTheirFileAndSection)
{
    struct Case {
        int id;
        const char* file;
        const char* section;
        const char* key;
    };
    // Ids 10 and 17 land in section "0" because no meeting has been made current yet; id 0 sits in
    // the same file but under "CFG".
    const Case cases[] = {
        {0, "LastInfo.ini", "CFG", "meetList"},   {10, "LastInfo.ini", "0", "meetTag"},
        {17, "LastInfo.ini", "0", "meetKey"},     {1000, "UserCfg.ini", "CFG", "LastMeetID"},
        {1028, "UserCfg.ini", "CFG", "cfgProxy"}, {2000, "TestCfg.ini", "CFG", "MutiMeet"},
        {2038, "TestCfg.ini", "CFG", "HQDN3D"},   {2039, "TestCfg.ini", "CFG", "syntheticCamera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The id in the value exposes a mix-up between keys, and the semicolon shows that text
        // after it is not cut off: id 1028 stores "v1028;x".
        const QString value = QString("v%1;x").arg(c.id);
        store.setString(c.id, value);
        EXPECT_EQ(ini(c.file).value(c.section, c.key), value.toStdString());
        EXPECT_EQ(store.getString(c.id), value);
    }
    for (const char* name : {"LastInfo.ini", "UserCfg.ini", "TestCfg.ini"}) {
        struct stat st {};
        ASSERT_EQ(stat(programDir.file(name).toUtf8().constData(), &st), 0) << name;
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }

    // Ids without a key are neither written nor read.
    for (int id : {5, 30, 1049, 2041}) {
        store.setInt(id, 9);
        EXPECT_EQ(store.getInt(id, 4), 4) << id;
    }
    // The one line is meetList from id 0. A write for id 5 or 30 that slipped through to this
    // section would raise the count.
    EXPECT_EQ(ini("LastInfo.ini").sectionLines("CFG").size(), 1u);
}

// The demo and the test scripts write "UserCfg.ini" with the usual 0644; the proxy
// password the settings keep there must not stay readable by others.
TEST_F(AppDataSaveFileTest, UserSettingsBecomeTheUsersAloneWhenWritten)
{
    // UserCfg.ini is narrowed whichever of its keys is written, not just for the proxy, while an
    // existing TestCfg.ini keeps the mode it had.
    struct Case {
        const char* file;
        int id;
        mode_t after;
    } cases[] = {
        {"UserCfg.ini", AppData::cfgProxy, 0600},
        {"UserCfg.ini", AppData::LastMeetID, 0600},
        {"TestCfg.ini", 2037, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray path = programDir.file(c.file).toUtf8();
        QFile existing(programDir.file(c.file));
        // WriteOnly truncates, so the second UserCfg.ini row starts without the value the first
        // one wrote.
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("[CFG]\nLanguage=en_US\n");
        existing.close();
        // Set explicitly because the mode at creation depends on the umask, and because the first
        // row has already left UserCfg.ini at 0600.
        ASSERT_EQ(chmod(path.constData(), 0644), 0);
        store.setString(c.id, "1;proxy.example;8080;user;cGFzcw==;");
        struct stat st {};
        ASSERT_EQ(stat(path.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.after);
        EXPECT_EQ(ini(c.file).value("CFG", "Language").value_or(""), "en_US") << "the other keys stay";
    }
}

TEST_F(AppDataSaveFileTest, NumbersAndTexts)
{
    struct Case {
        const char* stored; // nullptr: absent
        int def;
        int expected;
    };
    // The default covers an absent or empty value. Text that is not wholly a number gives 0
    // instead, so "12abc" is neither 12 nor the default 5, while surrounding spaces are ignored.
    const Case cases[] = {
        {nullptr, 5, 5}, {"", 5, 5},        {"abc", 5, 0},   {"42", 5, 42},
        {"-7", 5, -7},   {"  12  ", 5, 12}, {"12abc", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "<absent>");
        // A null pointer removes the key, which is how the absent row is made.
        store.setCString(AppData::imSize, c.stored);
        EXPECT_EQ(store.getInt(AppData::imSize, c.def), c.expected);
        // Nothing was stored for meeting 77, yet the result is the same, since this id is not kept
        // per meeting.
        EXPECT_EQ(store.getMeetInt(77, AppData::imSize, c.def), c.expected);
    }

    store.setInt(AppData::CmdTimeOut, -15000);
    EXPECT_EQ(ini("TestCfg.ini").value("CFG", "CmdTimeOut"), "-15000");

    store.setString(AppData::nickName, QString::fromUtf8("Zoë;李"));
    EXPECT_EQ(store.getString(AppData::nickName), QString::fromUtf8("Zoë;李"));

    // Texts read back are limited to 2047 characters: of the 3000 stored, the first 2047 return.
    store.setString(AppData::otherPhoneNumber, QString(3000, '7'));
    EXPECT_EQ(store.getString(AppData::otherPhoneNumber), QString(2047, '7'));

    store.setCString(AppData::meetKey, "k");
    store.setCString(AppData::meetKey, nullptr);
    EXPECT_FALSE(lastInfo("0", "meetKey").has_value());
}

TEST_F(AppDataSaveFileTest, PerMeetingSections)
{
    EXPECT_EQ(store.currentMeeting(), 0);
    store.setString(AppData::meetKey, "before");
    EXPECT_EQ(lastInfo("0", "meetKey"), "before");

    store.setCurrentMeeting(15);
    // The new meeting does not inherit the key of section "0"; a missing text reads as empty.
    EXPECT_EQ(store.getString(AppData::meetKey), "");
    store.setString(AppData::meetKey, "fifteen");
    store.setInt(AppData::LastMeetID, 15);
    EXPECT_EQ(lastInfo("15", "meetKey"), "fifteen");
    // No test line wrote this stamp; setCurrentMeeting did.
    EXPECT_EQ(lastInfo("15", "meetTime"), std::to_string(store.now));
    // Reads another meeting's section while 15 stays current.
    EXPECT_EQ(store.getMeetString(0, AppData::meetKey), "before");
    EXPECT_EQ(store.getMeetInt(15, AppData::meetTime, -1), store.now);
    // Ids outside the meeting range ignore the meeting passed.
    EXPECT_EQ(store.getMeetInt(3, AppData::LastMeetID, -1), 15);
}

TEST_F(AppDataSaveFileTest, CurrentMeetingMovesToTheFront)
{
    store.setCurrentMeeting(15);
    EXPECT_EQ(list(), "15;");
    store.setCurrentMeeting(5);
    EXPECT_EQ(list(), "5;15;");
    EXPECT_EQ(lastInfo("15", "meetTime"), std::to_string(store.now));

    // A stale meeting survives a move to the front (no pruning then) ...
    stampMeeting(99, store.now - 40 * 86400);
    // Lists 99 by hand, since its stamp of 40 days ago does not make it part of the list.
    setList("5;15;99;");
    // Without this step the old and new stamps of 15 would be equal, and the check below could not
    // show that it was stamped again.
    store.now += 10;
    store.setCurrentMeeting(15);
    EXPECT_EQ(list(), "15;5;99;");
    EXPECT_EQ(lastInfo("15", "meetTime"), std::to_string(store.now));
    EXPECT_TRUE(lastInfo("99", "meetTime").has_value());

    // ... and goes with its section when a new meeting is added.
    store.setCurrentMeeting(7);
    // The new meeting goes in front and the survivors keep their order; 5 is just 10 seconds old.
    EXPECT_EQ(list(), "7;15;5;");
    EXPECT_FALSE(lastInfo("99", "meetTime").has_value());
}

TEST_F(AppDataSaveFileTest, PruningDropsMeetingsOlderThanThirtyDays)
{
    const int64_t keep = CAppDataSaveFileI::kMeetingKeepSeconds;
    stampMeeting(1, store.now - keep);     // exactly 30 days: kept
    stampMeeting(2, store.now - keep - 1); // one second more: removed
    stampMeeting(3, store.now + 100);      // stamped ahead of the clock: kept
    // A second key in the section shows that removal takes the whole section and not just its
    // stamp.
    ini("LastInfo.ini").writeString("2", "meetKey", "secret");
    // 4 has no section at all (time 0): removed.
    setList("1;;2;3;4");
    // The empty entry and the missing last semicolon are tolerated, and the list is written back
    // in the regular form.
    store.clearOldMeetings();
    EXPECT_EQ(list(), "1;3;");
    auto sections = ini("LastInfo.ini").sectionNames();
    // The order of sections in the file is not part of what is checked.
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (std::vector<std::string>{"1", "3", "CFG"}));
}

// All ages stay far below thirty days, the largest being 20 * 3600 + 60 = 72060 seconds, so what
// is removed here goes because of the count alone.
TEST_F(AppDataSaveFileTest, PruningKeepsTwentyMeetings)
{
    struct Case {
        const char* name;
        std::vector<int64_t> ages; // per meeting 1..21, in list order
        int removed;               // 0: none
    };
    std::vector<int64_t> distinct;
    for (int i = 0; i < 21; ++i)
        distinct.push_back((i * 7919) % 21 * 3600 + 60); // a shuffled order of ages
    std::vector<int64_t> ties(21, 3600);
    // Indexes 4 and 9 are meetings 5 and 10, both two hours old; 5 comes first in the list and is
    // the one to go.
    ties[4] = ties[9] = 7200;
    // With no meeting older than the present second nothing is removed, so all 21 stay and the
    // limit of twenty is exceeded.
    const std::vector<int64_t> allNow(21, 0);
    // The factor leaves remainder 2 modulo 21, so the ages are all different and the largest is at
    // index 10 (79190 % 21 = 20). Adding 1 gives meeting 11, in the middle of the list, so
    // dropping simply the first or last entry would fail.
    const int oldestDistinct =
        static_cast<int>(std::max_element(distinct.begin(), distinct.end()) - distinct.begin()) + 1;
    const Case cases[] = {
        {"distinct", distinct, oldestDistinct},
        {"ties: the first in list order", ties, 5},
        {"all stamped this second: none is the oldest", allNow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sections left by the previous case would otherwise spoil the checks for removed stamps.
        QFile::remove(programDir.file("LastInfo.ini"));
        std::string stored;
        for (int m = 1; m <= 21; ++m) {
            stampMeeting(m, store.now - c.ages[m - 1]);
            stored += std::to_string(m) + ";";
        }
        setList(stored);
        store.clearOldMeetings();
        std::string expected;
        for (int m = 1; m <= 21; ++m) {
            if (m != c.removed)
                expected += std::to_string(m) + ";";
            EXPECT_EQ(lastInfo(std::to_string(m), "meetTime").has_value(), m != c.removed) << m;
        }
        EXPECT_EQ(list(), expected);
    }
}

TEST_F(AppDataSaveFileTest, TwentyFirstMeetingPushesOutTheOldest)
{
    for (int m = 1; m <= 20; ++m) {
        // A separate minute for each meeting makes meeting 1 clearly the oldest.
        store.now += 60;
        store.setCurrentMeeting(m);
    }
    // Twenty meetings plus "CFG", which holds the list.
    EXPECT_EQ(ini("LastInfo.ini").sectionNames().size(), 21u);
    store.now += 60;
    store.setCurrentMeeting(21);
    std::string expected;
    for (int m = 21; m >= 2; --m)
        expected += std::to_string(m) + ";";
    EXPECT_EQ(list(), expected);
    EXPECT_FALSE(lastInfo("1", "meetTime").has_value());
}

TEST_F(AppDataSaveFileTest, ClientIdIsMadeOnce)
{
    const QString id = getUsrID(store);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_EQ(ini("UserCfg.ini").value("CFG", "UsrID"), id.toStdString());
    EXPECT_EQ(getUsrID(store), id);
    // A second store object on the same directory has to find the id in the file, so the id does
    // not depend on one object's memory.
    CAppDataSaveFileI again(programDir.path());
    EXPECT_EQ(getUsrID(again), id);

    CAppDataSaveFileI elsewhere(programDir.path() + "sub");
    QDir(programDir.path()).mkdir("sub");
    EXPECT_NE(getUsrID(elsewhere), id);
}

// Start parameters as the test sets them: a meeting and login 31 of type 2.
RunFacts factsOf(int meetId)
{
    MeetParamList params;
    // A meetId of 0 still passes a value, "0;key", and serves as the case without a meeting.
    params.setValue("-MEET", QByteArray::number(meetId) + ";key");
    params.setValue("-ACNT", "31;2;account");
    return RunFacts::fromStartParameters(params, QString());
}

TEST_F(AppDataSaveFileTest, UnwritableFolderIsReportedOnce)
{
    LogCapture log(programDir.path());
    ASSERT_TRUE(log.isOpen());
    int told = 0;
    // The handler is not tied to a store object and holds a reference to told, so it must be
    // cleared before this test returns.
    setSettingsWriteFailureHandler([&] { ++told; });
    // Hides the fixture's store. Folders cannot be created under /proc, so writing fails even for
    // a privileged user.
    CAppDataSaveFileI store("/proc/no-such-folder/");
    store.setInt(AppData::memberID, 77);
    store.setString(AppData::Language, "en_US");
    setSettingsWriteFailureHandler(nullptr);
    // Two writes failed, but the handler and the log each get a single report.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.lines().filter("settings cannot be saved!").size(), 1)
        << log.lines().join('\n').toStdString();

    // A folder that can be written tells nobody.
    CAppDataSaveFileI fine(programDir.path());
    fine.setInt(AppData::memberID, 77);
    EXPECT_EQ(fine.getInt(AppData::memberID, 0), 77);
}

// The stored member, member type and terminal are used when the start parameters name a meeting
// and both the stored login id and type match. Otherwise the login's own id 31 and type 2 take
// their place and the terminal becomes 0.
TEST_F(AppDataSaveFileTest, LastLoginInfo)
{
    struct Case {
        const char* name;
        int paramsMeet;
        const char* storedLoginId; // nullptr: absent
        const char* storedLoginType;
        bool fromStore;
    };
    const Case cases[] = {
        {"same login", 800, "31", "2", true},
        {"no meeting in the start parameters", 0, "31", "2", false},
        {"another login id", 800, "32", "2", false},
        {"another login type", 800, "31", "3", false},
        {"login type not stored", 800, "31", nullptr, false},
        {"login id not stored", 800, nullptr, "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(programDir.file("LastInfo.ini"));
        const RunFacts params = factsOf(c.paramsMeet);
        // The store has meeting 800 current in each row, even where the start parameters give 0,
        // so that row depends on the parameters alone.
        store.setCurrentMeeting(800);
        store.setCString(AppData::loginID, c.storedLoginId);
        store.setCString(AppData::loginType, c.storedLoginType);
        store.setInt(AppData::memberID, 4711);
        store.setInt(AppData::memberType, 6);
        // Comes to 4464 + 3 = 4467.
        store.setInt(AppData::termID, 70000 % 65536 + 3);

        LastLoginInfo info;
        // A value that neither outcome produces, so the expected 0 proves that the field is
        // written and not left as it was.
        info.termId = 99;
        getLastLoginInfo(params, store, info);
        EXPECT_EQ(info.meetId, c.paramsMeet);
        EXPECT_EQ(info.memberId, c.fromStore ? 4711 : 31);
        EXPECT_EQ(info.memberType, c.fromStore ? 6 : 2);
        EXPECT_EQ(info.termId, c.fromStore ? 70000 % 65536 + 3 : 0);
    }
}

// The only test that touches the process-wide store: it is made once, in this test's
// program directory.
TEST_F(AppDataSaveFileTest, ProcessWideStoreLivesInTheProgramDirectory)
{
    CAppDataSaveFile* shared = getAppDataSaveFile();
    EXPECT_EQ(getAppDataSaveFile(), shared);
    shared->setInt(AppData::MaxLogSize, 1024);
    EXPECT_EQ(ini("TestCfg.ini").value("CFG", "MaxLogSize"), "1024");
    // Both stores use the same UserCfg.ini, so whichever call runs first makes the id and the
    // other reads it.
    EXPECT_EQ(getUsrID(), getUsrID(store));

    shared->setCurrentMeeting(800);
    shared->setInt(AppData::loginID, 31);
    shared->setInt(AppData::loginType, 2);
    shared->setInt(AppData::memberID, 4711);
    shared->setInt(AppData::memberType, 6);
    shared->setInt(AppData::termID, 9);
    LastLoginInfo info;
    // The overload without a store argument reads the shared store, which the lines above filled
    // with a login matching factsOf.
    getLastLoginInfo(factsOf(800), info);
    EXPECT_EQ(info.meetId, 800);
    EXPECT_EQ(info.memberId, 4711);
    EXPECT_EQ(info.memberType, 6);
    EXPECT_EQ(info.termId, 9);
}

} // namespace

// Unlike getInt, which gives its default for an empty value too, getStringOr falls back just when
// the key is absent. A text can therefore be deliberately set to empty.
TEST_F(AppDataSaveFileTest, AnAbsentTextTakesTheDefaultAnEmptyOneStaysEmpty)
{
    EXPECT_EQ(store.getStringOr(AppData::serviceAccessCode, "CODE"), "CODE");
    store.setString(AppData::serviceAccessCode, "");
    EXPECT_EQ(store.getStringOr(AppData::serviceAccessCode, "CODE"), "");
    store.setString(AppData::serviceAccessCode, "other");
    EXPECT_EQ(store.getStringOr(AppData::serviceAccessCode, "CODE"), "other");
    // Removes the key, which brings the default back; storing "" would not.
    store.setCString(AppData::serviceAccessCode, nullptr);
    EXPECT_EQ(store.getStringOr(AppData::serviceAccessCode, "CODE"), "CODE");
}
