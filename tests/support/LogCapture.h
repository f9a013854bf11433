// Reads back what the code under test logged: opens the program log in a test's own
// folder and returns its lines.
#pragma once

#include "external/logging/ztlog.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>

class LogCapture {
  public:
    explicit LogCapture(const QString& dir) : m_mainPath(dir + "log/ZTMeeting.log")
    {
        QDir().mkpath(dir + "log");
        ZtLogOpenRecord record{};
        const QByteArray mainPath = m_mainPath.toUtf8();
        const QByteArray errorPath = (dir + "log/errlogs").toUtf8();
        std::strncpy(record.mainLogPath, mainPath.constData(), sizeof(record.mainLogPath) - 1);
        std::strncpy(record.errorLogPath, errorPath.constData(), sizeof(record.errorLogPath) - 1);
        m_open = ztLogOpen(&record) != 0;
    }
    ~LogCapture() { ztLogClose(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool isOpen() const { return m_open; }

    QStringList lines() const
    {
        ztLogFlush();
        QFile file(m_mainPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The lines that contain any of the given texts, each reduced to the text it
    // contains, in log order.
    QStringList matching(const QStringList& texts) const
    {
        QStringList found;
        for (const QString& line : lines()) {
            for (const QString& text : texts) {
                if (line.contains(text)) {
                    found << text;
                    break;
                }
            }
        }
        return found;
    }

    int count(const QString& text) const { return lines().filter(text).size(); }

    QString mainPath() const { return m_mainPath; }

  private:
    QString m_mainPath;
    bool m_open = false;
};
