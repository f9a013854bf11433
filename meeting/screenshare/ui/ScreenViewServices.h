// What the screen-share views reach outside themselves: the screen-share and member
// modules, the main window's system messages and message boxes, the meeting actions and
// the help pop-ups. By default the run's; tests give their own.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class CMemberMgr;
class QWidget;
class SyncMgr;
class VScreenShare;

struct ScreenViewServices {
    enum class Box { Information, Critical };

    std::function<VScreenShare*()> share;
    std::function<CMemberMgr*()> members;
    std::function<SyncMgr*()> sync;
    std::function<void(const QString& text)> showSysMsg;
    // A modal box over the main window with an Ok button.
    std::function<void(Box kind, const QString& title, const QString& text)> messageBox;
    // Triggers a meeting action (78 full screen, 79 exit full screen).
    std::function<void(int id)> triggerAction;
    // Whether the main window follows the presenter.
    std::function<bool()> followsPresenter;
    // Help pop-up `kind` for `owner`, pointing at `anchorRect` of `anchor` (the whole
    // anchor for (-1, -1, -1, -1)), for `seconds` (0: the kind's own time); or marked as
    // acted on.
    std::function<void(int kind, QWidget* owner, QWidget* anchor, const QRect& anchorRect, int seconds)>
        popHelp;
    std::function<void(int kind)> helpActedOn;
    // A tip beside the title bar's follow button, when the window shows one.
    std::function<void(const QString& text)> followTip;
    // Moves the system pointer (global coordinates).
    std::function<void(const QPoint& global)> movePointer;

    // The sharer's side.
    std::function<QWidget*()> mainWidget;
    // The client runs as a bridge terminal (product types 2 and 3): it shares and grants
    // remote control unasked.
    std::function<bool()> bridgeTerminal;
    // A Yes/No question over the main window, Yes the default; true for Yes.
    std::function<bool(const QString& title, const QString& text)> askYesNo;
    // An information box over the main window whose Yes and No buttons carry the given
    // captions; true for Yes.
    std::function<bool(const QString& title, const QString& text, const QString& yesText,
                       const QString& noText)>
        askChoice;
    // The text of a meeting action (52 "UI follows", 53 "UI free").
    std::function<QString(int id)> actionText;
    // A short tip at `anchor` for `seconds`.
    std::function<void(QWidget* anchor, const QString& text, int seconds)> tip;
    // The own camera: whether it is on, and switching it.
    std::function<bool()> ownVideoOpen;
    std::function<void(bool on)> setOwnVideo;
    std::function<bool()> loggedIn;
    // The stored image mode (0 quality priority, 1 speed priority).
    std::function<int()> imageMode;
    std::function<void(int mode)> storeImageMode;
    // Opens the microphone of a member's voice.
    std::function<void(short termId)> openMic;

    static ScreenViewServices runDefaults();

    VScreenShare* module() const { return share ? share() : nullptr; }
    CMemberMgr* memberModule() const { return members ? members() : nullptr; }
    short myTermId() const;
    QString nickname(short termId) const;
    bool isPresenter() const;
    void sysMsg(const QString& text) const
    {
        if (showSysMsg)
            showSysMsg(text);
    }
};
