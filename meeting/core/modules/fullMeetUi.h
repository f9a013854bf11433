// The main meeting window as the features see it: the module-facing UIInterface plus
// the save folders and the state the pages and dialogs share. The main window makes
// itself the process's instance while it exists.
#pragma once

#include "meeting/core/modules/UIInterface.h"

#include <QString>

class fullMeetUi : public UIInterface {
  public:
    fullMeetUi() = default;
    ~fullMeetUi() override = default;

    // The main window, or null while none exists.
    static fullMeetUi* instance();
    // The window registers itself (and null when it goes).
    static void setInstance(fullMeetUi* ui);

    // The root folder for saved meeting files: the remembered save folder, else the
    // user's documents folder; always ends with a separator.
    static QString getLastSavePath();

    virtual void setSyncWithDemo(bool) {}

    // Saves the meeting's boards, documents, chat and questions into the save folder, with
    // a modal progress dialog over `progressParent`.
    virtual void saveMeetingFiles(QWidget* progressParent) {}

    // True when the local member is the presenter or follows the presenter's page.
    virtual bool isSyncWithDemo() { return true; }

    QString lastSaveDir() const { return m_lastSaveDir; }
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
