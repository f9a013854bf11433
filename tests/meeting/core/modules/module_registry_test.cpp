/*
 * Runs ModuleRegistry with fake modules that write each call they receive into a journal, and
 * compares that journal and the captured log with the expected order. The factories are plain
 * functions without state of their own, so they and the fakes reach the journal through a global
 * pointer, which has to be set before the first module is made. A typical test registers
 * factories, creates the modules and then walks them with one of the registry's bulk calls. Later
 * tests cover the tables of module names, the registration shared by the process and the run facts
 * that modules read through the registry.
 */
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/MeetParamList.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <ice/Control/Conference.h>

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// What the fake modules saw, in call order: (operation, module id).
struct Journal {
    std::vector<std::pair<std::string, int>> calls;
    std::set<int> failCreate; // factories that return null
    std::set<int> failReInit; // modules whose reInit returns false
    // Owns the fakes: the fixture deletes what is listed here, whatever the registry does with its
    // own entries.
    std::vector<CModelBase*> created;
    std::set<short> seenTermIds; // termID of every login reply a module was given

    // Keeps the order of the calls, so comparing the result with a vector checks the sequence as
    // well as the set of modules.
    std::vector<int> idsOf(const std::string& op) const
    {
        std::vector<int> ids;
        for (const auto& call : calls) {
            if (call.first == op)
                ids.push_back(call.second);
        }
        return ids;
    }
};
// Points to the running test's journal and is null between tests, so no fake may be made or called
// outside SetUp and TearDown.
Journal* g_journal = nullptr;

class FakeModule : public CModelBase {
  public:
    explicit FakeModule(int id) : m_id(id) {}
    int getModuleId() override { return m_id; }
    bool reInit(const Conference::LoginResponse& response) override
    {
        // Recorded before the result is decided, so a module that fails appears in the journal
        // too.
        g_journal->calls.emplace_back("reInit", m_id);
        g_journal->seenTermIds.insert(response.termID);
        return g_journal->failReInit.count(m_id) == 0;
    }
    void lineOff(int reason) override
    {
        // The reason becomes part of the operation's name: reason 2 is found as "lineOff2", and a
        // wrong reason would leave that list empty.
        g_journal->calls.emplace_back("lineOff" + std::to_string(reason), m_id);
    }
    void unInit() override { g_journal->calls.emplace_back("unInit", m_id); }

  private:
    int m_id;
};

// The id is a template argument because a factory takes no parameters; this way each id has a
// function of its own. A simulated failure returns null and leaves nothing to delete.
template <int Id> CModelBase* makeFake()
{
    if (g_journal->failCreate.count(Id))
        return nullptr;
    CModelBase* module = new FakeModule(Id);
    g_journal->created.push_back(module);
    return module;
}

template <std::size_t... Ids>
constexpr std::array<ModelFactory, sizeof...(Ids)> fakeFactories(std::index_sequence<Ids...>)
{
    // Expands to makeFake<0>, makeFake<1> and so on up to 18, so the index into the array is the
    // module id.
    return {&makeFake<Ids>...};
}
constexpr auto kFakeFactories = fakeFactories(std::make_index_sequence<MODULE_COUNT>());

// A recognisable value that lets the journal prove the modules were given the login's own reply.
constexpr short kOwnTermId = 4711;

const Conference::LoginResponse& someResponse()
{
    static const Conference::LoginResponse response = [] {
        Conference::LoginResponse r{};
        r.termID = kOwnTermId;
        return r;
    }();
    return response;
}

// All ids but 2, MODULE_INVITE, which is not registered. Also the order in which a complete reInit
// has to visit the modules.
const std::vector<int> kIdsWithoutInvite = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

