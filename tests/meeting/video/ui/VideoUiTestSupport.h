// The video windows' surroundings for their tests: a member table with the video fields,
// a video module that hands out the pictures the test gives it and records requests, a
// login module that can be a bridge terminal, a bridge module with the bridges' output
// types, a main window that keeps its system messages, and helpers that answer the next
// message box and make pictures.
#pragma once

#include "support/AnswerNextBox.h"

#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/members/MemberLib.h"
#include "meeting/video/ui/KVideoUiController.h"
#include "meeting/video/ui/kvideoui.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "support/FakeLoginMgr.h"
#include "support/FakeMeetingBridge.h"
#include "support/ModuleFakes.h"
#include "support/WaitUntil.h"
#include "tests/meeting/mainwindow/ui/settings/SettingsFakes.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

// Readable failures for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads stay in the global
// namespace with Qt's types; moved into videouitest they would no longer be found. A list of Me
// and Dee prints as [Me, Dee].
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(", ").toStdString() << ']';
}

namespace videouitest {

// Camera facts live in maps keyed by terminal id, beside the inherited table of members. Tests may
// write to the maps directly, which changes the answers without any signal.
class Members : public FakeMemberTable {
  public:
    std::map<short, int> status;
    std::map<short, bool> enabled;
    std::map<short, short> cameras;
    std::map<short, bool> multi;
    std::map<std::string, QString> properties;

    // The registry keeps one Members object for the whole program, so whatever a test leaves
    // behind would reach the next one. Terminal 1 becomes this client again, without a role.
    void reset()
    {
        table.clear();
        status.clear();
        enabled.clear();
        cameras.clear();
        multi.clear();
        properties.clear();
        myTermId = 1;
        myActor = 0;
    }
    // Fills the table and the camera maps but not multi, which a test sets itself for a member
    // with several cameras. Adding an id again replaces its entry, and no signal is sent.
    void add(short termId, const std::string& nickname, int videoStatus = Conference::VS_OPENED,
             short cams = 1, char actor = 0)
    {
        MemberInfo m;
        m.member.termID = termId;
        m.member.nickname = nickname;
        m.member.actor = actor;
        m.member.termType = Conference::TERM_PC;
        m.visible = true;
        table[termId] = m;
        status[termId] = videoStatus;
        enabled[termId] = true;
        cameras[termId] = cams;
    }
    // Changes a member's camera state as the member module does, with its signal.
    void changeStatus(short termId, int videoStatus)
    {
        // The old state is read before the map is overwritten, because the signal carries both the
        // old and the new one.
        const auto old = getVideoStatus(termId);
        status[termId] = videoStatus;
        emit s_videoStatus(0, termId, old, static_cast<Conference::VSTATUS>(videoStatus));
    }

