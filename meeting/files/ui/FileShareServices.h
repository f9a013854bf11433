// What the net-disk page reaches outside itself: the transfer engine, the file notices,
// the member facts, the main window and the dialogs. By default the run's modules and the
// real dialogs; tests hand in their own.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class CFileTransfer;
class FileTransNotify;
class QObject;
class QWidget;

struct FileShareServices {
    std::function<CFileTransfer*()> transfer;
    std::function<FileTransNotify*()> notices;

    // Member module.
    std::function<short()> myTermId;
    std::function<unsigned char()> myActor;
    std::function<bool()> isHost;
    std::function<bool()> isPresenter;
    std::function<bool(int right)> hasRight;
    // The nickname, also of a member who left; empty when never seen.
    std::function<QString(short termId)> nicknameWithHistory;
    // The nickname of a present member; empty for anybody else.
    std::function<QString(short termId)> memberNickname;
    std::function<bool(short termId)> isMemberVisible;
    // Calls the functions on role and right changes for as long as `receiver` lives.
    std::function<void(QObject* receiver, std::function<void(short termId)> actorChanged,
                       std::function<void()> rightsChanged)>
        watchMembers;

    // The main window's system line, and the chat's (skipped without a chat).
    std::function<void(const QString& text, short termId)> systemMessage;
    std::function<void(const QString& richText)> chatLine;
    // The parent of the page's boxes that belong to the window.
    std::function<QWidget*()> mainWidget;
    // "Meeting", "Classroom", ...
    std::function<QString()> meetingWord;
    // The folder the open dialog starts in, and where the last choice was made.
    std::function<QString()> lastDir;
    std::function<void(const QString& dir)> setLastDir;
    // The meeting's folder for downloaded shared files.
    std::function<QString()> downloadFolder;

    // The open dialog for several files: the chosen paths, empty when cancelled.
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& dir)> chooseOpenFiles;
    // The save dialog: the chosen path, empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& proposed)> chooseSaveFile;
    // A message box (ZTMsgBox icon kinds and button codes) that shows its text as it
    // stands, never as markup: the code of the button that closed it.
    std::function<int(QWidget* parent, int icon, const QString& title, const QString& text, int buttons,
                      int defaultButton)>
        messageBox;
    // The desktop's opener: above 32 when it started.
    std::function<intptr_t(const QString& path)> openFile;
    std::function<intptr_t(const QString& path)> showInFolder;
    // The upload shortcuts' help pop-up over the transfer list.
    std::function<void(QWidget* page, QWidget* anchor)> uploadHelp;

    static FileShareServices program();
};
