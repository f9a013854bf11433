// The net-disk page against a transfer engine that records what it is asked, file
// notices the test emits, a member table of the test's own and message boxes that answer
// from a queue and record what they said.
#pragma once

#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/files/ui/FileShareViewLib.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class RecordingTransfer : public CFileTransfer {
  public:
    // A request without a path or receiver leaves that field empty or null: a cancel has a
    // receiver but no path, and del, pause and resume have neither.
    struct Call {
        QString what;
        TransFileID id;
        QString path;
        QObject* receiver = nullptr;
    };

    int getModuleId() override { return 11; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool hasTasks() override { return false; }
    void sendFile(QObject* receiver, const TransFileID& id, const QString& src, int) override
    {
        calls.push_back({"send", id, src, receiver});
    }
    void getFile(QObject* receiver, const TransFileID& id, const QString& dst, int) override
    {
        calls.push_back({"get", id, dst, receiver});
    }
    void cancelFile(QObject* receiver, const TransFileID& id) override
    {
        calls.push_back({"cancel", id, {}, receiver});
    }
    void delFile(const TransFileID& id) override { calls.push_back({"del", id, {}, nullptr}); }
    void setFileTranPause(const TransFileID& id, bool pause) override
    {
        // The flag is turned into two names, so a test can count pauses and resumes apart.
        calls.push_back({pause ? "pause" : "resume", id, {}, nullptr});
    }
    void listFile() override { ++lists; }
    void statFileServer() override { ++stats; }
    void setFileLevel(const TransFileID&, int) override {}
    FileConnectMgr* connectMgr() override { return nullptr; }

    int count(const QString& what) const
    {
        int n = 0;
        // The comparison adds 1 or 0, so two sends and one cancel give 2 for "send".
        for (const Call& c : calls)
            n += c.what == what;
        return n;
    }

    std::vector<Call> calls;
    // Listing and space requests are only counted here; they do not appear among the calls.
    int lists = 0;
    int stats = 0;
};

// The overrides are empty, so nothing happens until the test raises a notice on this object
// itself.
class TestNotices : public FileTransNotify {
  public:
    int getModuleId() override { return 10; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void fileTransferFinishedCast(short, const QString&, FileServer::FileType) override {}
    void delFileNotify(short, const QString&, FileServer::FileType) override {}
};

struct Box {
    int icon;
    QString title;
    QString text;
};

class FileSharePageTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp before the page exists; GoogleTest then skips the test
        // body, which would otherwise use a null page.
        ASSERT_TRUE(dir.isValid());
        FileShareServices s;
        s.transfer = [this] { return &transfer; };
        s.notices = [this] { return &notices; };
        s.myTermId = [this] { return myTermId; };
        s.myActor = [this] { return myActor; };
        // The role is a set of bits: 2 makes a host and 1 a presenter, so 3 is both and 0 is
        // neither. The value is read at each call, so a test may change it after the page is
        // built.
        s.isHost = [this] { return (myActor & 2) != 0; };
        s.isPresenter = [this] { return (myActor & 1) != 0; };
        s.hasRight = [this](int) { return mayUpload; };
        // The count check comes first because operator[] on a map would add an empty entry for an
        // unknown id.
        s.nicknameWithHistory = [this](short id) { return names.count(id) ? names[id] : QString(); };
        s.memberNickname = [this](short id) { return names.count(id) ? names[id] : QString(); };
        s.isMemberVisible = [](short) { return true; };
        s.systemMessage = [this](const QString& text, short) { systemLines << text; };
        s.chatLine = [this](const QString& text) { chatLines << text; };
        s.mainWidget = [] { return nullptr; };
        s.meetingWord = [] { return QStringLiteral("Meeting"); };
        s.downloadFolder = [this] { return dir.path() + "/Downloads/"; };
        s.chooseOpenFiles = [this](QWidget*, const QString&, const QString&) { return openAnswer; };
        s.chooseSaveFile = [this](QWidget*, const QString&, const QString& proposed) {
            proposals << proposed;
            if (whileAsked)
                std::exchange(whileAsked, nullptr)();
            return saveAnswer(proposed);
        };
        s.messageBox = [this](QWidget* parent, int icon, const QString& title, const QString& text,
                              int buttons, int def) {
            // Real boxes are neither recorded nor answered from the queue, and they leave
            // whileAsked untouched.
            if (realBoxes)
                return FileShareServices::program().messageBox(parent, icon, title, text, buttons, def);
            // Recorded before the callback runs, so the callback already finds this box as the
            // last one.
            boxes.push_back({icon, title, text});
            if (whileAsked)
                std::exchange(whileAsked, nullptr)();
            // With no answer queued the box returns its default button, so a test queues answers
            // only where the choice matters. The queue is looked at after the callback, which may
            // still add one.
            if (answers.empty())
                return def;
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
        s.openFile = [this](const QString& path) {
            opened << path;
            return intptr_t(openResult);
        };
        s.showInFolder = [this](const QString& path) {
            shownFolders << path;
            return intptr_t(33);
        };
        // Comes last, since the page is given the services as they stand at this point.
        page = std::make_unique<FileShareViewLib>(nullptr, nullptr, s);
    }

