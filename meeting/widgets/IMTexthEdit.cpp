#include "meeting/widgets/IMTexthEdit.h"

#include "meeting/core/base/ModuleLog.h"

#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QUuid>

namespace {

QString pathOfName(const QString& name)
{
    const QUrl url(name);
    return url.isLocalFile() ? url.toLocalFile() : name;
}

} // namespace

IMTexthEdit::IMTexthEdit(QWidget* parent) : QTextBrowser(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &IMTexthEdit::customContextMenuRequestedSlot);
    scaleMark.load(QStringLiteral(":/Res/scale.png"));
}

QString IMTexthEdit::getTmpDir()
{
    const QString dir = QDir::current().absoluteFilePath(QStringLiteral("Tmp"));
    QDir().mkpath(dir);
    return dir;
}

QString IMTexthEdit::newTmpImagePath()
{
    return QStringLiteral("%1/%2.jpg").arg(getTmpDir(), QUuid::createUuid().toString());
}

QString IMTexthEdit::saveTmpImage(const QImage& image)
{
    if (image.isNull())
        return QString();
    const QString path = newTmpImagePath();
    if (!image.save(path, "JPG")) {
        zlog::IM.error("save image %s fail.", path.toLocal8Bit().constData());
        return QString();
    }
    return path;
}

void IMTexthEdit::moveCursorToEnd()
{
    QTextCursor cursor = textCursor();
    if (cursor.atEnd())
        return;
    cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}

void IMTexthEdit::replaceImg(const QString& name)
{
    const QString path = pathOfName(name);
    QImage image(path);
    if (image.isNull()) {
        zlog::IM.warning("replaceImg load image %s fail", path.toLocal8Bit().constData());
        return;
    }
    const int limit = width() - 50;
    if (limit > 0 && image.width() > limit) {
        image = image.scaledToWidth(limit, Qt::FastTransformation);
        if (!scaleMark.isNull()) {
            QPainter painter(&image);
            painter.drawImage(image.width() - scaleMark.width(), image.height() - scaleMark.height(),
                              scaleMark);
        }
    }
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
}

QVariant IMTexthEdit::loadResource(int type, const QUrl& name)
{
    // Registered pictures are found before this is asked; texts from other members
    // must not make the box read files or reach the network.
    if (name.scheme() == QLatin1String("data"))
        return QTextBrowser::loadResource(type, name);
    return QVariant();
}

void IMTexthEdit::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    // A view follows its width with its pictures; the send box keeps the scaling its
    // pictures got when they were inserted.
    if (isReadOnly() && event->size().width() != event->oldSize().width())
        rescaleImages();
}

void IMTexthEdit::rescaleImages()
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.toImageFormat().isValid())
                replaceImg(format.toImageFormat().name());
        }
    }
    setLineWrapColumnOrWidth(lineWrapColumnOrWidth());
}

void IMTexthEdit::customContextMenuRequestedSlot(const QPoint& pos)
{
    // The editable box offers editing; the record views only copying.
    QMenu menu(this);
    if (!isReadOnly()) {
        menu.addAction(tr("Cut"), this, &QTextEdit::cut)->setEnabled(textCursor().hasSelection());
    }
    menu.addAction(tr("Copy"), this, &QTextEdit::copy)->setEnabled(textCursor().hasSelection());
    if (!isReadOnly()) {
        menu.addAction(tr("Paste"), this, &QTextEdit::paste)->setEnabled(canPaste());
    }
    menu.addSeparator();
    menu.addAction(tr("Select all"), this, &QTextEdit::selectAll);
    menu.exec(viewport()->mapToGlobal(pos));
}
