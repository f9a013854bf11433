// The media widgets with what they reach outside replaced: a media module that records the
// calls and keeps the state it is told, the member facts, the dialogs' answers and the
// system messages. The play list file lies in a fresh program folder.
#pragma once

#include "meeting/core/modules/MediaMgr.h"
#include "meeting/media/ui/MediaUiServices.h"
#include "support/TempProgramDir.h"

#include <QAction>
#include <QStringList>

#include <map>
#include <memory>

#include <ostream>

// Lets the media widgets run without a meeting. MediaUiWorld hands them a MediaUiServices whose
// closures read and write its own fields, and the FakeMedia it holds stands as the module and logs
// playback commands as text. A test drives a widget, compares the recorded lists, and changes
// fields such as info, frames or presenter to steer what the widget reads next. The closures
// capture the world by pointer, so it must outlive each widget built from services() and stay
// where it is. PrintTo makes gtest show a QString as quoted text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Commands change info at once but emit no signal, so a test that wants a widget to notice a
// change emits the signal or calls the widget's slot itself.
class FakeMedia : public MediaMgr {
  public:
    // Entries stand in call order, with a bool written as 1 or 0: pausePlayMedia(true) adds "pause
    // 1".
    QStringList calls;
    Conference::MediaInfo info{0, Conference::MEDIA_IDLE, ""};
    std::map<short, MediaFrame> frames;
    // closeMedia leaves another member's playback running, as the module does.
    bool closeRefused = false;
    int level = 1;

    int getModuleId() override { return 9; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void startPlayMedia(const QString& file) override
    {
        calls << "start " + file;
        // The call is logged before this check, so a start that comes too early still shows in
        // calls although info keeps the running playback.
        if (info.state != Conference::MEDIA_IDLE)
            return;
        // 101 matches the default myId of MediaUiWorld, which makes this the member's own
        // playback; a test that changes myId has to keep the two in step.
        info = Conference::MediaInfo{101, Conference::MEDIA_PLAYING, file.toStdString()};
    }
    void closeMedia() override
    {
        calls << "close";
        if (!closeRefused)
            info = Conference::MediaInfo{0, Conference::MEDIA_IDLE, ""};
    }
    void pausePlayMedia(bool bPause) override
    {
        calls << QString("pause %1").arg(bPause);
        info.state = bPause ? Conference::MEDIA_PAUSED : Conference::MEDIA_PLAYING;
    }
    void setPlayPos(int seconds) override { calls << QString("seek %1").arg(seconds); }
    Conference::MediaInfo* getMediaState() override { return &info; }
    void setVDefinition(int l) override
    {
        calls << QString("level %1").arg(l);
        level = l;
    }
    int getVDefinition() override { return level; }
    QString getDefinitionName(int l) override
    {
        static const char* const names[] = {"LD", "SD", "HD", "UD"};
        return l >= 0 && l <= 3 ? names[l] : "";
    }
    bool getMediaFrame(short termID, MediaFrame& out) override
    {
        const auto it = frames.find(termID);
        if (it == frames.end())
            return false;
        // The entry stays in the map, so the same picture can be fetched again until the test
        // replaces it.
        out = it->second;
        return true;
    }
};

struct MediaUiWorld {
    TempProgramDir dir;
    FakeMedia media;
    short myId = 101;
    bool presenter = true;
    std::map<short, QString> nicknames{{101, "Ann"}, {102, "Bob <b>"}};
    QStringList systemMessages;
    QStringList chosenFiles;
    QStringList dialogCaptions;
    QStringList boxes;
    int boxAnswer = 1;
    QList<int> volumes;
    QList<int> triggered;
    QList<bool> floatItem;
    int floatItemsAdded = 0;
    QString lastDir = "/start";
    std::function<void(short)> roleChanged;

    // The fields are read when a closure runs, not here, so changing presenter or lastDir after a
    // widget was built counts from its next query.
    MediaUiServices services()
    {
        MediaUiServices s;
        s.media = [this] { return &media; };
        s.myTermId = [this] { return myId; };
        s.isPresenter = [this] { return presenter; };
        s.nickname = [this](short id) {
            const auto it = nicknames.find(id);
            return it == nicknames.end() ? QString() : it->second;
        };
        s.presenterWord = [] { return QString("Presenter"); };
        s.systemMessage = [this](const QString& text) { systemMessages << text; };
        s.chooseFile = [this](const QString& caption, const QString&, const QString&) {
            dialogCaptions << caption;
            // With no files chosen, value(0) gives an empty string, the same answer a cancelled
            // file dialog gives.
            return chosenFiles.value(0);
        };
        s.chooseFiles = [this](const QString& caption, const QString&, const QString&) {
            dialogCaptions << caption;
            return chosenFiles;
        };
        s.lastDir = [this] { return lastDir; };
        s.setLastDir = [this](const QString& d) { lastDir = d; };
        s.failureBox = [this](const QString& title, const QString& text, bool offerStop, int seconds) {
            boxes << QString("%1|%2|%3|%4").arg(title, text).arg(offerStop).arg(seconds);
            return boxAnswer;
        };
        s.setMediaVolume = [this](int v) { volumes << v; };
        s.triggerAction = [this](int id) { triggered << id; };
        s.showInFileManager = [](const QString&) {};
        s.listFile = [this] { return dir.file("MediaList.ini"); };
        s.doubleClickMs = [] { return 200; };
        s.action = [](int) -> QAction* { return nullptr; };
        // Just the latest registration is kept, and roleChanged is empty until a widget has
        // registered.
        s.watchRoles = [this](QObject*, std::function<void(short)> changed) { roleChanged = changed; };
        s.addFloatItem = [this] { ++floatItemsAdded; };
        s.setFloatItemVisible = [this](bool v) { floatItem << v; };
        return s;
    }
};
