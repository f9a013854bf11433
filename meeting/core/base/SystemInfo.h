// How busy the processor is and what machine the client runs on.
#pragma once

#include "platform/SysInfo.h"

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// Where the sampler's figures come from; tests give recorded samples.
class CpuSampleSource {
  public:
    virtual ~CpuSampleSource() = default;
    virtual bool systemTimes(platform::SystemTimes& times) = 0;
    virtual double processCpuMs() = 0;
    virtual double counterMs() = 0;
};

// The processor figures, read when asked: a figure older than a second is renewed at
// the asking, over the time since the last reading, so an idle run reads nothing.
class CCpuUsage {
  public:
    static constexpr double kRenewAfterMs = 1000;

    // The process-wide sampler.
    static CCpuUsage* instance();

    CCpuUsage(std::unique_ptr<CpuSampleSource> source, int processorCount);

    // Percent; -1 before the first figure.
    int sysCpuUsage();
    int appCpuUsage();

    // Takes a reading now and renews both figures from the one before.
    void sample();

  private:
    void renewIfOld();

    std::mutex m_mutex;
    std::unique_ptr<CpuSampleSource> m_source;
    int32_t m_sysUsage = -1;
    int32_t m_appUsage = -1;
    bool m_hasSystemTimes = false;
    platform::SystemTimes m_times;
    int m_processorCount = 1;
    double m_lastCounterMs = 0;
    double m_lastProcessMs = 0;
};

struct CpuInfo {
    int32_t index = 0;
    QString name;
    int32_t speed = 0; // MHz
};

struct MemInfo {
    uint32_t physLoad = 0;  // percent
    uint32_t physTotal = 0; // MiB
    uint32_t physAvail = 0;
    uint32_t virtLoad = 0;
    uint32_t virtTotal = 0;
    uint32_t virtAvail = 0;
};

struct DriveSpace {
    int32_t type = 0;
    int32_t total = 0; // MiB
    int32_t avail = 0; // MiB available to the caller
};

void getCpuInfoList(QList<CpuInfo>& list);
int getCpuCount();
void getMemoryInfo(MemInfo& info);
void getDriveList(QMap<QString, DriveSpace>& drives);
bool getDriveSpace(const QString& root, DriveSpace& out);
QString getDisksInfoText();
QString getOSVersionText();
QString getOSName();
// The descriptive system name from the distribution's name, the kernel release and
// the machine type, at most 255 characters.
QString composeOSName(const std::string& prettyName, const std::string& kernelRelease,
                      const std::string& machine);
QString getSystemLangText();
QString getSystemInfoText();

const char* languageNameOfLcid(uint32_t lcid);
int languageTableSize();
// LCID of a locale such as "zh_CN"; 0 when unknown.
uint32_t lcidOfLocale(const std::string& locale);
