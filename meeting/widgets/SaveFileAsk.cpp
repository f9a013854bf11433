/*
 * Gets a target file name from the Qt dialog or from a function set in its place, and saves
 * pictures on top of that. Both ways receive the same completed start name.
 */
#include "meeting/widgets/SaveFileAsk.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>

namespace {

SaveFileAnswer& answerSlot()
{
    static SaveFileAnswer answer;
    return answer;
}

} // namespace

QString askSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                        const QString& filter)
{
    // A bare name would be taken in the working directory, the program folder.
    const QString start = QFileInfo(proposed).isRelative() ? getDocumentsDir() + proposed : proposed;
    // An empty std::function tests false, which leads to the real dialog.
    if (answerSlot())
        return answerSlot()(parent, caption, start, filter);
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

void setSaveFileAnswer(SaveFileAnswer answer)
{
    answerSlot() = std::move(answer);
}

namespace {

// The texts of saving a chat picture, in the catalogue context of the chat's input box.
struct PictureTexts {
    // Gives the struct a static tr() bound to this context, so the texts are looked up there
    // without needing the class itself.
    Q_DECLARE_TR_FUNCTIONS(IMTexthEdit)
};

} // namespace

void savePictureAs(QWidget* parent, const QString& path)
{
    const QString target =
        askSaveFileName(parent, PictureTexts::tr("Save pictures"), QStringLiteral("Unnamed.jpg"),
                        PictureTexts::tr("Image files (*.jpg);; Image files (*.bmp)"));
    if (target.isEmpty())
        return;
    if (QFile::exists(target))
        QFile::remove(target);
    QImage picture;
    // An unreadable source ends the test before save() runs. save() gets no format and takes it
    // from the target's suffix, so a name with an unknown suffix or none ends in the failure
    // message too.
    if (!picture.load(path) || !picture.save(target)) {
        ZTMsgBox::information(parent, PictureTexts::tr("Err"), PictureTexts::tr("Failed to save picture!"), 1,
                              0, -1);
        zlog::IM.error("save image %s to %s fail.", path.toLocal8Bit().constData(),
                       target.toLocal8Bit().constData());
    }
}
