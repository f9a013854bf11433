/*
 * Keeps the list of cameras present and gives each camera a number. Device events and changes of a
 * watched file both lead to a delayed re-read, and s_deviceChange goes out only if the list then
 * differs. The records outlive the list: a camera that is unplugged keeps its name, capabilities
 * and number for its return. The getters read these records, except the search by number, which
 * goes through the present list.
 */
#include "meeting/video/KDeviceWatch.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/video/VideoDevices.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <libudev.h>

namespace {

class SystemEnumerator : public CameraEnumerator {
  public:
    bool listCameras(QList<QPair<QString, QString>>& out) override
    {
        QList<QPair<QString, QString>> found; // (name, path)
        listVideoDevices(found);
        for (const auto& [name, path] : found)
            out.append({path, name});
        return true;
    }
    bool cameraCaps(const QString& id, Capabilities& caps) override
    {
        return queryDeviceCapabilities(id, caps);
    }
};

// The numbers the packet header carries of a camera number.
int lowBits(int number)
{
    // 1 and 9 both give 1. A number above 127 is stored as a negative qint8 but keeps its low
    // bits: 255 is held as -1, and both give 7.
    return number & 7;
}

} // namespace

CameraEnumerator& systemCameraEnumerator()
{
    static SystemEnumerator enumerator;
    return enumerator;
}

KDeviceWatch::KDeviceWatch(DeviceWatchEnv env) : m_env(std::move(env))
{
    if (!m_env.enumerator)
        m_env.enumerator = &systemCameraEnumerator();
}

KDeviceWatch::~KDeviceWatch()
{
    stopUdev();
}

void KDeviceWatch::startWatch()
{
    // The watches are set up once; a further call only reads the list again, and emits no change.
    if (!m_started) {
        m_started = true;
        if (m_env.useUdev)
            startUdev();
        watchTestCfg();
    }
    readDevList();
}

// A failure here is logged and leaves the watch without device events; startWatch still reads the
// list.
void KDeviceWatch::startUdev()
{
    m_udev = udev_new();
    if (!m_udev) {
        zlog::Video.error("udev_new failed! code %d", errno);
        return;
    }
    // The "udev" source reports a device after the udev daemon has handled it, unlike the "kernel"
    // source.
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "video4linux", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        zlog::Video.error("udev_monitor_new_from_netlink failed! code %d", errno);
        stopUdev();
        return;
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KDeviceWatch::onUdevReadable);
}

void KDeviceWatch::stopUdev()
{
    // The notifier goes first because it watches the monitor's descriptor, which closes with the
    // monitor. Each pointer is tested and cleared, so this also serves a start that failed halfway
    // and a second call.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
}

void KDeviceWatch::onUdevReadable()
{
    udev_device* dev = udev_monitor_receive_device(m_monitor);
    if (!dev)
        return;
    const char* action = udev_device_get_action(dev);
    // Compared before the unref below, because the action text belongs to the device object.
    const bool relevant = action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0);
    udev_device_unref(dev);
    if (relevant)
        deviceEvent();
}

void KDeviceWatch::watchTestCfg()
{
    if (m_env.testCfgPath.isEmpty())
        return;
    m_fileWatch = new QFileSystemWatcher(this);
    // The folder too: a file written anew under the same name drops out of a file watch.
    m_fileWatch->addPath(QFileInfo(m_env.testCfgPath).absolutePath());
    if (QFileInfo::exists(m_env.testCfgPath))
        m_fileWatch->addPath(m_env.testCfgPath);
    auto changed = [this] {
        // After a file is replaced its old watch is gone, so it is added again once the new file
        // exists.
        if (QFileInfo::exists(m_env.testCfgPath) && !m_fileWatch->files().contains(m_env.testCfgPath))
            m_fileWatch->addPath(m_env.testCfgPath);
        deviceEvent();
    };
    connect(m_fileWatch, &QFileSystemWatcher::fileChanged, this, changed);
    connect(m_fileWatch, &QFileSystemWatcher::directoryChanged, this, changed);
}

void KDeviceWatch::deviceEvent()
{
    // Each event plans a re-read of its own. Three events in a burst give three reads, and only a
    // read that finds a different list emits a signal.
    QTimer::singleShot(m_env.rereadDelayMs, this, &KDeviceWatch::slot_getDevs);
}

void KDeviceWatch::slot_getDevs()
{
    const QStringList before = m_devList;
    readDevList();
    // The order counts too, so the same cameras listed in another order are a change; a new name
    // under the same id is not.
    if (m_devList != before)
        emit s_deviceChange();
}

void KDeviceWatch::readDevList()
{
    QList<QPair<QString, QString>> entries;
    // A listing that fails counts as no cameras; the records stay.
    if (!m_env.enumerator->listCameras(entries))
        entries.clear();
    QStringList listed;
    // Cameras beyond the limit stay out of the list but still get a record, since assignNumbers is
    // given all entries.
    for (int i = 0; i < entries.size() && i < kMaxCameras; ++i)
        listed << entries[i].first;
    assignNumbers(listed, entries);
    m_devList = listed;
}

