// The cameras of the run: the current list (at most 8, in the system's order) and a
// record of every camera seen since the start, with its local number and capture
// formats. A udev monitor on "video4linux" tells of cameras plugged in and removed, and
// a watch on "TestCfg.ini" of a changed synthetic camera list; each event reads the list
// again a second later and announces it when it changed.
#pragma once

#include "meeting/video/CameraFormats.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class QFileSystemWatcher;
class QSocketNotifier;
struct udev;
struct udev_monitor;

struct DEV_INFO {
    QString devID;
    QString devName;
    qint8 LUUID = 0;
    Capabilities caps;
};

// Where the watcher reads the cameras; tests give their own.
class CameraEnumerator {
  public:
    virtual ~CameraEnumerator() = default;
    // (identifier, display name) of every camera in the system's order; false when the
    // enumeration failed.
    virtual bool listCameras(QList<QPair<QString, QString>>& out) = 0;
    virtual bool cameraCaps(const QString& id, Capabilities& caps) = 0;
};

// The machine's cameras (VideoDevices.h) through the process's settings store.
CameraEnumerator& systemCameraEnumerator();

struct DeviceWatchEnv {
    CameraEnumerator* enumerator = nullptr; // null: the machine's cameras
    int rereadDelayMs = 1000;
    // The file whose changes also mean a changed camera list; empty: none.
    QString testCfgPath;
    bool useUdev = true;
};

class KDeviceWatch : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMaxCameras = 8;

    explicit KDeviceWatch(DeviceWatchEnv env = DeviceWatchEnv());
    ~KDeviceWatch() override;

    // Starts listening and reads the list once, without a signal.
    void startWatch();
    // A camera arrived or went: the list is read again after the delay.
    void deviceEvent();

    const QStringList& devList() const { return m_devList; }
    QString getDevName(const QString& id) const;
    QString getDevIdByLUUID(qint8 luuid) const;
    qint8 getLUUID(const QString& id) const;
    const Capabilities* getDevCaps(const QString& id) const;
    bool support720P(const QString& id) const;
    bool support1080P(const QString& id) const;

  signals:
    void s_deviceChange();

  public slots:
    void slot_getDevs();
    DEV_INFO* GetDevInfo(QString id);

  private:
    void readDevList();
    void createRecord(const QString& id, const QString& name);
    void assignNumbers(const QStringList& listed, const QList<QPair<QString, QString>>& all);
    qint8 nextNumber(const QSet<int>& usedLowBits);
    void startUdev();
    void stopUdev();
    void onUdevReadable();
    void watchTestCfg();

    DeviceWatchEnv m_env;
    QStringList m_devList;
    QMap<QString, DEV_INFO> m_records;
    quint16 m_counter = 0;
    bool m_started = false;

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    QFileSystemWatcher* m_fileWatch = nullptr;
};
