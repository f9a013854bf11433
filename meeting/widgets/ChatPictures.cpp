/*
 * Stores chat pictures as files and makes them available to a text box's document, so that its
 * text can refer to them by URL.
 */
#include "meeting/widgets/ChatPictures.h"

#include "meeting/core/base/ModuleLog.h"

#include <QDir>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QUuid>

QString saveImageToTmp(const QImage& image)
{
    // The folder lies under the current working directory and is created on demand.
    const QString dir = QDir::current().absoluteFilePath("Tmp");
    QDir().mkpath(dir);
    const QString path = QStringLiteral("%1/%2.jpg").arg(dir, QUuid::createUuid().toString());
    if (image.isNull() || !image.save(path, "JPG")) {
        zlog::IM.warning("save image %s fail.", path.toUtf8().constData());
        return QString();
    }
    return path;
}

void moveCursorToEnd(QTextEdit* edit)
{
    // textCursor() returns a copy, so the move takes effect only through setTextCursor().
    // MoveAnchor leaves nothing selected.
    QTextCursor cursor = edit->textCursor();
    if (cursor.atEnd())
        return;
    cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
    edit->setTextCursor(cursor);
}

void addImageResource(QTextEdit* edit, const QString& path)
{
    const QImage image(path);
    if (!image.isNull())
        edit->document()->addResource(QTextDocument::ImageResource, QUrl::fromLocalFile(path), image);
}
