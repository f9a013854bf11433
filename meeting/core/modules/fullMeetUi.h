// The main meeting window as the features see it: the module-facing UIInterface plus
// the save folders and the state the pages and dialogs share. The main window makes
// itself the process's instance while it exists.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"
#include "meeting/core/modules/UIInterface.h"

#include <QString>

// `instance()` is the main window, null while none exists; the window registers itself
// with `setInstance` (and null when it goes).
class fullMeetUi : public UIInterface, public ProcessInstance<fullMeetUi> {
  public:
    fullMeetUi() = default;
    ~fullMeetUi() override = default;

    // The root folder for saved meeting files: the remembered save folder, else the
    // user's documents folder; always ends with a separator.
    static QString getLastSavePath();

    // The folder for saved files of a kind (0 recordings, 1 chat, 2 boards and documents,
    // 3 roll calls, 4 net-disk downloads, 5 questions) under the save root, created.
    virtual QString getSavePath(int kind) { return QString(); }
    // "<yyyyMMdd>_<subject>" and a separator, for the meeting's save folder.
    virtual QString getMeetSubjectForFile() { return QString(); }
    virtual void setSyncWithDemo(bool) {}
    // Flashes the main window's task-bar entry count times; 0 stops it.
    virtual void flashMainWnd(int) {}
    // Top-level windows shown and hidden with the main window; one may be added twice.
    virtual void addAttachWnd(QWidget*) {}
    virtual void removeAttachWnd(QWidget*) {}
    // The kind of the page showing the presenter's current tab; 12 for none.
    virtual int getCurrentPageType() { return 0; }

    // Saves the meeting's boards, documents, chat and questions into the save folder, with
    // a modal progress dialog over `progressParent`.
    virtual void saveMeetingFiles(QWidget* progressParent) {}

    // True when the local member is the presenter or follows the presenter's page.
    virtual bool isSyncWithDemo() { return true; }

    // Where the next file dialog opens: the folder of the last file chosen, at first the
    // user's documents (never the program folder, the working directory).
    QString lastSaveDir() const;
    void setLastSaveDir(const QString& dir) { m_lastSaveDir = dir; }
    bool isSaveCanceled() const { return m_saveCanceled; }
    void setSaveCanceled(bool canceled) { m_saveCanceled = canceled; }

  private:
    bool m_saveCanceled = false;
    QString m_lastSaveDir;
};

inline fullMeetUi* getFullMeetUi()
{
    return fullMeetUi::instance();
}
