// The meeting around the board controller in tests, registered once for the program: a
// whiteboard module that records every request and through which the test announces the
// server's notifications, the member module (this member terminal 1 "Ann" beside 2
// "Bob", roles and rights set by the test), a view synchronisation that numbers new
// boards, an extension module manager whose virtual printer the test makes usable or
// not, and a main window that keeps its system messages.
#pragma once

#include "meeting/core/modules/ExtenModuleMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/WhiteBoardMgr.h"
#include "support/FakeMeetUi.h"
#include "support/FakeSync.h"
#include "support/ModuleFakes.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <string>

class RecordingWhiteBoard : public WhiteBoardMgr {
  public:
    RecordingWhiteBoard() { clock.start(); }

    QStringList requests;
    // The element data of every modifyElement, in order.
    QList<Conference::ElementData> modified;
    // When each hotspot went out, on the clock started with the module.
    QList<qint64> hotspotSentMs;
    QElapsedTimer clock;

    static QString id(const Conference::TabID& tid)
    {
        return QString("%1-%2").arg(tid.ownerID).arg(tid.index);
    }
    // The requests whose text starts with prefix.
    QStringList sent(const QString& prefix) const
    {
        return requests.filter(QRegularExpression("^" + prefix));
    }

    int getModuleId() override { return MODULE_WHITE_BOARD; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void create(const Conference::WhiteBoardDescribe& d) override { requests << "create " + id(d.tid); }
    void setMarkTerms(const Conference::TabID& t, bool, const Ice::ShortSeq&) override
    {
        requests << "setMarkTerms " + id(t);
    }
    void importPage(const Conference::TabID& t, const Conference::PageDataSeq& pages) override
    {
        requests << QString("importPage %1 %2").arg(id(t)).arg(pages.size());
    }
    void close(const Conference::TabID& t) override { requests << "close " + id(t); }
    void changeName(const Conference::TabID& t, const QString& name) override
    {
        requests << "changeName " + id(t) + " " + name;
    }
    void changeScale(const Conference::TabID& t, Conference::WB_SCALE_TYPE s) override
    {
        requests << QString("changeScale %1 %2").arg(id(t)).arg(int(s));
    }
    void changeRatote(const Conference::TabID& t, Conference::WB_ROTATE_TYPE) override
    {
        requests << "changeRatote " + id(t);
    }
    void setCurrentPage(const Conference::TabID& t, int page, int step, int frames) override
    {
        requests << QString("setCurrentPage %1 %2 %3 %4").arg(id(t)).arg(page).arg(step).arg(frames);
    }
    void showThumPage(const Conference::TabID& t, bool) override { requests << "showThumPage " + id(t); }
    void addElement(const Conference::TabID& t, int page, const Conference::ElementData&) override
    {
        requests << QString("addElement %1 %2").arg(id(t)).arg(page);
    }
    void delElement(const Conference::TabID& t, int page, const Conference::ElementIDSeq&) override
    {
        requests << QString("delElement %1 %2").arg(id(t)).arg(page);
    }
    void moveElement(const Conference::TabID& t, int page, const Conference::ElementPosSeq&) override
    {
        requests << QString("moveElement %1 %2").arg(id(t)).arg(page);
    }
    void modifyElement(const Conference::TabID& t, int page, const Conference::ElementData& e) override
    {
        requests << QString("modifyElement %1 %2").arg(id(t)).arg(page);
        modified << e;
    }
    void setIndicator(const Conference::TabID& t, const Conference::IndicatorData&) override
    {
        requests << "setIndicator " + id(t);
    }
    void setHotspot(const Conference::TabID& t, int page, int x, int y) override
    {
        requests << QString("setHotspot %1 %2 %3 %4").arg(id(t)).arg(page).arg(x).arg(y);
        hotspotSentMs << clock.elapsed();
    }
    void queryIndicator(const Conference::TabID& t) override { requests << "queryIndicator " + id(t); }
    void queryAllBoardList() override { requests << "queryAllBoardList"; }
    void queryElementByIDs(const Conference::TabID& t, const Ice::IntSeq& pages) override
    {
        requests << QString("queryElementByIDs %1 %2").arg(id(t)).arg(pages.size());
    }
    // With the ids asked for: "queryPageElementByIDs 2-1 0 2-12 1-3".
    void queryPageElementByIDs(const Conference::TabID& t, int page,
                               const Conference::ElementIDSeq& ids) override
    {
        QString text = QString("queryPageElementByIDs %1 %2").arg(id(t)).arg(page);
        for (const Conference::ElementID& e : ids)
            text += QString(" %1-%2").arg(e.termId).arg(e.serial);
        requests << text;
    }
    short newElementId() override { return ++serial; }
    Conference::WhiteBoardDescribeSeq lastBoardList() const override { return {}; }

    short serial = 0;
};

class BoardMembers : public FakeMemberTable {
  public:
    BoardMembers()
    {
        table[1].member.nickname = "Ann";
        table[2].member.nickname = "Bob";
    }
    QSet<int> rights;
    bool hasRight(int right) override { return rights.contains(right); }
};

// New boards of this member take ids 1-1, 1-2, ...
class BoardSync : public FakeSync {
  public:
    short next = 1;
    Conference::TabID saveLastTabValue() override { return {1, next++}; }
};

class FakeExtensions : public ExtenModuleMgr {
  public:
    bool printerUsable = true;
    int checks = 0;
    QStringList installs;
    bool CheckModuleUsable(int) override
    {
        ++checks;
        return printerUsable;
    }
    void InstallModule(int type, const QString& jobDesc) override
    {
        installs << QString("%1 %2").arg(type).arg(jobDesc);
    }
};

struct BoardMeeting {
    RecordingWhiteBoard board;
    BoardMembers members;
    BoardSync sync;
    FakeExtensions extensions;
    FakeUi ui;

