// The console's windows over fake modules: a login module whose state the test sets, a
// member table the test fills (telephone members, the own record, options, meeting
// properties) that records the requests sent, an audio module that records the
// microphone requests, an invitation module with an invitee table, and a conference
// control whose state and host the test sets. One registry for the whole test program.
// The console's main window stands in as a frameless dialog that keeps the system
// messages shown.
#pragma once

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VPstnCtrol.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "support/FakeAudio.h"
#include "support/FakeLoginMgr.h"
#include "support/ModuleFakes.h"
#include "support/RecordingInvite.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ConsoleMembers : public FakeMemberTable {
  public:
    ConsoleMembers() : FakeMemberTable(1) {}
    static ConsoleMembers& instance()
    {
        static ConsoleMembers* m = new ConsoleMembers();
        return *m;
    }
    static CModelBase* create() { return &instance(); }

    Conference::ASTATUS getAudioStatus(short termId) override
    {
        auto it = table.find(termId);
        return it == table.end() ? Conference::ASTATUS(1) : it->second.member.audioStatus;
    }
    bool isHost() override { return myActor & 2; }
    int getOption() override { return option; }
    const Conference::StringStringMap& getMeetingProperties() override { return properties; }
    void setNickname(short termID, const std::string& name) override { renames.push_back({termID, name}); }
    void kickout(short termID) override { kickouts.push_back(termID); }
    void lockRoom(bool lock) override { lockRequests.push_back(lock); }
    bool isRoomLocked() override { return roomLocked; }
    void setOptionSync(int value) override
    {
        optionsSet.push_back(value);
        option = value;
    }

    // A telephone member (type 2) with its number, seated in the table.
    Conference::Member& seat(short termId, const std::string& nickname, int audio = 2, char termType = 2,
                             const std::string& phone = "")
    {
        MemberInfo& info = table[termId];
        info.member = Conference::Member();
        info.member.termID = termId;
        info.member.termType = termType;
        info.member.nickname = nickname;
        info.member.audioStatus = Conference::ASTATUS(audio);
        info.member.phoneNumber = phone.empty() ? "0086139" + std::to_string(10000000 + termId) : phone;
        info.member.contactId.id = termId * 10;
        info.member.contactId.type = 1;
        info.visible = true;
        return info.member;
    }

    int option = 0;
    Conference::StringStringMap properties;
    std::vector<std::pair<short, std::string>> renames;
    std::vector<short> kickouts;
    std::vector<int> optionsSet;
    bool roomLocked = false;
    std::vector<bool> lockRequests;
};

// The invitation module with its telephone table: invitations are stored in state 0 as
// the module does, removals take the number out, and every request is recorded.
class ConsoleInvite : public RecordingInvite {
  public:
    static ConsoleInvite& instance()
    {
        static ConsoleInvite* i = new ConsoleInvite();
        return *i;
    }
    static CModelBase* create() { return &instance(); }

    void addPSTNInvite(const Conference::ContactSeq& contacts, bool sms) override
    {
        added.push_back(contacts);
        smsWhenFailed.push_back(sms);
        store(contacts);
    }
    void callInvite(const Conference::ContactSeq& contacts, bool sms) override
    {
        RecordingInvite::callInvite(contacts, sms);
        store(contacts);
    }
    void removeInvitee(Conference::INVITE_TYPE type, const Conference::Contact& contact) override
    {
        RecordingInvite::removeInvitee(type, contact);
        invitees.remove(QString::fromStdString(contact.phone));
    }
    void modifyPSTNInviteeSync(Conference::INVITE_TYPE, const Conference::Contact& contact) override
    {
        renames.push_back(contact);
    }
    QString getCallStateText(int state) override { return QStringLiteral("state %1").arg(state); }
    Conference::InvitedMember* findInvitee(const QString& phone) override
    {
        auto it = invitees.find(phone);
        return it == invitees.end() ? nullptr : &it.value();
    }
    bool isInvitee(const QString& phone) override { return invitees.contains(phone); }
    void updateInvitee(Conference::INVITE_TYPE, Conference::InvitedMember member) override
    {
        const QString key = QString::fromStdString(member.contact.phone);
        if (!invitees.contains(key))
            invitees.insert(key, member);
        ++updates;
    }