class ModuleRegistryTest : public ProgramDirTest {
  protected:
    void SetUp() override { g_journal = &journal; }
    void TearDown() override
    {
        // The registry must not delete modules itself, not even in unitAll, or they would be freed
        // twice here.
        for (CModelBase* module : journal.created)
            delete module;
        g_journal = nullptr;
    }
    // The library's registration: every id but 2.
    void registerAll()
    {
        for (int id : kIdsWithoutInvite)
            registry.addFactory(id, kFakeFactories[id]);
    }
    static QString createLine(int id)
    {
        return QStringLiteral("Create module[%1:%2]...").arg(id).arg(getModuleName(id));
    }

    Journal journal;
    ModuleRegistry registry;
    LogCapture log{programDir.path()};
};

TEST_F(ModuleRegistryTest, CreationLogsEveryRegisteredIdInOrderAndSkipsInvite)
{
    ASSERT_TRUE(log.isOpen());
    registerAll();
    EXPECT_TRUE(registry.createAll());

    QStringList expected;
    QStringList all;
    for (int id = 0; id < MODULE_COUNT; ++id) {
        all << createLine(id);
        if (id != MODULE_INVITE)
            expected << createLine(id);
    }
    // Searches for the lines of all 19 ids, so an unwanted line for INVITE would show up as a
    // difference.
    EXPECT_EQ(log.matching(all), expected);
    EXPECT_EQ(log.count(QStringLiteral("failed!")), 0);
    for (int id = 0; id < MODULE_COUNT; ++id) {
        if (id == MODULE_INVITE) {
            EXPECT_EQ(registry.model(id), nullptr);
        } else {
            ASSERT_NE(registry.model(id), nullptr) << id;
            EXPECT_EQ(registry.model(id)->getModuleId(), id);
        }
    }
}

TEST_F(ModuleRegistryTest, FailedFactoryIsLoggedAndCreationGoesOn)
{
    journal.failCreate = {MODULE_FERRYLINK};
    registerAll();
    // Replaces the working factory that registerAll has just added. An empty function and a
    // function that returns null must both end in a "failed!" line, with creation going on to the
    // next id and still reporting true.
    registry.addFactory(MODULE_IM, nullptr); // registered without a function
    EXPECT_TRUE(registry.createAll());

    const QStringList order =
        log.matching({createLine(4), "Create module[4:Ferrylink] failed!", createLine(5), createLine(17),
                      "Create module[17:IM] failed!", createLine(18)});
    EXPECT_EQ(order, QStringList({createLine(4), "Create module[4:Ferrylink] failed!", createLine(5),
                                  createLine(17), "Create module[17:IM] failed!", createLine(18)}));
    EXPECT_EQ(registry.model(MODULE_FERRYLINK), nullptr);
    EXPECT_EQ(registry.model(MODULE_IM), nullptr);
    EXPECT_NE(registry.model(MODULE_SYNC), nullptr);
    EXPECT_NE(registry.model(MODULE_NRTCOMM), nullptr);
}

TEST_F(ModuleRegistryTest, ReleaseRunsFrom18DownTo0AndSkipsEmptyEntries)
{
    journal.failCreate = {MODULE_VIDEO};
    registerAll();
    registry.createAll();
    registry.unitAll();

    std::vector<int> expected;
    // Gives 18 down to 8, then 6 to 3, 1 and 0. INVITE was never registered, and VIDEO is
    // registered but has no module to release.
    for (int id = MODULE_COUNT - 1; id >= 0; --id) {
        if (id != MODULE_INVITE && id != MODULE_VIDEO)
            expected.push_back(id);
    }
    EXPECT_EQ(journal.idsOf("unInit"), expected);
    EXPECT_EQ(log.matching({"UnitAllModels...", "UnitAllModels end!"}),
              QStringList({"UnitAllModels...", "UnitAllModels end!"}));
}