    // A file of `size` bytes in the test folder.
    QString makeFile(const QString& name, qint64 size)
    {
        // The content is built in memory and its size is cast to int, so this suits small files
        // only. The file is closed on return, so its full size is on disk by the time the page
        // looks at it.
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(static_cast<int>(size), 'x'));
        return path;
    }

    // An unfinished record differs only in its status: both sizes are still the full one.
    static FileServer::FileInfo record(const std::string& name, long long size, bool complete = true)
    {
        FileServer::FileInfo f{};
        f.fileName = name;
        f.modifyTime = "2026-12-15 10:00:00";
        f.size = size;
        f.srcSize = size;
        f.fstatus = complete ? FileServer::FILE_FINISHED : FileServer::FILE_UNFINISHED;
        return f;
    }
    static FileServer::UserFiles owner(short id, FileServer::FileInfoSeq files)
    {
        FileServer::UserFiles u{};
        u.ownerId = id;
        u.files = std::move(files);
        return u;
    }
    void setFree(long long bytes)
    {
        FileServer::StatResponse st{};
        // The answer counts in KiB, so a remainder is dropped: 1500 bytes become 1. With no space
        // used, the total is all free.
        st.totalSpace = bytes / 1024;
        st.usedSpace = 0;
        page->res_statFileServer(st);
    }
    QStringList serverNames() const
    {
        QStringList names;
        for (int r = 0; r < page->serverTable()->rowCount(); ++r)
            names << page->serverTable()->item(r, 0)->text();
        return names;
    }
    bool waitUntilStats(int n)
    {
        // Asks for at least n, counted from the start of the test, because the page may have sent
        // more requests by the time this looks.
        return waitUntil([&] { return transfer.stats >= n; });
    }
    QString clientText(int row) const { return page->clientTable()->item(row, 0)->text(); }
    QString statusText(int row) const
    {
        // A row without this widget gives an empty text instead of a crash; the row itself may
        // still exist.
        auto* status = qobject_cast<QTextColorWidget*>(page->clientTable()->cellWidget(row, 2));
        return status ? status->label()->text() : QString();
    }
    clientOperCell* cellOf(int row) const
    {
        return qobject_cast<clientOperCell*>(page->clientTable()->cellWidget(row, 3));
    }

    QTemporaryDir dir;
    RecordingTransfer transfer;
    TestNotices notices;
    // Matches the entry "Me" in the name table below, so changing it alone leaves this member
    // without a name.
    short myTermId = 5;
    unsigned char myActor = 0;
    bool mayUpload = true;
    std::map<short, QString> names{{5, "Me"}, {7, "Bob"}};
    QStringList systemLines, chatLines, proposals, opened, shownFolders;
    // Left empty, it stands for a file dialog closed without a choice.
    QStringList openAnswer;
    // Runs once while the next save dialog or recorded box waits for the user.
    std::function<void()> whileAsked;
    // Accepts the proposed path unless a test puts another answer here.
    std::function<QString(const QString&)> saveAnswer = [](const QString& proposed) { return proposed; };
    std::vector<Box> boxes;
    std::deque<int> answers;
    // The program's own boxes in place of the recorded ones (answered by the test).
    bool realBoxes = false;
    int openResult = 33;
    // Declared last and so destroyed first, while the transfer engine, the notices and the other
    // members its services refer to still exist.
    std::unique_ptr<FileShareViewLib> page;
};
