#include "meeting/mainwindow/ui/settings/tabPath.h"

#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/mainwindow/forms/ui_sysSettingForm.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

tabPath::tabPath(systemSettingDlg* host) : tabBase(host)
{
    load();
    connectUi();
}

void tabPath::load()
{
    m_savedPath = fullMeetUi::getLastSavePath();
    ui()->linePath->setText(m_savedPath);
}

void tabPath::connectUi()
{
    connect(ui()->BrowseDirBtn, &QToolButton::clicked, this, &tabPath::slot_Browse);
    connect(ui()->OpenDirBtn, &QToolButton::clicked, this, &tabPath::slot_Open);
}

void tabPath::slot_Browse()
{
    const QString dir =
        QFileDialog::getExistingDirectory(host(), tr("Save contents"), ui()->linePath->text(),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!dir.isEmpty())
        ui()->linePath->setText(dir);
}

void tabPath::slot_Open()
{
    // The typed text only names a folder to show: it never reaches a command line.
    const QFileInfo info(ui()->linePath->text());
    if (info.isAbsolute() && info.isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

int tabPath::apply()
{
    const QString text = ui()->linePath->text();
    if (text == m_savedPath)
        return 0;
    // An empty field falls back to the documents folder when the folder is next asked for.
    if (!text.isEmpty()) {
        // A relative folder would land wherever the program happens to run.
        if (QDir::isRelativePath(text))
            return 1;
        if (!QDir(text).exists() && !QDir(text).mkpath(text))
            return 1;
    }
    m_savedPath = text;
    getAppDataSaveFile()->setString(AppData::lastSavePath, text);
    return 0;
}
