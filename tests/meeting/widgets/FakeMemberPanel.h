// The member list's pieces as the shared widgets reach them, as plain widgets: microphone
// and camera buttons follow job tables, presses are recorded.
#pragma once

#include "meeting/core/modules/MemberPanelSource.h"

#include <QWidget>

#include <functional>
#include <map>
#include <vector>

// Keep one alive at a time: construction installs the object as the source's instance, and
// destruction sets null without restoring an earlier one. It must also outlive the widgets that
// still ask the source for it.
class FakeMemberPanel : public MemberPanelSource {
  public:
    FakeMemberPanel() { MemberPanelSource::setInstance(this); }
    ~FakeMemberPanel() override { MemberPanelSource::setInstance(nullptr); }
    QWidget* createMemberPage(QWidget* parent, std::function<void(const QString&, short)>) override
    {
        auto* page = new QWidget(parent);
        page->setObjectName("FakeMemberPage");
        return page;
    }
    // The page and the context object are ignored, so the stored callbacks are not tied to their
    // lifetime. A test fires them through onTitle and onEvent and has to stop once whatever they
    // capture is gone. A second call replaces the first pair.
    void watchMemberPage(QWidget*, QObject*, std::function<void(bool)> titleChanged,
                         std::function<void()> eventNeedDeal) override
    {
        onTitle = std::move(titleChanged);
        onEvent = std::move(eventNeedDeal);
    }
    // The count goes up even when nobody watches the page, and a stored callback gets true.
    void emitTitleChanged(QWidget*) override
    {
        ++titleAnnounced;
        if (onTitle)
            onTitle(true);
    }
    QWidget* createManageButtons(QWidget* parent) override
    {
        auto* buttons = new QWidget(parent);
        buttons->setObjectName("FakeManageButtons");
        return buttons;
    }
    void updateManageButtons(QWidget*, bool listMode) override { lastListMode = listMode; }
    void watchMediaButtons(QObject*, std::function<void(short)> audioChanged,
                           std::function<void(short)> videoChanged) override
    {
        onAudio = std::move(audioChanged);
        onVideo = std::move(videoChanged);
    }
    // count() is asked first because operator[] would insert a 0 for an unlisted member. With
    // jobs[3] = 7, member 3 gives {1, 7} and any unlisted one gives {1, 10}.
    MediaButton audioButton(short termId) override { return {1, jobs.count(termId) ? jobs[termId] : 10}; }
    MediaButton videoButton(short termId) override
    {
        return {2, videoJobs.count(termId) ? videoJobs[termId] : 13};
    }
    QString iconPath(int index) override { return QString(":/Res/icon%1.png").arg(index); }
    QString jobToolTip(int job) override { return QString("job %1").arg(job); }
    QString jobName(int job) override { return QString("name %1").arg(job); }
    void clickAudio(short termId) override { audioClicks.push_back(termId); }
    void clickVideo(short termId) override { videoClicks.push_back(termId); }
    void clickOwnMic() override { ++micClicks; }
    void showMutePrompt(const QString& device, QWidget*) override { mutePrompts.push_back(device); }

    std::vector<QString> mutePrompts;
    std::function<void(bool)> onTitle;
    std::function<void()> onEvent;
    int titleAnnounced = 0;
    // Stays -1 until updateManageButtons runs, then holds 0 or 1, so a test can tell "not called"
    // from "called with false".
    int lastListMode = -1;
    int micClicks = 0;
    std::map<short, int> jobs;
    std::map<short, int> videoJobs;
    std::function<void(short)> onAudio;
    std::function<void(short)> onVideo;
    std::vector<short> audioClicks;
    std::vector<short> videoClicks;
};
