// The chat page's pictures: faces and colours picked from pop-ups, screenshots, the
// uploads of a sent message's pictures, the downloads of received ones with the waiting
// picture until the transfer's finish event.
#include "meeting/chat/ChatText.h"
#include "meeting/chat/ui/FaceWidget.h"
#include "meeting/chat/ui/IMUI.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/widgets/IMTexthEdit.h"
#include "meeting/widgets/KFontColorBtn.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextDocument>

namespace {

// A record view less than this many scroll units above its end is kept at the end when a picture
// arrives.
constexpr int kPictureFollowUnits = 3;
const QLatin1String kWaitingPicture(":/Res/wait.png");

} // namespace

// Maps a bare picture name to its full path in the Tmp directory. An empty result means the name
// was refused, and both callers then leave the picture alone.
QString IMUI::receivedPicturePath(const QString& name)
{
    if (!chattext::isSafePictureName(name))
        return QString();
    const QDir tmp(IMTexthEdit::getTmpDir());
    const QString path = QDir::cleanPath(tmp.absoluteFilePath(name));
    // A bare name stays in Tmp; checked again after resolving all the same.
    if (QFileInfo(path).absolutePath() != QFileInfo(tmp.absolutePath()).absoluteFilePath())
        return QString();
    return path;
}

QString IMUI::bodyToDisplayHtml(short senderTermID, const QString& body)
{
    // The callback gives the source under which the record shows a picture, or an empty string if
    // the name fails its check. It also registers the picture with the record and asks for the
    // file, so each call for a body has these effects, even when the message is only stored.
    return chattext::bodyToDisplayHtml(body, [this, senderTermID](bool face, const QString& name) {
        if (face) {
            if (!chattext::isCompiledPicture(name))
                return QString();
            const QString source = QUrl::fromLocalFile(name).toString();
            recordEdit->replaceImg(source);
            return source;
        }
        const QString path = receivedPicturePath(name);
        if (path.isEmpty())
            return QString();
        const QString source = QUrl::fromLocalFile(path).toString();
        // The waiting picture is registered under the final file's URL. When the transfer ends,
        // refreshPicture replaces the picture under that same URL and the message's HTML need not
        // change.
        if (QFileInfo::exists(path))
            recordEdit->replaceImg(source);
        else
            recordEdit->document()->addResource(QTextDocument::ImageResource, QUrl(source),
                                                QImage(kWaitingPicture));
        // A file already here finishes at once; the finish event shows it.
        if (peers.files)
            peers.files->getFile(this, TransFileID(senderTermID, name, 1, 1), path, 0);
        return source;
    });
}

void IMUI::startUploads(const QStringList& pictures)
{
    for (const QString& name : pictures) {
        const QUrl url(name);
        const QString path = url.isLocalFile() ? url.toLocalFile() : name;
        // Queued before the check below, so a picture that is not sent is still registered with
        // the own record by flushPendingPictures.
        pendingPictures.append(name);
        // Only the box's own copies travel: a picture named by pasted text that never
        // became a copy in Tmp stays on this machine.
        if (!IMTexthEdit::isRegistrablePath(path) || path.startsWith(QLatin1Char(':'))) {
            zlog::IM.warning("picture %s is not sent.", path.toLocal8Bit().constData());
            continue;
        }
        if (peers.files)
            peers.files->sendFile(this, TransFileID(myTermID(), QFileInfo(path).fileName(), 1, 0), path, 0);
    }
}

void IMUI::flushPendingPictures()
{
    while (!pendingPictures.isEmpty())
        recordEdit->replaceImg(pendingPictures.takeFirst());
    // Setting the wrap width to its present value makes the text edit lay out its document again,
    // now with the real picture sizes.
    recordEdit->setLineWrapColumnOrWidth(recordEdit->lineWrapColumnOrWidth());
}

void IMUI::refreshPicture(const QString& path)
{
    recordEdit->replaceImg(QUrl::fromLocalFile(path).toString());
    recordEdit->setLineWrapColumnOrWidth(recordEdit->lineWrapColumnOrWidth());
}

bool IMUI::event(QEvent* event)
{
    if (event->type() != kFileFinishEventType)
        return QWidget::event(event);
    // The cast relies on the type check above: only events of kFileFinishEventType may reach it.
    const auto* finished = static_cast<QFileFinishEvent*>(event);
    const QString path = receivedPicturePath(finished->fileID.fileName);
    if (!path.isEmpty()) {
        // The scroll position is read first because the loaded picture can change the height of
        // the record. With a maximum of 500, a value of 498 is 2 units away and follows to the new
        // end, while 497 stays where it is.
        QScrollBar* bar = recordEdit->verticalScrollBar();
        const int value = bar->value();
        const int maximum = bar->maximum();
        refreshPicture(path);
        bar->setValue(maximum - value < kPictureFollowUnits ? bar->maximum() : value);
    }
    // The event counts as handled even if its file name was refused.
    return true;
}

void IMUI::colorBtnClicked(bool bChecked)
{
    // Only the change to checked opens a pop-up; unchecking the button ends here.
    if (!bChecked)
        return;
    auto* popup = new FaceWidget(this, colorButton, FaceWidget::colorConfig());
    popup->setObjectName("imcolor_page");
    connect(popup, &FaceWidget::s_faceSelSig, this, &IMUI::colorSelSlot);
}

void IMUI::faceBtnClicked(bool bChecked)
{
    if (!bChecked)
        return;
    auto* popup = new FaceWidget(this, faceButton, FaceWidget::faceConfig());
    connect(popup, &FaceWidget::s_faceSelSig, this, &IMUI::faceSelSlot);
}

void IMUI::faceSelSlot(QString strName)
{
    const QString source = QUrl::fromLocalFile(strName).toString();
    // The picture is registered before the HTML that names it is inserted, so the document can
    // resolve the source at once. The source is escaped because it stands inside a quoted
    // attribute.
    sendEdit->replaceImg(source);
    sendEdit->insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(source.toHtmlEscaped()));
    sendEdit->setFocus();
}

void IMUI::catchScreenSlot()
{
    // Stays null unless the hide option is checked and a main window getter was supplied.
    QWidget* hide =
        hideWindowAction && hideWindowAction->isChecked() && peers.mainWidget ? peers.mainWidget() : nullptr;
    // True for exactly as long as the capture callback runs.
    catchingScreen = true;
    const QImage image = peers.catchScreen ? peers.catchScreen(this, hide) : QImage();
    catchingScreen = false;
    // Also reached when no capture callback is set, since the image is then null.
    if (image.isNull())
        return;
    // The message refers to a picture by file URL, so the image has to be a file in Tmp before it
    // can be inserted; startUploads later turns that URL back into a path.
    const QString path = IMTexthEdit::saveTmpImage(image);
    if (path.isEmpty()) {
        zlog::IM.warning("catchScreen save image %s fail.", path.toLocal8Bit().constData());
        return;
    }
    const QString url = QUrl::fromLocalFile(path).toString();
    sendEdit->replaceImg(url);
    sendEdit->insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(url.toHtmlEscaped()));
    sendEdit->setLineWrapColumnOrWidth(sendEdit->lineWrapColumnOrWidth());
    sendEdit->setFocus();
}