    // The own role comes from myActor, not from the actor stored in the table, so a test makes
    // this client host by setting myActor.
    bool isHost() override { return myActor & Conference::HOST_AT; }
    bool isPresenter() override { return myActor & Conference::DEMO_AT; }
    MembersMap getMembersByTermType(char type, bool) override
    {
        // The result holds pointers into the table. Nodes of a std::map do not move when others
        // are added, so the pointers hold until their entry is erased, at the latest by reset().
        MembersMap all;
        for (auto& [id, info] : table)
            if (info.member.termType == type)
                all.insert(id, &info);
        return all;
    }
    QString getMeetingProperty(const std::string& key) override
    {
        auto it = properties.find(key);
        return it == properties.end() ? QString() : it->second;
    }
    char getActorOfTerm(short termId) override
    {
        auto it = table.find(termId);
        return it == table.end() ? 0 : char(it->second.member.actor);
    }
    short findTermIDByActor(char actor) override
    {
        // This client is asked first, through myActor, and the loop below skips its table entry,
        // whose actor may differ. Other members follow in ascending id order, and 0 means that
        // nobody has the role.
        if (myActor & actor)
            return myTermId;
        for (auto& [id, info] : table)
            if (id != myTermId && (info.member.actor & actor))
                return id;
        return 0;
    }
    // Being in the table is enough here; the visible flag of the entry is not looked at.
    bool isMemberVisible(short termId, bool) override { return table.count(termId) > 0; }
    Conference::VSTATUS getVideoStatus(short termId) override
    {
        // A terminal without an entry reports the state with value 1 instead of failing.
        auto it = status.find(termId);
        return static_cast<Conference::VSTATUS>(it == status.end() ? 1 : it->second);
    }
    void getMembersByVideoStatus(std::vector<short>& out, Conference::VSTATUS s, bool) override
    {
        // Matches are appended in ascending id order and out is not cleared first. The table check
        // leaves out ids that have a status but are no members.
        for (auto& [id, st] : status)
            if (st == s && table.count(id))
                out.push_back(id);
    }
    void setEnableVideo(short termId, bool on) override { enabled[termId] = on; }
    // The count comes first because operator[] would insert an entry for an unknown id. The two
    // methods below look before they read in the same way.
    bool getEnableVideo(short termId) override { return enabled.count(termId) && enabled[termId]; }
    short getCameraCount(short termId) override { return cameras.count(termId) ? cameras[termId] : 0; }
    bool getMultiCamera(short termId) override { return multi.count(termId) && multi[termId]; }
};

// Requests are kept as text in the order they arrive, so a test compares one list to check the
// calls, their arguments and their order. What the module answers is set through the plain fields.
class Video : public FakeVideo {
  public:
    // The key is terminal id and camera number, and there is one picture per camera, so a newer
    // picture replaces one that was not fetched.
    std::map<std::pair<short, int>, VideoFrameData> frames;
    std::vector<std::set<short>> subscriptions;
    bool wallAllowed = false;
    int layout = 0;
    bool layoutChosen = true;
    WINDOW_MODE focusMode = Conference::WM_SPEC;
    short focusTerm = 0;
    int opens = 0;
    bool openRefused = false;
    QStringList requests;