TEST_F(ModuleRegistryTest, ReInitWalksRegisteredIdsAndStopsAtTheFirstFailure)
{
    registerAll();
    registry.createAll();

    // Two modules would fail, 7 and 17. The walk goes upwards and stops at 7, so IM is not reached
    // and VIDEO's id is the result.
    journal.failReInit = {MODULE_VIDEO, MODULE_IM};
    EXPECT_EQ(registry.reInitAll(someResponse(), zlog::Login), MODULE_VIDEO);
    // Seven calls, the failing one included, which matches the seven "reinit: " lines.
    EXPECT_EQ(journal.idsOf("reInit"), std::vector<int>({0, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(log.count("reinit: "), 7);
    EXPECT_EQ(log.count("Mod 'VIDEO' init failed!"), 1);

    journal.calls.clear();
    journal.failReInit.clear();
    // -1 means that every module accepted the reply; it cannot be mistaken for an id, as those
    // start at 0.
    EXPECT_EQ(registry.reInitAll(someResponse(), zlog::Login), -1);
    EXPECT_EQ(journal.idsOf("reInit"), kIdsWithoutInvite);
    // Every module reads the one reply the login received.
    EXPECT_EQ(journal.seenTermIds, std::set<short>({kOwnTermId}));
}

TEST_F(ModuleRegistryTest, ReInitFailsOnAnEmptyEntryWithoutTouchingLaterModules)
{
    journal.failCreate = {MODULE_AUDIO};
    registerAll();
    registry.createAll();
    EXPECT_EQ(registry.reInitAll(someResponse(), zlog::Login), MODULE_AUDIO);
    // AUDIO has id 8 and no module, so the journal ends at 7. The missing module still counts as
    // the failure and gives its id as the result.
    EXPECT_EQ(journal.idsOf("reInit"), std::vector<int>({0, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(log.count("Mod 'AUDIO' init failed!"), 1);
}

TEST_F(ModuleRegistryTest, LineOffNotifiesFrom18DownTo1)
{
    journal.failCreate = {MODULE_MEDIA};
    registerAll();
    registry.createAll();
    registry.lineOffAll(2, zlog::Login);

    std::vector<int> expected;
    // Ends at 1, as LOGIN, id 0, is not told about the lost line. MEDIA has no module and is
    // passed over without stopping the walk.
    for (int id = MODULE_COUNT - 1; id >= 1; --id) {
        if (id != MODULE_INVITE && id != MODULE_MEDIA)
            expected.push_back(id);
    }
    EXPECT_EQ(journal.idsOf("lineOff2"), expected);
    EXPECT_EQ(log.count("notify IM lineOff..."), 1);
    EXPECT_EQ(log.count("notify LOGIN lineOff..."), 0);
}

TEST(ModuleTable, NamesAndCallbackIdentities)
{
    struct Row {
        int id;
        const char* name;
        const char* callback;
    };
    const Row rows[] = {
        {0, "LOGIN", ""},
        {1, "MEMBER", "ConferenceCallback"},
        {2, "INVITE", ""},
        {3, "PSTNCTL", ""},
        {4, "Ferrylink", "MS.Ferrylink"},
        {5, "SYNC", "SyncCtrlCallback"},
        {6, "BRIDGE", "MeetBridgeCallback"},
        {7, "VIDEO", "VideoCallback"},
        {8, "AUDIO", "AudioCallback"},
        {9, "MEDIA", "MediaCallback"},
        {10, "FILE_TRANS_NOTIFY", "FileTransferCallback"},
        {11, "FILE_TRANSFER", ""},
        {12, "FILE_SVRCOVER", ""},
        {13, "WHITE_BOARD", "WhiteBoardCallback"},
        {14, "SCREEN_SHARE", "ScreenShareClient"},
        {15, "NOTICE", "NoticeCallback"},
        {16, "ROLLCALL", "RollCallCallback"},
        {17, "IM", "IMCallback"},
        {18, "NRTCOMM", "AnsQueCallback"},
        {-1, "", ""},
        {19, "", ""},
        {1000, "", ""},
    };
    // Ids outside 0 to 18 must give an empty string and not null, since EXPECT_STREQ tells the two
    // apart.
    for (const Row& row : rows) {
        EXPECT_STREQ(getModuleName(row.id), row.name) << row.id;
        EXPECT_STREQ(getModuleCallbackName(row.id), row.callback) << row.id;
    }
}

TEST(ModuleTable, ProcessRegistryCreatesOnlyRegisteredModules)
{
    EXPECT_TRUE(CreateAllModels());
    for (int id = 0; id < MODULE_COUNT; ++id) {
        // Asks the registry which ids have a factory instead of assuming a list, and expects null
        // for those without one.
        if (ModuleRegistry::instance().factories().count(id) == 0) {
            EXPECT_EQ(getModel(id), nullptr) << id;
        }
    }
    EXPECT_EQ(ModuleRegistry::instance().factories().count(MODULE_INVITE), 0u);
    EXPECT_EQ(getModel(-1), nullptr);
    EXPECT_EQ(getModel(MODULE_COUNT), nullptr);
    UnitAllModels();
}

TEST(ModuleTable, OnlyFactoriesAddedByTheModulesJoinTheRegistry)
{
    // The plus turns the lambda into a plain function pointer, which can be compared with the
    // registry's entry further down.
    const ModelFactory outside = +[]() -> CModelBase* { return nullptr; };
    // Ids on either side of the range and a missing function are refused. MEMBER's refusal must
    // leave no entry, which the counts at the end confirm.
    EXPECT_FALSE(addModuleFactory(-1, outside));
    EXPECT_FALSE(addModuleFactory(MODULE_COUNT, outside));
    EXPECT_FALSE(addModuleFactory(MODULE_MEMBER, nullptr));
    ASSERT_TRUE(addModuleFactory(MODULE_LOGIN, outside));

    ModuleRegistry registry;
    registerModuleFactories(registry);
    ASSERT_EQ(registry.factories().count(MODULE_LOGIN), 1u);
    EXPECT_EQ(registry.factories().at(MODULE_LOGIN), outside);
    // The registry names no module of its own: the media bridge joins only by its own call.
    EXPECT_EQ(registry.factories().count(MODULE_FERRYLINK), 0u);
    EXPECT_EQ(registry.factories().count(MODULE_MEMBER), 0u);
    EXPECT_EQ(registry.factories().size(), 1u);
}

} // namespace

// The run hands its facts in once it has read its start parameters. A module made
// before the hand-over and one made after it read the same value, a change made through
// one is seen by the other, and asking before the hand-over fixed nothing.
TEST_F(ModuleRegistryTest, ModulesMadeBeforeAndAfterTheHandOverShareTheRunFacts)
{
    registry.addFactory(MODULE_LOGIN, kFakeFactories[MODULE_LOGIN]);
    registry.createAll();
    CModelBase* early = registry.model(MODULE_LOGIN);
    ASSERT_NE(early, nullptr);
    // Before the hand-over a module reads default facts, and asking for them must not pin it to
    // these.
    EXPECT_EQ(early->runFacts(), RunFacts());

    MeetParamList params;
    ASSERT_TRUE(params.fromText("-MEET=12;k\n-DOMAIN=3\n-ACNT=5;2;alice;616c696365\n"));
    const RunFacts built = RunFacts::fromStartParameters(params, QStringLiteral("zh_CN"));
    registry.setRunFacts(std::make_shared<SharedRunFacts>(built));
    EXPECT_EQ(early->runFacts(), built);

    registry.addFactory(MODULE_MEMBER, kFakeFactories[MODULE_MEMBER]);
    // The fixture keeps every fake until TearDown, so early may still be used after this second
    // creation.
    registry.createAll();
    CModelBase* late = registry.model(MODULE_MEMBER);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->runFacts(), built);
    EXPECT_EQ(late->runFacts().getMeetID(), 12);

    // Written through one module and read through the other and through the registry, which works
    // only if all three refer to the same shared object.
    early->sharedRunFacts().setLogin(9, 1, QStringLiteral("bob"));
    EXPECT_EQ(late->runFacts().getLoginID(), 9);
    EXPECT_EQ(registry.runFacts()->get().getAccount(), "bob");
}
