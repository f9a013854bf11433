// Helpers of the portal window tests: one program directory for the whole process (the
// settings store keeps the folder it was first opened in), answering the next modal
// dialog, and a stand-in launcher that records its arguments.
#pragma once

#include "meeting/core/settings/AppDataSaveFile.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// The process's program directory ("…/"), made on first use.
inline QString sharedProgramDir()
{
    static std::unique_ptr<QTemporaryDir> dir = [] {
        auto made = std::make_unique<QTemporaryDir>();
        qputenv("ZENTOR_PROGRAM_DIR", made->path().toUtf8() + "/");
        return made;
    }();
    return dir->path() + "/";
}

// Clears the settings the portal pages read, so each test starts from nothing.
inline void clearPortalSettings()
{
    sharedProgramDir();
    CAppDataSaveFile* store = getAppDataSaveFile();
    for (int id : {AppData::loginUsers, AppData::meetList, AppData::bridgeType, AppData::cfgMeetSvr})
        store->setCString(id, nullptr);
    for (int id : {AppData::autoLogin, AppData::showMgrInSysTray, AppData::isMeetingBridge,
                   AppData::useCfgMeetSvr, AppData::netProtocol})
        store->setCString(id, nullptr);
}

// Runs handle on the next application-modal widget (other than the ones open now) once
// it shows; the handler closes it. Returns at once; the watch ends with the object it
// returns, so a handler never runs after what it captured has gone.
[[nodiscard]] inline std::unique_ptr<QTimer> onNextModal(std::function<void(QWidget*)> handle)
{
    QWidget* before = QApplication::activeModalWidget();
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QTimer* watch = timer.get();
    QObject::connect(watch, &QTimer::timeout, [watch, before, handle] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !modal->isVisible())
            return;
        watch->stop();
        handle(modal);
    });
    timer->start();
    return timer;
}

// The launcher stand-in of the program directory: writes each argument on its own line.
inline bool writeLauncherStandIn(const QString& path, const QString& record)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"%1\"\n")
                   .arg(record)
                   .toUtf8());
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
