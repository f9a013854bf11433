// An installation, the update-server stub as web and update server, and releases laid
// out on it, for tests of the update run: in-process (the update thread) and through
// the launcher program.
#pragma once

#include "UpdateStub.h"
#include "launcher/CmdParamList.h"
#include "launcher/LauncherLog.h"
#include "launcher/http/LauncherFileHelpers.h"
#include "launcher/update/UpdateHandle.h"
#include "launcher/update/ZTUpdateIni.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

inline std::string readFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFileText(const std::string& path, const std::string& data, mode_t mode = 0644)
{
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
        QDir().mkpath(QString::fromStdString(path.substr(0, slash)));
    std::ofstream(path, std::ios::binary) << data;
    ::chmod(path.c_str(), mode);
}

inline bool pathExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

inline std::string blobOf(const std::string& text)
{
    std::string blob;
    encodeCmdString(blob, "ztmt:", text);
    return blob;
}

// What the update thread reported to its window.
class RecordingHandle : public CUpdateHandle {
  public:
    void OnUpdateFinish(int code) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        finished = code;
    }
    void OnNewUpdater(int pid) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        newUpdater = pid;
    }
    void OnUpdateProgress(int percent) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        progress.push_back(percent);
    }
    void ShowUI(int showCommand) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        shows.push_back(showCommand);
    }
    void SetStatusText(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        statuses.push_back(text);
    }
    void SetErrorText(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        error = text;
    }

    std::mutex m_lock;
    int finished = -1000;
    int newUpdater = 0;
    std::vector<int> progress;
    std::vector<int> shows;
    std::vector<std::string> statuses;
    std::string error;
};

class UpdateRunFixture : public ::testing::Test {
  public:
    static constexpr const char* kStart = "bin/startmeet /WAITIDLE";
    // Records its start, then exits with its first argument when it has one.
    static constexpr const char* kStartScript =
        "#!/bin/sh\necho \"started $*\" >> \"$(dirname \"$0\")/../started.txt\"\nexit \"${1:-0}\"\n";

  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString() + "/";
        prog = root + "prog/";
        srv = root + "srv/";
        QDir().mkpath(QString::fromStdString(prog + "log"));
        QDir().mkpath(QString::fromStdString(srv));
        // The shipped list trusts no loopback host: the tests add their stub's.
        writeFileText(prog + "UserCfg.ini", "[CFG]\nTrustedServers=127.0.0.1\n");
        stub = std::make_unique<UpdateStub>(srv, 2);
        ASSERT_TRUE(stub->isRunning());
        CCmdParamList::instance().clear();
        clearUpdateVariables();
    }

    // A release on the stub: files of folder "<root>release-<ver>/<type>" as given.
    void publish(const std::string& version, const std::map<std::string, std::string>& files,
                 const std::vector<std::string>& options = {}, const std::string& type = "Meet",
                 const std::map<std::string, std::string>& lateFiles = {})
    {
        const std::string base = root + "release-" + version + "/";
        for (const auto& [name, data] : files)
            writeFileText(base + type + "/" + name, data, data.rfind("#!", 0) == 0 ? 0755 : 0644);
        for (const auto& [name, data] : lateFiles)
            writeFileText(base + "Late/" + name, data);
        QStringList args{QString::fromStdString(srv), QString::fromStdString(version),
                         QString::fromStdString(type), QString::fromStdString(base + type)};
        for (const std::string& option : options)
            args << QString::fromStdString(option);
        QProcess tool;
        tool.start(ZT_UPDATE_RELEASE, args);
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }

    std::string descriptionOf(const std::string& version) const
    {
        return readFileText(srv + "Update/" + version + "/Win32/UpdateInfo.ini." + version);
    }

    // An installation of version with these files and the description of that release
    // (when published), or a minimal one naming only the version.
    void install(const std::string& version, const std::map<std::string, std::string>& files)
    {
        for (const auto& [name, data] : files)
            writeFileText(prog + name, data, data.rfind("#!", 0) == 0 ? 0755 : 0644);
        std::string description = descriptionOf(version);
        if (description.empty())
            description = "[VER]\nVer=" + version + "\nINIVer=2\n[Meet_V2]\nStartCmd=" + kStart + "\n";
        writeFileText(prog + "UpdateInfo.ini", description);
    }

    // The web server's answer for the meeting: its parameters and the update servers
    // (none when servers is "-").
    void scriptReply(const std::string& version, const std::string& extra = {},
                     const std::string& servers = {})
    {
        reply = "-ACSSVR=1:127.0.0.1:1:2\n-MEET=77;meeting-secret\n-MEETTYPE=Meet\n-SPVER=" + version + "\n";
        if (servers != "-")
            reply += "-UPDSVR=" + (servers.empty() ? stub->endpoints(2) : servers) + "\n";
        reply += extra;
        scriptRawReply(blobOf(reply));
    }

    // Replaces every earlier answer (and forgets the requests so far).
    void scriptRawReply(const std::string& body)
    {
        stub->reset();
        QJsonObject rule{
            {"path", "/servlet/getClientAccKey"}, {"status", 200}, {"body", QString::fromStdString(body)}};
        stub->script(QJsonDocument(rule).toJson(QJsonDocument::Compact).toStdString());
    }

    // The parameters a meeting link carries.
    std::string linkText(const std::string& extra = {}) const
    {
        return "-WEBSVR=127.0.0.1:" + std::to_string(stub->ports().at(0)) + "\n-MEET=77;meeting-secret\n" +
               extra;
    }

    QJsonArray requests() const
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(stub->requests())).array();
    }

    std::vector<std::string> requestedPaths() const
    {
        std::vector<std::string> paths;
        for (const QJsonValue& r : requests())
            paths.push_back(r.toObject().value("path").toString().toStdString());
        return paths;
    }

    QTemporaryDir dir;
    std::string root;
    std::string prog;
    std::string srv;
    std::string reply;
    std::unique_ptr<UpdateStub> stub;
};
