/*
 * Shows chat text whose pictures must be registered with the document before the text naming them
 * is laid out. Insertion and paste register a picture through replaceImg() and then insert an
 * image tag with the same name; loadResource() answers just data: URLs. The mouse handlers find
 * the picture under the pointer through cursorAt() and select it, and that selection is what the
 * double click and the save command work on. A read-only box registers its pictures again from
 * their files when its width changes.
 */
#include "meeting/widgets/IMTexthEdit.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/widgets/GuardedTextDocument.h"
#include "meeting/widgets/MypicsWidget.h"
#include "meeting/widgets/SaveFileAsk.h"
#include "platform/FileHelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolTip>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace {

QString pathOfName(const QString& name)
{
    const QUrl url(name);
    return url.isLocalFile() ? url.toLocalFile() : name;
}

} // namespace

IMTexthEdit::IMTexthEdit(QWidget* parent) : QTextBrowser(parent)
{
    // Replaces the browser's own document, so that text set later is parsed and laid out by one
    // that loads data: URLs and nothing else.
    setDocument(new GuardedTextDocument(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &IMTexthEdit::customContextMenuRequestedSlot);
    scaleMark.load(QStringLiteral(":/Res/scale.png"));
}

QString IMTexthEdit::getTmpDir()
{
    // Worked out again on each call: if the working directory changed, pictures saved earlier
    // would no longer count as lying in Tmp.
    const QString dir = QDir::current().absoluteFilePath(QStringLiteral("Tmp"));
    makePrivateDir(dir);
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
    makePrivateFile(path);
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

bool IMTexthEdit::isRegistrablePath(const QString& path)
{
    // Compiled paths have no canonical form on disk to compare, so one that climbs with ".." is
    // refused outright.
    if (path.startsWith(QLatin1Char(':')))
        return !path.contains(QLatin1String(".."));
    // The canonical path has links and ".." resolved, and is empty for a file that does not exist,
    // which is refused. The slash added to the folder matters: without it "/a/Tmp2/x.jpg" would
    // pass as lying in "/a/Tmp".
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString tmp = QFileInfo(getTmpDir()).canonicalFilePath();
    return !canonical.isEmpty() && !tmp.isEmpty() && canonical.startsWith(tmp + QLatin1Char('/'));
}

bool IMTexthEdit::isImageFile(const QString& path)
{
    // Goes by the suffix alone; whether the file really holds a picture shows when it is loaded.
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") ||
                             suffix == QLatin1String("jpeg") || suffix == QLatin1String("bmp"));
}

QString IMTexthEdit::toLocalImageUrl(const QString& name)
{
    QString path = pathOfName(name);
    if (path.startsWith(QLatin1String("http://"))) {
        path = QStringLiteral(":/Res/services.png");
    } else if (!path.startsWith(QLatin1String(":/Res/")) && !path.startsWith(getTmpDir())) {
        // A file that cannot be read as a picture gives a null image and so an empty copy. The
        // path then stays as it was, and replaceImg() refuses it later because it lies outside
        // Tmp.
        const QString copy = saveTmpImage(QImage(path));
        if (copy.isEmpty())
            zlog::IM.warning("image %s format error.", path.toLocal8Bit().constData());
        else
            path = copy;
    }
    return QUrl::fromLocalFile(path).toString();
}

int IMTexthEdit::imageKind(const QTextCharFormat& format)
{
    if (!format.isImageFormat() || !format.toImageFormat().isValid())
        return 0;
    return format.toImageFormat().name().startsWith(QLatin1Char(':')) ? 1 : 2;
}

bool IMTexthEdit::cursorAt(const QPoint& viewportPos, QTextCursor& cursor)
{
    // The layout counts from the top of the document, the mouse from the visible part: y 10 in a
    // box scrolled down by 200 is 210.
    const QPointF docPos(viewportPos.x() + horizontalScrollBar()->value(),
                         viewportPos.y() + verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(docPos, Qt::ExactHit);
    if (position < 0)
        return false;
    cursor = textCursor();
    cursor.setPosition(position);
    if (cursor.atEnd())
        return false;
    // Selects the character that was hit. charFormat() describes the character before the cursor,
    // so for a hit at 4 the cursor must stand at 5 to give the format of the picture at 4.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return true;
}

int IMTexthEdit::imageKindAt(const QPoint& viewportPos)
{
    QTextCursor cursor;
    return cursorAt(viewportPos, cursor) ? imageKind(cursor.charFormat()) : 0;
}

bool IMTexthEdit::selectImageAt(const QPoint& viewportPos)
{
    QTextCursor cursor;
    if (!cursorAt(viewportPos, cursor) || imageKind(cursor.charFormat()) == 0)
        return false;
    setTextCursor(cursor);
    return true;
}

void IMTexthEdit::insertPicture(const QString& name)
{
    // Registering comes first: once the tag is inserted the layout asks for the picture, and an
    // unregistered file name gets nothing from loadResource(). The tag must carry the very name
    // used here.
    replaceImg(name);
    insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(name.toHtmlEscaped()));
}

bool IMTexthEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return !isReadOnly() && QTextBrowser::canInsertFromMimeData(source);
}

void IMTexthEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    // The order of the cases decides when the clipboard offers several forms: picture data wins
    // over HTML, HTML over plain text, and file URLs come last.
    if (source->hasImage()) {
        const QString path = saveTmpImage(qvariant_cast<QImage>(source->imageData()));
        if (!path.isEmpty())
            insertPicture(QUrl::fromLocalFile(path).toString());
        return;
    }
    if (source->hasHtml()) {
        // Only text, line breaks and pictures of pasted formatted text are kept; parsing it
        // reads no file its backgrounds name.
        GuardedTextDocument scratch;
        scratch.setHtml(source->html());
        QString html;
        QStringList names;
        // Rebuilds the text fragment by fragment. Fonts and colours are dropped and the text is
        // escaped again, so a typed "<" stays a character; each block ends in a line break, as
        // "<b>Hi</b>" becomes "Hi<br/>".
        for (QTextBlock block = scratch.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                if (format.isImageFormat() && format.toImageFormat().isValid()) {
                    const QString name = toLocalImageUrl(format.toImageFormat().name());
                    replaceImg(name);
                    html += QStringLiteral("<img src=\"%1\"/>").arg(name.toHtmlEscaped());
                } else {
                    html += fragment.text().toHtmlEscaped();
                }
            }
            html += QLatin1String("<br/>");
        }
        insertHtml(html);
        return;
    }
    // Plain text proper: Qt also offers a URL list as text, which the next case takes.
    if (source->hasFormat(QStringLiteral("text/plain")) && !source->text().isEmpty()) {
        QTextBrowser::insertFromMimeData(source);
        return;
    }
    for (const QUrl& url : source->urls()) {
        if (url.isLocalFile() && isImageFile(url.toLocalFile()))
            insertPicture(toLocalImageUrl(url.toLocalFile()));
    }
}

bool IMTexthEdit::canPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return false;
    // When the clipboard has URLs, the first one alone decides: a picture followed by a text file
    // allows pasting, and insertFromMimeData() then skips the text file.
    const QList<QUrl> urls = data->urls();
    if (!urls.isEmpty())
        return urls.first().isLocalFile() && isImageFile(urls.first().toLocalFile());
    if (data->hasHtml() && !data->html().isEmpty())
        return true;
    if (data->hasText() && !data->text().isEmpty())
        return true;
    return data->hasImage();
}

void IMTexthEdit::mousePressEvent(QMouseEvent* event)
{
    QTextBrowser::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Set by the left button only. A right click leaves the flag as it was, so the context menu
    // still knows of a picture selected before.
    imageSelected = false;
    imageSelected = selectImageAt(event->position().toPoint());
}

void IMTexthEdit::mouseMoveEvent(QMouseEvent* event)
{
    QTextBrowser::mouseMoveEvent(event);
    if (imageKindAt(event->position().toPoint()) == 2)
        QToolTip::showText(event->globalPosition().toPoint(), tr("Double click to view orginal image"));
    else
        QToolTip::hideText();
}

void IMTexthEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press that began the double click has already selected the picture, so the text cursor
    // gives its format. The viewer gets the path of the file, not the scaled image registered with
    // the document.
    const QTextCharFormat format = textCursor().charFormat();
    if (imageKind(format) == 0) {
        QTextBrowser::mouseDoubleClickEvent(event);
        return;
    }
    MypicsWidget::showPicture(pathOfName(format.toImageFormat().name()), this);
}

void IMTexthEdit::dragEnterEvent(QDragEnterEvent*)
{
    // Nothing is dropped on a chat box.
}

void IMTexthEdit::saveImageAs()
{
    // Works on the picture selected at that moment, so the context menu must keep the selection
    // until its entry has run.
    const QTextCharFormat format = textCursor().charFormat();
    const QString name = format.isImageFormat() ? format.toImageFormat().name() : QString();
    if (name.isEmpty())
        return;
    savePictureAs(this, pathOfName(name));
}

void IMTexthEdit::replaceImg(const QString& name)
{
    const QString path = pathOfName(name);
    if (!isRegistrablePath(path)) {
        zlog::IM.warning("replaceImg load image %s fail", path.toLocal8Bit().constData());
        return;
    }
    // Read from the file each time, so a box that grows again gets a sharper picture than one
    // scaled up from the last size.
    QImage image(path);
    if (image.isNull()) {
        zlog::IM.warning("replaceImg load image %s fail", path.toLocal8Bit().constData());
        return;
    }
    // A box 450 wide has a limit of 400, so an 800x600 picture is registered as 400x300. A box of
    // 50 or less gives no usable limit, and the picture keeps its size.
    const int limit = width() - 50;
    if (limit > 0 && image.width() > limit) {
        image = image.scaledToWidth(limit, Qt::FastTransformation);
        if (!scaleMark.isNull()) {
            QPainter painter(&image);
            painter.drawImage(image.width() - scaleMark.width(), image.height() - scaleMark.height(),
                              scaleMark);
        }
    }
    // Registering a name again replaces its earlier image; this is how rescaleImages() works.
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
    // Replacing resources does not move any text. Setting the wrap width, even to the value it
    // has, makes the editor lay the document out with the new picture sizes.
    setLineWrapColumnOrWidth(lineWrapColumnOrWidth());
}

void IMTexthEdit::clearView()
{
    clear();
    emit viewCleared();
}

void IMTexthEdit::customContextMenuRequestedSlot(const QPoint& pos)
{
    // An editable box's standard menu has seven entries or more; a view's has fewer and
    // offers "Clear", which empties the view only.
    const QPoint global = viewport()->mapToGlobal(pos);
    // A picture selected by an earlier left click counts too, even if the right click fell beside
    // it; selectImageAt() then finds nothing and leaves that selection in place.
    if (imageKindAt(pos) != 0 || imageSelected) {
        selectImageAt(pos);
        std::unique_ptr<QMenu> menu(createStandardContextMenu(pos));
        // Counted before the save entry is added: a view's menu of 6 entries would otherwise reach
        // 7 and pass for that of an editable box.
        const int n = menu->actions().size();
        QAction* save = menu->addAction(tr("Save picture as"), this, &IMTexthEdit::saveImageAs);
        QAction* clearing = n < 7 ? menu->addAction(tr("Clear"), this, &IMTexthEdit::clearView) : nullptr;
        menu->exec(global);
        delete save;
        delete clearing;
        // The selection served the menu alone. exec() returns after the chosen entry has run, so
        // it can be dropped now.
        imageSelected = false;
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
        return;
    }
    std::unique_ptr<QMenu> menu(createStandardContextMenu(pos));
    if (menu->actions().size() >= 7) {
        const bool pasteOk = canPaste();
        // The paste entry is recognised by the shortcut in its text, since its name changes with
        // the language.
        for (QAction* action : menu->actions())
            if (action->text().contains(QLatin1String("Ctrl+V"), Qt::CaseInsensitive))
                action->setEnabled(pasteOk);
        menu->exec(global);
        return;
    }
    QAction* clearing = menu->addAction(tr("Clear"), this, &IMTexthEdit::clearView);
    menu->exec(global);
    delete clearing;
}
