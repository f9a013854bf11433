// The interpreter of the control server's remote diagnostic commands: one line in, one
// text out. It reads freely (audio settings, the voice engine's options, the machine's
// status) and changes only the one value a setting command names; it runs nothing else.
// GUI thread only.
#pragma once

#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/settings/RunFacts.h"

#include <ice/Control/Conference.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CMemberMgr;
class CVoiceEng;

// Where the commands read and change their values; the program's defaults come from
// the module table, the voice engine and the system helpers, tests give fakes.
struct ExeCmdServices {
    std::function<AudioMgr*()> audio;
    std::function<CVoiceEng*()> engine;
    std::function<CMemberMgr*()> members;
    // The machine facts of "sysstatus".
    std::function<QString()> userId;
    std::function<QString()> oemId;
    std::function<QString()> osVersion;
    std::function<QString()> osName;
    std::function<QString()> systemLanguage;
    std::function<QString()> appLanguage;
    std::function<QList<CpuInfo>()> cpus;
    std::function<int()> sysCpuUsage;
    std::function<int()> appCpuUsage;
    std::function<MemInfo()> memory;
    // One "<mount point>: total:<n>MB, free:<n>MB\n" line per mounted file system.
    std::function<QString()> drives;

    // The program's services; the application language comes from the run's facts (none:
    // an empty language).
    static ExeCmdServices program(std::shared_ptr<SharedRunFacts> facts = nullptr);
};

class ExeCmdHandler {
  public:
    enum Kind { General = 0, Reading = 1, Setting = 2 };
    struct Cmd {
        int id;
        int kind;
        QString name;
        QString description;
    };

    explicit ExeCmdHandler(ExeCmdServices services);

    // An interpreter of the program's services without the run's facts, made at the first
    // call.
    static ExeCmdHandler& instance();

    QString execute(const QString& commandLine);

    // Answers the server's command as the main window does: the line in UTF-8, run here,
    // the answer sent back in UTF-8; both logged. GUI thread.
    void answerRemote(const Conference::AMD_ConferenceCallback_exeCmdPtr& cb, const std::string& cmd);

  private:
    const Cmd* findCmd(const QString& name) const;
    QString runCmd(const Cmd& cmd, const QStringList& args);
    QString helpText() const;
    QString sysStatus();
    QString readAudioFlag(const Cmd& cmd, bool UserAudioCfg::*flag);
    QString setAudioFlag(const Cmd& cmd, const QStringList& args, bool UserAudioCfg::*flag);
    QString setEngineMode(const Cmd& cmd, const QStringList& args, bool ec);
    QString readEngineMode(const Cmd& cmd, bool ec);

    ExeCmdServices m_services;
    QList<Cmd> m_cmds;
};