    // Like Members, this object outlives the single test. The devices list and the multi flag
    // cleared at the end are inherited from the base fake.
    void reset()
    {
        frames.clear();
        subscriptions.clear();
        wallAllowed = false;
        layout = 0;
        layoutChosen = true;
        focusMode = Conference::WM_SPEC;
        focusTerm = 0;
        opens = 0;
        openRefused = false;
        requests.clear();
        devices.clear();
        multi = false;
    }
    // Stores a picture of one camera and tells the windows, as the engine does.
    void deliver(short termId, int camId, int width, int height, quint8 fill, int definition = 0)
    {
        // The buffer has four bytes per pixel, all set to fill: a 2 by 2 picture takes 16 bytes.
        // The frame is stored before the signal goes out, so that a window which fetches it inside
        // its slot already finds it.
        VideoFrameData f;
        f.width = width;
        f.height = height;
        f.definition = definition;
        f.data = QByteArray(width * height * 4, char(fill));
        frames[{termId, camId}] = f;
        emit s_memberVideoData(termId, static_cast<qint8>(camId));
    }
    bool getMemberFrame(short termId, qint8 camId, VideoFrameData& frame) override
    {
        // Fetching takes the picture away, so a second call returns false until the next
        // deliver(). When there is none, frame is left as it was.
        auto it = frames.find({termId, int(camId)});
        if (it == frames.end())
            return false;
        frame = it->second;
        frames.erase(it);
        return true;
    }
    void subscribeVideos(const std::set<short>& ids) override { subscriptions.push_back(ids); }
    bool openLocalVideo() override
    {
        // The request is recorded even when it is refused, while opens counts the successful calls
        // alone.
        requests << "openLocalVideo";
        if (openRefused)
            return false;
        ++opens;
        return true;
    }
    void closeLocalVideo() override { requests << "closeLocalVideo"; }
    void refuseOpenVideo(short id) override { requests << QStringLiteral("refuseOpenVideo %1").arg(id); }
    void reqOpenVideo(short id) override { requests << QStringLiteral("reqOpenVideo %1").arg(id); }
    void enableLocalVideoFeature(bool on) override
    {
        // A bool turns into 1 or 0 in the text, so switching on reads "enableLocalVideoFeature 1".
        requests << QStringLiteral("enableLocalVideoFeature %1").arg(on);
    }
    void allowVideoWall(bool on) override { requests << QStringLiteral("allowVideoWall %1").arg(on); }
    bool isVideoWallAllowed() override { return wallAllowed; }
    void setVideoLayout(VIDEOLAYOUTMODE lo) override
    {
        // The layout is remembered, so getVideoLayout() returns it afterwards, but no signal is
        // sent and layoutChosen keeps its value.
        layout = int(lo);
        requests << QStringLiteral("setVideoLayout %1").arg(int(lo));
    }
    VIDEOLAYOUTMODE getVideoLayout() override { return static_cast<VIDEOLAYOUTMODE>(layout); }
    bool isVideoLayoutChosen() override { return layoutChosen; }
    int layoutVideoCount(VIDEOLAYOUTMODE lo) override
    {
        // The layout's number is the index into the tile counts: 4 gives 5 tiles and 9 gives 25.
        // Numbers outside 0 to 9 give 0 instead of reading past the array.
        static const int counts[] = {0, 1, 2, 4, 5, 6, 9, 13, 16, 25};
        return int(lo) >= 0 && int(lo) < 10 ? counts[int(lo)] : 0;
    }
    void getFocusWindow(WINDOW_MODE& wm, short& t) override
    {
        wm = focusMode;
        t = focusTerm;
    }
    void setFocusWindow(WINDOW_MODE wm, short t) override
    {
        // The request is recorded but focusMode and focusTerm stay as they are. A test that wants
        // the focus to move sets those fields and emits the signal itself.
        requests << QStringLiteral("setFocusWindow %1 %2").arg(int(wm)).arg(t);
    }
    void setCameraByID(short t, short c) override
    {
        requests << QStringLiteral("setCameraByID %1 %2").arg(t).arg(c);
    }
    QString getDevName(const QString& id) override { return "Camera " + id; }
    void setVideoPolling(bool start, int interval) override
    {
        requests << QStringLiteral("setVideoPolling %1 %2").arg(start).arg(interval);
    }
    void updatePollingVideo(const QStringList& ids) override
    {
        requests << QStringLiteral("updatePollingVideo %1").arg(ids.join(' '));
    }
};

// The media transport's kept ping results, oldest first.
class Flk : public FlkInc {
  public:
    QList<DelayInfo> delays;
    // Replaces the kept results; the list has to be given oldest first. Each value is narrowed to
    // 16 bits, so it should not exceed 32767.
    void setDelays(const QList<int>& ms)
    {
        delays.clear();
        for (int d : ms) {
            DelayInfo info;
            info.delay = static_cast<int16_t>(d);
            delays << info;
        }
    }
    int getModuleId() override { return MODULE_FERRYLINK; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool pathDetect(std::vector<MediaAccessAddress>&, bool) override { return false; }
    void updateTermNum(int) override {}
    int getNetState() override { return -1; }
    bool getLastDelay(DelayInfo&) override { return false; }
    int netStateToLevel(int) override { return 0; }
    // The start time is ignored and the whole list is handed over, so both getters show the same
    // results.
    void getDelayInfosSince(uint, QList<DelayInfo>& out) override { out = delays; }
    const QList<DelayInfo>& getDelayInfos() override { return delays; }
};

class Login : public FakeLoginMgr {
  public:
    bool bridge = false;
    bool wifi = false;
    bool isPdType2() override { return bridge; }
    bool isWifi() override { return wifi; }
};

class MainUi : public fullMeetUi {
  public:
    // A widget needs a running QApplication, so one must exist before the first Rig::get(), which
    // builds this object. The window has no parent and is not deleted here; it lives as long as
    // the rig.
    QWidget* window = new QWidget;
    QStringList messages;
    QWidget* getMainWidget() override { return window; }
    void showSysMsg(const QString& message, uint16_t) override { messages << message; }
    void stopMeeting() override {}
    void leaveMeeting() override {}
};

// The fakes of the whole test program: the registry keeps the modules it made first.
struct Rig {
    // The module pointers stay null until the factories in get() run and fill them in.
    Members* members = nullptr;
    Video* video = nullptr;
    Login* login = nullptr;
    Flk* flk = nullptr;
    FakeMeetingBridge* bridge = nullptr;
    MainUi ui;