    void store(const Conference::ContactSeq& contacts)
    {
        for (const Conference::Contact& c : contacts) {
            Conference::InvitedMember m{};
            m.contact = c;
            m.state = 0;
            m.flag = false;
            invitees.insert(QString::fromStdString(c.phone), m);
        }
    }
    void reset()
    {
        invitees.clear();
        calls.clear();
        added.clear();
        smsWhenFailed.clear();
        removed.clear();
        cancels.clear();
        renames.clear();
        updates = 0;
    }

    std::vector<Conference::ContactSeq> added;
    std::vector<Conference::Contact> renames;
    int updates = 0;
};

// The telephone-conference control: begun flag and host number set by the test; the
// begin and host requests are recorded.
class ConsolePstn : public VPstnCtrol {
  public:
    static ConsolePstn& instance()
    {
        static ConsolePstn* p = new ConsolePstn();
        return *p;
    }
    static CModelBase* create() { return &instance(); }

    int getModuleId() override { return 2; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool isConferenceBegan() override { return began; }
    void beginConference(const Conference::Contact& contact) override { begins.push_back(contact); }
    void setPSTNHostSync(const Conference::Contact& contact) override { hostRequests.push_back(contact); }
    QString getPSTNHostPhone() override { return host; }
    void getBalanceSync() override {}
    void cancelCountdownSync() override
    {
        ++cancels;
        // As the module does without a connection to the server.
        if (noProxy)
            emit s_cancelCountdown(false);
    }

    // The host changes as the module reports it.
    void changeHost(const QString& number)
    {
        const QString old = host;
        host = number;
        emit s_PSTNHostChanged(old, number);
    }
    void reset()
    {
        began = false;
        host.clear();
        begins.clear();
        hostRequests.clear();
        cancels = 0;
        noProxy = false;
    }

    bool began = false;
    bool noProxy = false;
    QString host;
    std::vector<Conference::Contact> begins;
    std::vector<Conference::Contact> hostRequests;
    int cancels = 0;
};

// Records the recording and background-music requests; the test answers them.
class ConsoleAudio : public FakeAudio {
  public:
    static ConsoleAudio& instance()
    {
        static ConsoleAudio* a = new ConsoleAudio();
        return *a;
    }
    static CModelBase* create() { return &instance(); }

    void closeAllMic() override { ++muteAlls; }
    bool isRecording() override { return recording; }
    void startRecord() override { ++recordStarts; }
    void stopRecord() override { ++recordStops; }
    void GetRecordState() override { ++recordStateQueries; }
    Conference::MusicList getMusicList() override { return musicList; }
    void getPlayBGMusic() override { ++playingQueries; }
    void getPlayMusicVolumn() override { ++volumeQueries; }
    void startPlayMusic(const QString& name, int volume) override { musicStarts.push_back({name, volume}); }
    void stopPlayMusic() override { ++musicStops; }
    void setPlayMusicVolumn(int volume) override { volumesSent.push_back(volume); }

    void reset()
    {
        opened.clear();
        closed.clear();
        muteAlls = recordStarts = recordStops = recordStateQueries = 0;
        recording = false;
        musicList.clear();
        playingQueries = volumeQueries = musicStops = 0;
        musicStarts.clear();
        volumesSent.clear();
    }

