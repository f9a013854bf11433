#include "meeting/mainwindow/ExeCmdHandler.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"

#include <VoiceEng.h>

namespace {

enum CmdId {
    kQuestion = 0,
    kHelp,
    kShow,
    kSysStatus,
    kSupperEc,
    kSetSupperEc,
    kMicBoost,
    kSetMicBoost,
    kGetADelay,
    kSetADelay,
    kGetEc,
    kSetEc,
    kGetNs,
    kSetNs,
};

// The engine's modes: -1 switched off, then its levels.
constexpr int kModeOff = -1;
constexpr int kEcModeMax = 5;
constexpr int kNsModeMax = 6;

// The first argument as a decimal number; anything else counts as 0.
int numberArg(const QStringList& args)
{
    bool ok = false;
    const int value = args.value(0).toInt(&ok, 10);
    return ok ? value : 0;
}

QString bit(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

ExeCmdServices ExeCmdServices::program(std::shared_ptr<SharedRunFacts> facts)
{
    ExeCmdServices s;
    s.audio = [] { return moduleAs<AudioMgr>(MODULE_AUDIO); };
    s.engine = [] { return GetVoiceEng(); };
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    s.userId = [] { return getUsrID(); };
    s.oemId = [] { return OemInfo::instance().oemId(); };
    s.osVersion = &getOSVersionText;
    s.osName = &getOSName;
    s.systemLanguage = &getSystemLangText;
    s.appLanguage = [facts] { return facts ? facts->get().getLanguage() : QString(); };
    s.cpus = [] {
        QList<CpuInfo> list;
        getCpuInfoList(list);
        return list;
    };
    s.sysCpuUsage = [] { return CCpuUsage::instance()->sysCpuUsage(); };
    s.appCpuUsage = [] { return CCpuUsage::instance()->appCpuUsage(); };
    s.memory = [] {
        MemInfo info;
        getMemoryInfo(info);
        return info;
    };
    s.drives = &getDisksInfoText;
    return s;
}

ExeCmdHandler& ExeCmdHandler::instance()
{
    static ExeCmdHandler handler(ExeCmdServices::program());
    return handler;
}

void ExeCmdHandler::answerRemote(const Conference::AMD_ConferenceCallback_exeCmdPtr& cb,
                                 const std::string& cmd)
{
    const QString line = QString::fromUtf8(cmd.data(), static_cast<int>(cmd.size()));
    zlog::Main.detail("exeCmd:%s", line.toUtf8().constData());
    const QString result = execute(line);
    zlog::Member.detail("exeCmdRslt:%s", result.toUtf8().constData());
    cb->ice_response(result.toUtf8().toStdString());
}

ExeCmdHandler::ExeCmdHandler(ExeCmdServices services) : m_services(std::move(services))
{
    // Name and description put "--" at the 22nd character of every help line.
    m_cmds = {
        {kQuestion, General, "?", "                    -- Show help info"},
        {kHelp, General, "help", "                 -- Show help info"},
        {kShow, General, "show", "                 -- Show all member info"},
        {kSysStatus, General, "sysstatus", "            -- Get system status(e.g. cpu, mem, disk)"},
        {kSupperEc, Reading, "supperec", "             -- Get supper-ec state(0:normal-ec, 1:supper-ec)"},
        {kSetSupperEc, Setting, "setsupperec", " type     -- Set supper-ec state(0:normal-ec, 1:supper-ec)"},
        {kMicBoost, Reading, "micboost", "             -- Get audio mic boost type(0/1)"},
        {kSetMicBoost, Setting, "setmicboost", " type     -- Set audio mic boost type(0/1)"},
        {kGetADelay, Reading, "getadelay", "            -- Get audio delay offset(ms)"},
        {kSetADelay, Setting, "setadelay", " n          -- Set audio delay offset(ms)"},
        {kGetEc, Reading, "getec", "                -- Get audio ec mode(-1~5)"},
        {kSetEc, Setting, "setec", " mode           -- Set audio ec mode(-1~5)"},
        {kGetNs, Reading, "getns", "                -- Get audio ns mode(-1~6)"},
        {kSetNs, Setting, "setns", " mode           -- Set audio ns mode(-1~6)"},
    };
}

QString ExeCmdHandler::execute(const QString& commandLine)
{
    QStringList parts = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const Cmd* cmd = nullptr;
    if (parts.isEmpty()) {
        cmd = &m_cmds[kShow];
    } else {
        cmd = findCmd(parts.takeFirst());
    }
    if (!cmd)
        return QStringLiteral("unknow cmd!");
    return runCmd(*cmd, parts);
}

const ExeCmdHandler::Cmd* ExeCmdHandler::findCmd(const QString& name) const
{
    const QString lower = name.toLower();
    for (const Cmd& cmd : m_cmds)
        if (cmd.name == lower)
            return &cmd;
    return nullptr;
}

QString ExeCmdHandler::helpText() const
{
    QString text = QStringLiteral("supported cmds(Ver1.2):\n");
    for (const Cmd& cmd : m_cmds)
        text += cmd.name + cmd.description + QLatin1Char('\n');
    return text;
}

QString ExeCmdHandler::runCmd(const Cmd& cmd, const QStringList& args)
{
    CVoiceEng* engine = m_services.engine ? m_services.engine() : nullptr;
    switch (cmd.id) {
    case kQuestion:
    case kHelp:
        return helpText();
    case kShow: {
        QString text;
        for (const Cmd& reading : m_cmds)
            if (reading.kind == Reading)
                text += runCmd(reading, args) + QLatin1Char('\n');
        return text;
    }
    case kSysStatus:
        return sysStatus();
    case kSupperEc:
        return readAudioFlag(cmd, &UserAudioCfg::extroverted);
    case kSetSupperEc:
        return setAudioFlag(cmd, args, &UserAudioCfg::extroverted);
    case kMicBoost:
        return readAudioFlag(cmd, &UserAudioCfg::micBoost);
    case kSetMicBoost:
        return setAudioFlag(cmd, args, &UserAudioCfg::micBoost);
    case kGetADelay:
        if (!engine)
            return QStringLiteral("[%1] get failed!").arg(cmd.name);
        return QStringLiteral("[%1] %2").arg(cmd.name).arg(engine->getEchoDelay());
    case kSetADelay: {
        if (args.isEmpty())
            return QStringLiteral("err param!");
        const int value = numberArg(args);
        // The engine would cut a value outside its range: refuse it instead of
        // answering with a value that is not in force.
        if (value < kEchoDelayMinMs || value > kEchoDelayMaxMs)
            return QStringLiteral("err param value!");
        if (!engine)
            return QStringLiteral("[%1] set failed!").arg(cmd.name);
        const int old = engine->getEchoDelay();
        // For this run only: the delay the engine keeps for later starts stays the user's.
        engine->setEchoDelayForRun(value);
        zlog::Main.info("remote cmd %s: echo delay %d -> %d", qPrintable(cmd.name), old, value);
        return QStringLiteral("[%1] success! new value:%2").arg(cmd.name).arg(value);
    }
    case kGetEc:
        return readEngineMode(cmd, true);
    case kSetEc:
        return setEngineMode(cmd, args, true);
    case kGetNs:
        return readEngineMode(cmd, false);
    case kSetNs:
        return setEngineMode(cmd, args, false);
    default:
        break;
    }
    return QStringLiteral("unknow cmd!");
}

QString ExeCmdHandler::readAudioFlag(const Cmd& cmd, bool UserAudioCfg::*flag)
{
    AudioMgr* audio = m_services.audio ? m_services.audio() : nullptr;
    if (!audio)
        return QStringLiteral("[%1] get failed!").arg(cmd.name);
    UserAudioCfg cfg;
    audio->getUserAudioCfg(cfg);
    return QStringLiteral("[%1] %2").arg(cmd.name, bit(cfg.*flag));
}

QString ExeCmdHandler::setAudioFlag(const Cmd& cmd, const QStringList& args, bool UserAudioCfg::*flag)
{
    if (args.isEmpty())
        return QStringLiteral("err param!");
    AudioMgr* audio = m_services.audio ? m_services.audio() : nullptr;
    if (!audio)
        return QStringLiteral("[%1] set failed!").arg(cmd.name);
    // Only the one flag changes; the audio module stores the configuration as it
    // stores a change the user made.
    UserAudioCfg cfg;
    audio->getUserAudioCfg(cfg);
    const bool old = cfg.*flag;
    cfg.*flag = numberArg(args) != 0;
    audio->setUserAudioCfg(cfg);
    zlog::Main.info("remote cmd %s: %d -> %d", qPrintable(cmd.name), old ? 1 : 0, cfg.*flag ? 1 : 0);
    return QStringLiteral("[%1] success! new state:%2").arg(cmd.name, bit(cfg.*flag));
}

QString ExeCmdHandler::readEngineMode(const Cmd& cmd, bool ec)
{
    CVoiceEng* engine = m_services.engine ? m_services.engine() : nullptr;
    const int mode = engine ? (ec ? engine->getEcMode() : engine->getNsMode()) : kModeOff - 1;
    if (mode < kModeOff)
        return QStringLiteral("[%1] get failed!").arg(cmd.name);
    return QStringLiteral("[%1] %2").arg(cmd.name).arg(mode);
}

QString ExeCmdHandler::setEngineMode(const Cmd& cmd, const QStringList& args, bool ec)
{
    if (args.isEmpty())
        return QStringLiteral("err param count!");
    const int mode = numberArg(args);
    if (mode < kModeOff || mode > (ec ? kEcModeMax : kNsModeMax))
        return QStringLiteral("err param value!");
    CVoiceEng* engine = m_services.engine ? m_services.engine() : nullptr;
    if (!engine)
        return QStringLiteral("[%1] set failed!").arg(cmd.name);
    const bool enable = mode >= 0;
    const int level = enable ? mode : 0;
    const int old = ec ? engine->getEcMode() : engine->getNsMode();
    if (ec)
        engine->setEcMode(enable, level);
    else
        engine->setNsMode(enable, level);
    // The engine's setters answer nothing: it refused when it does not report the mode.
    const int now = ec ? engine->getEcMode() : engine->getNsMode();
    if (now != mode)
        return QStringLiteral("[%1] set failed!").arg(cmd.name);
    zlog::Main.info("remote cmd %s: %s %d -> %d", qPrintable(cmd.name), ec ? "EcMode" : "NsMode", old, now);
    return QStringLiteral("[%1] success! %2:%3").arg(cmd.name, ec ? "EcMode" : "NsMode").arg(now);
}

QString ExeCmdHandler::sysStatus()
{
    CMemberMgr* members = m_services.members ? m_services.members() : nullptr;
    const short own = members ? members->getMyTermID() : 0;
    QString text = QStringLiteral("System status of ") + QStringLiteral("%1:\n").arg(own);
    text += QStringLiteral("PCID:") + m_services.userId() + QLatin1Char('\n');
    text +=
        QStringLiteral("NickName:") + (members ? members->getNickname(own) : QString()) + QLatin1Char('\n');
    text += QStringLiteral("OEMID:") + m_services.oemId() + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += QStringLiteral("OS:") + m_services.osVersion() + QLatin1Char('(') + m_services.osName() +
            QStringLiteral(")\n");
    text += QStringLiteral("OSLanguage:") + m_services.systemLanguage() + QLatin1Char('\n');
    text += QStringLiteral("AppLanguage:") + m_services.appLanguage() + QLatin1Char('\n');
    text += QLatin1Char('\n');
    for (const CpuInfo& cpu : m_services.cpus())
        text += QStringLiteral("CPU-%1: %2MHz, %3\n").arg(cpu.index).arg(cpu.speed).arg(cpu.name);
    text += QStringLiteral("SysCpuUsage:%1%, AppCpuUsage:%2%\n")
                .arg(m_services.sysCpuUsage())
                .arg(m_services.appCpuUsage());
    text += QLatin1Char('\n');
    const MemInfo mem = m_services.memory();
    text += QStringLiteral("Physical Memory: used:%1% (Total:%2MB)\n").arg(mem.physLoad).arg(mem.physTotal);
    text += QStringLiteral("Virtual Memory: used:%1% (Total:%2MB)\n").arg(mem.virtLoad).arg(mem.virtTotal);
    text += QLatin1Char('\n');
    text += m_services.drives();
    return text;
}
