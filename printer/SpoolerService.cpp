/*
 * Starts and stops the print spooler and waits until the change can be seen. Commands go through
 * systemctl, but whether the spooler runs is judged by the print server answering a client. Both
 * directions therefore send a command and then poll for that answer.
 */
#include "printer/SpoolerService.h"

#include "platform/Spawn.h"
#include "printer/CupsClient.h"
#include "printer/PrinterNames.h"
#include "printer/SpoolhandLog.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace printer {

namespace {
constexpr int kPollIntervalMs = 100;
// 600 polls with 100 ms of sleep after each allow about 60 seconds, plus the time the queries
// take.
constexpr int kPollCount = 600;

std::string systemctlProgram()
{
    const char* program = std::getenv("ZENTOR_SYSTEMCTL");
    return program && *program ? program : "systemctl";
}

// 0 and the exit code of "systemctl <verb> cups", or the errno of the start.
int systemctl(const char* verb, uint32_t* exitCode)
{
    return platform::runArgv({systemctlProgram(), verb, kSpoolerService}, exitCode);
}

bool pollUntil(bool wantRunning)
{
    for (int i = 0; i < kPollCount; ++i) {
        if (spoolerRunning() == wantRunning)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollIntervalMs));
    }
    return false;
}
} // namespace

bool spoolerRunning()
{
    CupsClient client;
    return client.answers();
}

bool StopSpooler()
{
    sphdInfo("StopSpooler...");
    uint32_t exitCode = 0;
    if (const int rc = systemctl("stop", &exitCode); rc != 0) {
        sphdError("open spooler service failed! errcode:%d", rc);
        return false;
    }
    // A successful command is not enough; the server must also have stopped answering. If only the
    // wait ran out, the log shows errcode 0.
    if (exitCode != 0 || !pollUntil(false)) {
        sphdError("stop spooler failed! errcode:%d", static_cast<int>(exitCode));
        return false;
    }
    sphdInfo("StopSpooler success!");
    return true;
}

bool StartSpooler()
{
    // A spooler that already answers needs no command, so systemctl is not run at all.
    if (spoolerRunning())
        return true;
    sphdInfo("StartSpooler...");
    uint32_t exitCode = 0;
    if (const int rc = systemctl("is-enabled", &exitCode); rc != 0) {
        sphdError("open spooler service failed! errcode:%d", rc);
        return false;
    }
    // Each non-zero code is taken as disabled. A failed enable is only logged, because the start
    // below can still succeed.
    if (exitCode != 0) {
        sphdInfo("spooler service starttype:0x%x", static_cast<unsigned>(SpoolerStartType::Disabled));
        uint32_t enableCode = 0;
        const int rc = systemctl("enable", &enableCode);
        if (rc != 0 || enableCode != 0)
            sphdError("set spooler service autostart failed! errcode:%d",
                      rc != 0 ? rc : static_cast<int>(enableCode));
    }
    const int rc = systemctl("start", &exitCode);
    if (rc != 0 || exitCode != 0 || !pollUntil(true)) {
        sphdError("start spooler failed! errcode:%d", rc != 0 ? rc : static_cast<int>(exitCode));
        return false;
    }
    sphdInfo("StartSpooler success!");
    return true;
}

} // namespace printer