    int muteAlls = 0;
    bool recording = false;
    int recordStarts = 0;
    int recordStops = 0;
    int recordStateQueries = 0;
    Conference::MusicList musicList;
    int playingQueries = 0;
    int volumeQueries = 0;
    std::vector<std::pair<QString, int>> musicStarts;
    int musicStops = 0;
    std::vector<int> volumesSent;
};

class ConsoleUiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        sharedProgramDir();
        // As in the run: a hidden main window ends nothing by itself.
        QApplication::setQuitOnLastWindowClosed(false);
        // The instructions open by themselves at a login until this is 1.
        getAppDataSaveFile()->setInt(AppData::meetPstnFirst, 1);
        static bool made = [] {
            ModuleRegistry::instance().addFactory(MODULE_LOGIN, &FakeLoginMgr::create);
            ModuleRegistry::instance().addFactory(MODULE_MEMBER, &ConsoleMembers::create);
            ModuleRegistry::instance().addFactory(MODULE_AUDIO, &ConsoleAudio::create);
            ModuleRegistry::instance().addFactory(MODULE_PSTNCTL, &ConsoleInvite::create);
            ModuleRegistry::instance().addFactory(MODULE_INVITE, &ConsolePstn::create);
            return ModuleRegistry::instance().createAll();
        }();
        (void)made;
    }

    void SetUp() override
    {
        login().state = 2;
        members().table.clear();
        members().myActor = 0;
        members().option = 0;
        members().properties.clear();
        members().renames.clear();
        members().kickouts.clear();
        members().optionsSet.clear();
        invites().reset();
        pstnCtrl().reset();
        members().roomLocked = false;
        members().lockRequests.clear();
        audio().reset();
    }

    static FakeLoginMgr& login() { return FakeLoginMgr::instance(); }
    static ConsoleMembers& members() { return ConsoleMembers::instance(); }
    static ConsoleAudio& audio() { return ConsoleAudio::instance(); }
    static ConsoleInvite& invites() { return ConsoleInvite::instance(); }
    static ConsolePstn& pstnCtrl() { return ConsolePstn::instance(); }
    static ConsolePstn& pstn() { return ConsolePstn::instance(); }

    void TearDown() override
    {
        // A watcher never outlives its test: it would act on the next test's windows.
        for (QPointer<QTimer>& poll : pollers())
            delete poll.data();
        pollers().clear();
    }

    static std::vector<QPointer<QTimer>>& pollers()
    {
        static std::vector<QPointer<QTimer>> all;
        return all;
    }

    // Runs `then` once a modal window of type T is open (from the event loop that runs
    // it), or gives up after the time-out.
    template <class T> static void whenModal(std::function<void(T*)> then, int timeoutMs = 20000)
    {
        auto* poll = new QTimer();
        pollers().push_back(poll);
        poll->setInterval(20);
        auto elapsed = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, elapsed, then, timeoutMs] {
            *elapsed += poll->interval();
            T* found = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!found && *elapsed < timeoutMs)
                return;
            poll->stop();
            poll->deleteLater();
            if (found)
                then(found);
        });
        poll->start();
    }
};

// The console's main window as its widgets reach it: a frameless dialog that keeps the
// system messages it was asked to show.
class ConsoleMainUi : public telcon::pstnMeetUIInterface {
  public:
    ConsoleMainUi() : dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) { fullMeetUi::setInstance(this); }
    ~ConsoleMainUi() override { fullMeetUi::setInstance(nullptr); }
    QWidget* getMainWidget() override { return &dialog; }
    void showSysMsg(const QString& message, uint16_t) override { messages << message; }
    void stopMeeting() override {}
    void leaveMeeting() override {}
    QNoNCDialog dialog;
    QStringList messages;
};

// Widgets that pop up the console's help pop-ups: the console's table of them, as its
// main window sets it up.
class ConsolePopupTest : public ConsoleUiTest {
  protected:
    static void SetUpTestSuite()
    {
        ConsoleUiTest::SetUpTestSuite();
        telcon::useConsoleHelpItems();
        PopupInfoControl::instance()->init();
    }
};