    // Ann with the given roles and rights, free or synchronised mode, no request yet.
    void reset(unsigned char actor, QSet<int> rights, Conference::SYNCMODE mode)
    {
        members.myActor = actor;
        members.rights = std::move(rights);
        sync.mode = mode;
        sync.subTab = {};
        sync.next = 1;
        board.requests.clear();
        board.modified.clear();
        board.hotspotSentMs.clear();
        extensions.printerUsable = true;
        extensions.checks = 0;
        extensions.installs.clear();
        ui.messages.clear();
        ui.syncWithDemo.clear();
    }
};

inline BoardMeeting& boardMeeting()
{
    static BoardMeeting* meeting = nullptr;
    if (!meeting) {
        meeting = new BoardMeeting;
        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.addFactory(MODULE_WHITE_BOARD, [] { return static_cast<CModelBase*>(&meeting->board); });
        registry.addFactory(MODULE_MEMBER, [] { return static_cast<CModelBase*>(&meeting->members); });
        registry.addFactory(MODULE_SYNC, [] { return static_cast<CModelBase*>(&meeting->sync); });
        registry.createAll();
        ExtenModuleMgr::setInstance(&meeting->extensions);
        fullMeetUi::setInstance(&meeting->ui);
    }
    return *meeting;
}

// The description of a board of owner's number index as the server announces it: 1280x720 at
// the first scale, open to everyone's marks.
inline Conference::WhiteBoardDescribe boardDescribe(short owner, short index, const std::string& name,
                                                    int type = 0, int pages = 1)
{
    Conference::WhiteBoardDescribe d{};
    d.tid = {owner, index};
    d.type = Conference::WBBOARD_TYPE(type);
    d.name = name;
    d.width = 1280;
    d.height = 720;
    d.pageCount = pages;
    d.scale = Conference::WBS_STEP1;
    d.allAllow = true;
    return d;
}
