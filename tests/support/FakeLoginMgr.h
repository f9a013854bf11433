// A login module (module 0) for tests: one process-wide object that a test registers
// with the module registry; its state, proxies and counters are the test's to set and read.
#pragma once

#include "meeting/core/modules/CLoginMgr.h"

#include <map>
#include <string>

// Answers login queries from public fields and turns requests such as startLogin() and logout()
// into counters without changing state, so a test moves the login state itself. As one object
// serves the whole process, values and counts left by one test are still there for the next unless
// it resets them.
class FakeLoginMgr : public CLoginMgr {
  public:
    static FakeLoginMgr& instance()
    {
        // Created at the first call and never deleted, so pointers handed out by create() stay
        // valid until the process ends.
        static FakeLoginMgr* m = new FakeLoginMgr();
        return *m;
    }
    // For ModuleRegistry::addFactory.
    static CModelBase* create() { return &instance(); }

    int getModuleId() override { return 0; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void startLogin() override { ++starts; }
    void logout() override { ++logouts; }
    void endMeet() override { ++endMeets; }
    void cancelAutoEnd() override { ++autoEndCancels; }
    int getLoginState() override { return state; }
    // The count() check comes first because operator[] on a missing type would add an entry to
    // proxies; an unknown type gives a null proxy instead.
    Ice::ObjectPrx getModuleProxy(int type) override { return proxies.count(type) ? proxies[type] : nullptr; }
    int getMeetID() override { return 4321; }
    int getMemberID() override { return 0; }
    int getSvrTime() override { return svrTime; }
    QString getMeetStopedOperName() override { return stopOperName; }
    const std::string& getMeetStopedReason() override { return stopReason; }
    const std::string& getAccessInfo() override { return empty; }
    bool isWifi() override { return false; }
    bool isMemberTypeChanged() override { return false; }
    int getAccessId() override { return -1; }
    std::string getPdType() override { return "1"; }
    bool isPdType2() override { return false; }
    bool isPdType3() override { return false; }
    int getAccessExtraValue() override { return 0; }
    int getAccessDelayMs() override { return -1; }

    int state = 2;
    int svrTime = 0;
    int starts = 0;
    int logouts = 0;
    int endMeets = 0;
    int autoEndCancels = 0;
    std::string stopReason;
    QString stopOperName;
    std::map<int, Ice::ObjectPrx> proxies;
    // A member because getAccessInfo() returns a reference, which must outlive the call.
    std::string empty;
};