    // The rig is built on the first call and kept for the rest of the process, since the factories
    // and the main window instance go on pointing into it.
    static Rig& get()
    {
        static Rig* rig = [] {
            sharedProgramDir();
            auto* r = new Rig;
            // A static local can be used in a lambda without being captured, so the factories
            // below reach the rig with empty capture lists.
            static Rig* self = r;
            ModuleRegistry::instance().addFactory(
                MODULE_MEMBER, []() -> CModelBase* { return self->members = new Members; });
            ModuleRegistry::instance().addFactory(MODULE_VIDEO,
                                                  []() -> CModelBase* { return self->video = new Video; });
            ModuleRegistry::instance().addFactory(MODULE_LOGIN,
                                                  []() -> CModelBase* { return self->login = new Login; });
            ModuleRegistry::instance().addFactory(MODULE_FERRYLINK,
                                                  []() -> CModelBase* { return self->flk = new Flk; });
            ModuleRegistry::instance().addFactory(
                MODULE_BRIDGE, []() -> CModelBase* { return self->bridge = new FakeMeetingBridge; });
            // This has to follow the registrations, because it runs the factories that set the
            // module pointers, which reset() then uses without a check.
            ModuleRegistry::instance().createAll();
            fullMeetUi::setInstance(&r->ui);
            return r;
        }();
        return *rig;
    }
    // Puts the shared fakes back to their starting state, while the objects themselves stay the
    // same and signal connections to them are not touched.
    void reset()
    {
        members->reset();
        video->reset();
        login->bridge = false;
        login->wifi = false;
        flk->delays.clear();
        bridge->table.clear();
        bridge->calls.clear();
        ui.messages.clear();
    }
};

// A controller made the process's video windows for one test.
struct ControllerScope {
    KVideoUiController controller;
    ControllerScope() { KVideoUiControl::setInstance(&controller); }
    // The destructor body runs before the controller member is destroyed, so nobody can reach a
    // half-destroyed controller through the instance.
    ~ControllerScope() { KVideoUiControl::setInstance(nullptr); }
};

// The texts of menu entries, in order.
inline QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << a->text();
    return out;
}

// The video ids of a wall's tiles, in tile order.
template <typename Wall> QStringList tileIds(const Wall* wall)
{
    // A template, so it serves any wall class whose tiles() yields KVideoUI pointers.
    QStringList ids;
    for (KVideoUI* t : wall->tiles())
        ids << t->videoId();
    return ids;
}

// A meeting of this client ("Me", terminal 1) and "Bob" (terminal 5), cameras open, with a
// controller of its own.
class MeAndBob : public ::testing::Test {
  protected:
    // The fixture's members are constructed before SetUp runs, so the controller already exists
    // when the fakes are reset and the two members added. Tests therefore emit a login signal when
    // the windows have to take up the member list.
    void SetUp() override
    {
        rig.reset();
        rig.members->add(1, "Me");
        rig.members->add(5, "Bob");
    }
    // Declared before scope so that the modules exist when the controller is constructed.
    Rig& rig = Rig::get();
    ControllerScope scope;
};

} // namespace videouitest
