// The notice and roll-call windows with the modules they reach through the registry
// replaced by recording fakes: the notice and roll-call modules, the member table, the
// login, the main window and the meeting's commands.
#pragma once

#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/CNoticeMgr.h"
#include "meeting/core/modules/CRollCallMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "support/FakeLoginMgr.h"
#include "support/ModuleFakes.h"
#include "support/TempProgramDir.h"

#include <ice/Control/Notice.h>

#include <QAction>
#include <QWidget>

#include <memory>
#include <vector>

// The fakes record what the windows ask of them, and NoticeModules holds one set of them as plain
// members. Its constructor registers factories that return the addresses of those members, which
// they find through the static pointer current(), so that pointer has to be set before the
// registry creates its modules. A test then works both ends: it changes fields or emits signals on
// a fake, and reads back the counters that the window under test has moved. The destructor takes
// everything out of the registry again before the members die.
class FakeNotices : public CNoticeMgr {
  public:
    int getModuleId() override { return 15; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void getNoticeMsg() override {}
    void startNoticeMsg(const Conference::NoticeInfo& notice) override { started.push_back(notice); }
    void stopNoticeMsg() override { ++stops; }
    const Conference::NoticeInfo& getNoticeInfo() override { return current; }

    Conference::NoticeInfo current{0, Conference::FONT_NORMAL, true, 1, 0, ""};
    std::vector<Conference::NoticeInfo> started;
    int stops = 0;
};

// Requests only count. The leader stays what the test sets, so a start does not make
// getRollCallState report a roll call.
class FakeRollCalls : public CRollCallMgr {
  public:
    int getModuleId() override { return 16; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    short getRollCallState() override { return leader; }
    void startRollCall() override { ++starts; }
    void stopRollCall() override { ++stops; }
    void confirmRollCall() override { ++confirms; }

    short leader = 0;
    int starts = 0;
    int stops = 0;
    int confirms = 0;
};

class FakeMeetingUi : public fullMeetUi {
  public:
    QWidget* getMainWidget() override { return &window; }
    void showSysMsg(const QString&, uint16_t) override {}
    void stopMeeting() override {}
    void leaveMeeting() override {}
    // Only kind 3 gets the folder set by the test; other kinds get an empty string.
    QString getSavePath(int kind) override { return kind == 3 ? saveFolder : QString(); }

    QWidget window;
    QString saveFolder;
};

class CountingActions : public ActionSource {
  public:
    CountingActions()
    {
        // The lambda holds this without a context object, which works because the action is a
        // member and its connection ends with it.
        QObject::connect(&announcements, &QAction::triggered, [this] { ++triggered; });
    }
    QAction* getAction(int id) override { return id == 35 ? &announcements : nullptr; }
    QAction* getMemberAction(int, uint16_t) override { return nullptr; }
    void updateAllActions() override {}

    QAction announcements;
    int triggered = 0;
};

// The fakes of one test, reached through the registry as the windows reach the modules.
struct NoticeModules {
    // The factories capture nothing and reach the fakes through this pointer, so only one
    // NoticeModules may exist at a time.
    static NoticeModules*& current()
    {
        static NoticeModules* modules = nullptr;
        return modules;
    }

    NoticeModules()
    {
        current() = this;
        members.table[1] = member(1, "Me");
        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.addFactory(MODULE_LOGIN, &FakeLoginMgr::create);
        registry.addFactory(MODULE_MEMBER, [] { return static_cast<CModelBase*>(&current()->members); });
        registry.addFactory(MODULE_NOTICE, [] { return static_cast<CModelBase*>(&current()->notices); });
        registry.addFactory(MODULE_ROLLCALL, [] { return static_cast<CModelBase*>(&current()->rollCalls); });
        registry.createAll();
        // The login fake is one shared instance and not a member here, so its state is set anew
        // for each test.
        FakeLoginMgr::instance().state = 2;
        fullMeetUi::setInstance(&mainUi);
        ActionSource::setCurrent(&actions);
    }
    ~NoticeModules()
    {
        ActionSource::setCurrent(nullptr);
        fullMeetUi::setInstance(nullptr);
        ModuleRegistry& registry = ModuleRegistry::instance();
        // With the factories gone, createAll has none left that could follow current(), which is
        // therefore cleared last.
        registry.factories().clear();
        registry.createAll();
        current() = nullptr;
    }

    static MemberInfo member(short termId, const std::string& nick, char termType = 1)
    {
        MemberInfo info;
        info.member.termID = termId;
        info.member.termType = termType;
        info.member.nickname = nick;
        info.visible = true;
        return info;
    }

    FakeMemberTable members{1};
    FakeNotices notices;
    FakeRollCalls rollCalls;
    FakeMeetingUi mainUi;
    CountingActions actions;
};

// As a member of the base fixture, modules outlives the destructor bodies of the derived fixtures,
// so these can still close windows that use the fakes.
class NoticeUiTest : public ProgramDirTest {
  protected:
    NoticeModules modules;
};
