// The chat page's test fixture: a member module filled from a login answer, chat,
// file-transfer and audio modules that record what they are asked, and the page made
// offscreen with them.
#pragma once

#include "meeting/chat/IMHistoryFile.h"
#include "meeting/chat/ui/IMUI.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/members/MemberLib.h"
#include "meeting/widgets/IMTexthEdit.h"

#include "meeting/members/MemberTestData.h"
#include "support/FakeAudio.h"
#include "support/FakeLoginMgr.h"
#include "support/ModuleFakes.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace chatpagetest {

namespace C = Conference;
using membertest::member;

// The chat module as the page sees it: sends are recorded, bans set by the test.
class RecordingChat : public CIMMgr {
  public:
    int getModuleId() override { return 17; }
    bool reInit(const C::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void getLastMsg(int) override {}
    // Nothing is echoed back, so whatever the page shows after a send comes from the page itself.
    void sendIMMsg(const C::InIMMsgInfo& msg) override { sent.push_back(msg); }
    QSet<short> forbidList() override { return forbidden; }
    bool isIMForbidden(short termID) override { return forbidden.contains(termID); }
    // The request is recorded but forbidden stays as it is. A test that wants a ban to take effect
    // must change the set itself.
    void setIMForbidStatus(short termID, bool bForbid) override { banRequests.push_back({termID, bForbid}); }
    // The line goes through the module's signal, so tests that use it also cover the page's
    // connection to it.
    void addSysMsg2IM(const QString& str) override { emit s_AddSysMsg2IM(str); }

    std::vector<C::InIMMsgInfo> sent;
    QSet<short> forbidden;
    std::vector<std::pair<short, bool>> banRequests;
};

constexpr short kSelf = 1;

// The member module with its nickname call-back open to the tests; option requests
// are recorded.
class ScriptedMembers : public MemberLib {
  public:
    using MemberLib::enteredSyncSlot;
    using MemberLib::leftSyncSlot;
    using MemberLib::MemberLib;
    using MemberLib::nicknameChangedSyncSlot;
    using MemberLib::rightChangedSyncSlot;
    // The base version is not called, so a request does not change the meeting's options here.
    void setOptionSync(int option) override { optionRequests.push_back(option); }
    std::vector<int> optionRequests;
};

// The file-transfer module as the page sees it: uploads and downloads are recorded.
class RecordingFiles : public CFileTransfer {
  public:
    struct Request {
        TransFileID id;
        QString path;
    };
    int getModuleId() override { return 11; }
    bool reInit(const C::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool hasTasks() override { return false; }
    void sendFile(QObject*, const TransFileID& id, const QString& src, int) override
    {
        // The receiver and the last argument are dropped and no result is reported, so a transfer
        // stays unanswered unless the test answers it.
        uploads.push_back({id, src});
    }
    void getFile(QObject*, const TransFileID& id, const QString& dst, int) override
    {
        downloads.push_back({id, dst});
    }
    void cancelFile(QObject*, const TransFileID&) override {}
    void delFile(const TransFileID&) override {}
    void setFileTranPause(const TransFileID&, bool) override {}
    void listFile() override {}
    void statFileServer() override {}
    void setFileLevel(const TransFileID&, int) override {}
    FileConnectMgr* connectMgr() override { return nullptr; }

    std::vector<Request> uploads;
    std::vector<Request> downloads;
};

// The audio module: only the applause request counts.
class ApplauseAudio : public FakeAudio {
  public:
    void playApplause() override { ++applause; }
    int applause = 0;
};

// The order of the members matters. programDir comes first because its initialiser also sets the
// current directory before the modules are built; folder precedes history, whose path lies in it;
// and page follows the modules it points to, so it is destroyed before them.
class ChatPage : public ::testing::Test {
  protected:
    // The settings store keeps the program directory it first saw: one for the program.
    ChatPage()
        : programDir((sharedProgramDir(), QDir::setCurrent(sharedProgramDir()), sharedProgramDir())),
          members(membertest::loggedInPeers()), history(folder.filePath("imTemp.txt"))
    {
        // The store is shared by all tests of the program, so a message index or send mode left by
        // an earlier test would carry over without these two lines.
        getAppDataSaveFile()->setInt(AppData::imIndex, 0);
        getAppDataSaveFile()->setInt(AppData::imSendType, 1);
    }
    // Logs in as host with these others and makes the page.
    void open(C::MemberSeq others, unsigned char myActor = C::HOST_AT, int options = 0)
    {
        // The own member is added here, so callers list only the others. The list is taken by
        // value, which leaves the caller's copy alone.
        others.push_back(member(kSelf, "Me", myActor));
        // The members are filled before the page exists, so it finds them when it is built. A
        // failure here leaves only open, with page still null.
        ASSERT_TRUE(members.reInit(membertest::loginResponse(kSelf, others, options)));
        ChatPagePeers peers;
        peers.chat = &chat;
        peers.members = &members;
        peers.login = &FakeLoginMgr::instance();
        peers.history = &history;
        peers.flashMainWindow = [this] { ++flashes; };
        peers.files = &files;
        peers.audio = audio.get();
        peers.catchScreen = [this](QWidget*, QWidget*) {
            // The state is noted during the capture because it may have changed again by the time
            // the test can look. The null check covers a call before page is assigned.
            catchingDuringCapture = page && page->isCatchingScreen();
            return screenshot;
        };
        peers.notice = [this](const QString& text, int seconds) {
            // A notice becomes one string, seconds first: 3 and "Saved" give "3 Saved". The text
            // is inserted last, so a percent sign and digit inside it are not taken for a
            // placeholder.
            notices << QStringLiteral("%1 %2").arg(seconds).arg(text);
        };
        // The page's time stands still until a test changes tick, so waiting periods can be tested
        // without waiting.
        peers.tickMs = [this] { return tick; };
        page = std::make_unique<IMUI>(nullptr, Qt::WindowFlags(), peers);
        // The page drops messages that arrive before its first login, so the fixture reports the
        // login before a test sends any.
        page->loginSuccessSlot();
    }
    // These look-ups depend on the object names given in the page and return null if one is
    // renamed.
    QComboBox* memberBox() { return page->findChild<QComboBox*>("memberComboBox"); }
    IMTexthEdit* sendBox() { return page->findChild<IMTexthEdit*>("send_edit"); }
    IMTexthEdit* record() { return page->findChild<IMTexthEdit*>("chat_record_edit"); }
    QStringList memberTexts()
    {
        QStringList out;
        for (int i = 0; i < memberBox()->count(); ++i)
            out << memberBox()->itemText(i);
        return out;
    }
    static C::OutIMMsgInfo from(short sender, int index, const std::string& content)
    {
        // A message to everybody, target 32767. The sender's name is "Guest" whatever the member
        // list says, so a test that needs another name sets it afterwards.
        return C::OutIMMsgInfo{index, sender, "Guest",
                               C::InIMMsgInfo{32767, "All", {-16777216, 9}, content, 1400000000}};
    }
    int recordBlocks()
    {
        // Adds up the text blocks that the page believes its entries occupy. The view's document
        // has one block more than this sum, which is how tests find entries and view out of step.
        int sum = 0;
        for (const IMRecordEntry& e : page->records())
            sum += e.blockCount;
        return sum;
    }

    QString programDir;
    QTemporaryDir folder;
    ScriptedMembers members;
    RecordingChat chat;
    IMHistoryFile history;
    RecordingFiles files;
    std::unique_ptr<ApplauseAudio> audio = std::make_unique<ApplauseAudio>();
    QImage screenshot;
    bool catchingDuringCapture = false;
    QStringList notices;
    uint32_t tick = 100000;
    std::unique_ptr<IMUI> page;
    int flashes = 0;
};

} // namespace chatpagetest