// Numbers go to cameras in the order they are first seen, from 1. The packet header
// carries only a number's low three bits, so no two listed cameras may share them: a
// camera whose number clashes with an earlier listed one's takes a new one.
void KDeviceWatch::assignNumbers(const QStringList& listed, const QList<QPair<QString, QString>>& all)
{
    // The first pass only collects the low bits that listed cameras keep. It must finish before
    // any number is given out, or a new camera could take bits that a later known one holds. With
    // 1 and 9 listed in this order, 1 stays and 9 is replaced.
    QSet<int> used;
    QStringList needNumber;
    for (const QString& id : listed) {
        auto it = m_records.find(id);
        if (it == m_records.end())
            continue;
        if (used.contains(lowBits(it->LUUID))) {
            needNumber << id;
            continue;
        }
        used.insert(lowBits(it->LUUID));
    }
    for (const auto& [id, name] : all) {
        const bool isNew = !m_records.contains(id);
        const bool inList = listed.contains(id);
        if (isNew)
            createRecord(id, name);
        else if (!(inList && needNumber.contains(id)))
            continue;
        DEV_INFO& info = m_records[id];
        const qint8 old = info.LUUID;
        // A camera outside the list takes the next number without a check. If it is listed later
        // and its bits clash, the first pass of that read has it renumbered.
        info.LUUID = inList ? nextNumber(used) : static_cast<qint8>(++m_counter & 0xff);
        if (inList)
            used.insert(lowBits(info.LUUID));
        if (!isNew) {
            zlog::Video.detail("devinfo renumbered, LUUID:%d->%d, devID:%s", old, info.LUUID,
                               id.toUtf8().constData());
            continue;
        }
        zlog::Video.detail("devinfo, LUUID:%d, devName:%s, devID:%s", info.LUUID,
                           info.devName.toUtf8().constData(), id.toUtf8().constData());
        for (const FrameInfo& f : info.caps.formats)
            zlog::Video.detail("%s",
                               QStringLiteral("vinfo:%1; size:%2x%3; fps:%4; fmt:%5(%6); interlaced:%7;")
                                   .arg(f.capIndex)
                                   .arg(f.width)
                                   .arg(f.height)
                                   .arg(f.fps)
                                   .arg(f.pixelFormat)
                                   .arg(f.name)
                                   .arg(f.interlaced ? 1 : 0)
                                   .toUtf8()
                                   .constData());
    }
}

qint8 KDeviceWatch::nextNumber(const QSet<int>& usedLowBits)
{
    // At most seven other listed cameras hold low bits, so one of eight steps is free.
    for (int step = 0; step < 8; ++step) {
        // The counter moves on even past numbers that are skipped. With bits 1 and 2 in use and
        // the counter at 8, it passes 9 and 10 and gives 11.
        ++m_counter;
        // The wrap after 255 keeps the low bits in sequence, as 256 is a multiple of 8.
        const int number = m_counter & 0xff;
        if (!usedLowBits.contains(lowBits(number)))
            return static_cast<qint8>(number);
    }
    return static_cast<qint8>(m_counter & 0xff);
}

// The capabilities are read only here, when an id is first seen. The number is left to
// assignNumbers.
void KDeviceWatch::createRecord(const QString& id, const QString& name)
{
    DEV_INFO info;
    info.devID = id;
    info.devName = name;
    // A failed read keeps what was read.
    m_env.enumerator->cameraCaps(id, info.caps);
    m_records.insert(id, info);
}

DEV_INFO* KDeviceWatch::GetDevInfo(QString id)
{
    auto it = m_records.find(id);
    // Points into the records, so a change made through it changes the record. It should not be
    // kept across a re-read, which may insert others.
    return it == m_records.end() ? nullptr : &it.value();
}

QString KDeviceWatch::getDevName(const QString& id) const
{
    auto it = m_records.find(id);
    // An unknown camera is shown by its id, so the caller has some text in any case.
    return it == m_records.end() ? id : it->devName;
}

QString KDeviceWatch::getDevIdByLUUID(qint8 luuid) const
{
    // Only cameras now listed are searched, so the number of an unplugged one gives an empty id
    // although its record remains.
    for (const QString& id : m_devList) {
        auto it = m_records.find(id);
        if (it != m_records.end() && it->LUUID == luuid)
            return id;
    }
    return QString();
}

qint8 KDeviceWatch::getLUUID(const QString& id) const
{
    auto it = m_records.find(id);
    return it == m_records.end() ? 0 : it->LUUID;
}

const Capabilities* KDeviceWatch::getDevCaps(const QString& id) const
{
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it.value().caps;
}

bool KDeviceWatch::support720P(const QString& id) const
{
    const Capabilities* caps = getDevCaps(id);
    // A camera without a record counts as not supporting the size.
    return caps && caps->maxHeight >= 720;
}

bool KDeviceWatch::support1080P(const QString& id) const
{
    const Capabilities* caps = getDevCaps(id);
    return caps && caps->maxHeight >= 1080;
}
