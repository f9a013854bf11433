// The update run's application object: one updater at a time (word 0 of the shared
// instance block holds its process id), the crash dump, the decoded command and its
// checks, the language, and the modal progress window that runs the update.
#pragma once

#include "platform/ExceptionFilter.h"
#include "platform/ShareMemory.h"

#include <functional>
#include <string>
#include <sys/types.h>

class CHaulerApp : public CMiniDumpMakeCtrl {
  public:
    CHaulerApp();
    ~CHaulerApp() override;

    static CHaulerApp& instance();

    bool Start(void* instance, const std::string& commandLine);
    int Run();
    void Stop() { ReleaseUpdaterSlot(); }
    bool ClaimUpdaterSlot();
    bool ReleaseUpdaterSlot();
    // Starts the updater that takes over from this one (start returns its process id, 0
    // when it did not start) while holding the shared block, and names it in the slot
    // before it can look there: the new updater finds itself and ends nobody, and this
    // one leaves on its own. Returns what start returned.
    static pid_t HandOverUpdaterSlot(const std::function<pid_t()>& start);

    const std::string& programDir() const { return m_programDir; }
    const std::string& commandPrefix() const { return m_prefix; }
    void* instanceHandle() const { return m_instance; }

    static std::string GetPcId(const std::string& programDir);
    static std::string GetOemId();
    static std::string GetBusinessWord();

    void GetDumpFileName(wchar_t* path) override;
    void GetDumpAppendInfo(QByteArray& text) override;
    void OnDumpFinished(const wchar_t* path) override;
    // Gathers what the dump needs (its file name, its report text), so the fault handler
    // only copies.
    void prepareDumpInfo();

    // Where failures at start are shown; tests record them. Called with the caption
    // and the text.
    std::function<void(const std::string&, const std::string&)> showError;
    // The shared block's name (tests give each run its own).
    static std::string blockName();
    // Whether pid is an updater of this installation: our launcher program in the
    // program directory or in its "UpdateVer/" folder.
    static bool isUpdaterOfInstallation(pid_t pid, const std::string& programDir);

  private:
    std::string m_programDir;
    std::string m_prefix;
    void* m_instance = nullptr;
};
