// What the media widgets reach outside themselves; by default the run's modules, main
// window, voice engine and dialogs. Tests hand in their own module and answers.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class MediaMgr;
class QAction;
class QObject;
class QWidget;

struct MediaUiServices {
    std::function<MediaMgr*()> media;
    std::function<short()> myTermId;
    std::function<bool()> isPresenter;
    std::function<QString(short termId)> nickname;
    // The role word of the presenter ("Presenter", "Teacher").
    std::function<QString()> presenterWord;
    // One line into the main window's system messages.
    std::function<void(const QString& text)> systemMessage;
    // The single- and multi-file dialogs: the chosen paths, empty when cancelled.
    std::function<QString(const QString& caption, const QString& dir, const QString& filter)> chooseFile;
    std::function<QStringList(const QString& caption, const QString& dir, const QString& filter)> chooseFiles;
    // The folder the dialogs start in, and where the last choice was made.
    std::function<QString()> lastDir;
    std::function<void(const QString& dir)> setLastDir;
    // The failure box after a file that would not play: the code of the button that closed
    // it (1 "Ok", 16 "Stop playing"); "Ok" presses itself after countdownSeconds.
    std::function<int(const QString& title, const QString& text, bool offerStop, int countdownSeconds)>
        failureBox;
    // The volume of the shared media's sound, 0..255.
    std::function<void(int volume)> setMediaVolume;
    std::function<void(int actionId)> triggerAction;
    // Shows the file in the desktop's file manager.
    std::function<void(const QString& path)> showInFileManager;
    // The play list's file ("MediaList.ini" in the program folder).
    std::function<QString()> listFile;
    // The double-click time in ms.
    std::function<int()> doubleClickMs;

    // The meeting action of an id (78 "Full screen", ...); null outside a run.
    std::function<QAction*(int actionId)> action;
    // Calls `changed` with the terminal whose role changed, for as long as `receiver` lives.
    std::function<void(QObject* receiver, std::function<void(short termId)> changed)> watchRoles;
    // The floating tool bar's media item (5): made once, shown exactly in full screen.
    std::function<void()> addFloatItem;
    std::function<void(bool visible)> setFloatItemVisible;

    static MediaUiServices program();
};
