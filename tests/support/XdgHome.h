// A private desktop home for one test: XDG data, config and system folders inside the
// test's program directory, and no desktop session variables, so the xdg-utils tools run
// in their generic mode and never see the real user's associations.
#pragma once

#include "support/TempProgramDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

class XdgHomeTest : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        static const char* const kSessionVars[] = {
            "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DE",
            "KDE_SESSION_VERSION"};
        for (const char* name : kSessionVars)
            unsetenv(name);
        for (const char* sub : {"data", "config", "sysdata", "sysconfig"})
            QDir(programDir.path()).mkpath(sub);
        setenv("HOME", programDir.path().toUtf8().constData(), 1);
        setenv("XDG_DATA_HOME", (programDir.path() + "data").toUtf8().constData(), 1);
        setenv("XDG_CONFIG_HOME", (programDir.path() + "config").toUtf8().constData(), 1);
        setenv("XDG_DATA_DIRS", (programDir.path() + "sysdata").toUtf8().constData(), 1);
        setenv("XDG_CONFIG_DIRS", (programDir.path() + "sysconfig").toUtf8().constData(), 1);
    }

    // A stand-in launcher that appends one line per start: its argument count, then each
    // argument between brackets.
    QString makeStandIn(const QString& name = "launcher")
    {
        const QString path = programDir.file(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // The line is built first and written with one call, so starts that run
        // side by side never mix their lines.
        file.write("#!/bin/sh\nline=\"$#\"\nfor a in \"$@\"; do line=\"$line [$a]\"; done\n"
                   "printf '%s\\n' \"$line\" >> \"" +
                   record().toUtf8() + "\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString record() const { return programDir.file("starts.txt"); }

    QString readRecord() const
    {
        QFile file(record());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Waits until the record holds `lines` lines (a started program runs on its own).
    bool waitForStarts(int lines) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (readRecord().count('\n') >= lines)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};
