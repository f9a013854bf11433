#pragma once

#include <QImage>
#include <QTextBrowser>

class QMimeData;
class QPoint;
class QTextCharFormat;
class QTextCursor;

// The chat's rich-text box. One class serves as the editable send box, the read-only
// record views and the problem report's text box, so everything that concerns pictures
// and the box's own context menu lives here. A box shows only pictures registered with
// its document (and data: URLs): it never loads a resource a text names.
class IMTexthEdit : public QTextBrowser {
    Q_OBJECT

  public:
    explicit IMTexthEdit(QWidget* parent = nullptr);

    const QImage& scaleMarkImage() const { return scaleMark; }
    bool isImageSelected() const { return imageSelected; }

    // Registers the picture a name (a local-file URL or a path) points to, scaled down to
    // the box's width minus 50 with the scale mark in its corner when it is wider. Only
    // pictures in Tmp and compiled pictures (":/") are registered.
    void replaceImg(const QString& name);
    void moveCursorToEnd();
    // Registers every picture the document names again and lays it out.
    void rescaleImages();

    // The name a picture is inserted under: a JPEG copy in Tmp unless it lies in Tmp or
    // among the compiled pictures already; "http://" pictures become the services picture.
    static QString toLocalImageUrl(const QString& name);
    // An existing png, jpg, jpeg or bmp file.
    static bool isImageFile(const QString& path);
    // Whether path lies in Tmp or among the compiled pictures.
    static bool isRegistrablePath(const QString& path);
    // 0 not a picture, 1 a compiled picture named ":...", 2 any other picture.
    static int imageKind(const QTextCharFormat& format);
    int imageKindAt(const QPoint& viewportPos);
    bool canPaste() const;

    // "Tmp" of the current directory (the program directory), absolute, created.
    static QString getTmpDir();
    // "<Tmp>/{uuid}.jpg".
    static QString newTmpImagePath();
    // Saves the picture as a new JPEG in Tmp and returns its path; empty for a null
    // picture or a failed save (logged).
    static QString saveTmpImage(const QImage& image);

  public slots:
    void customContextMenuRequestedSlot(const QPoint& pos);
    void saveImageAs();
    // The menu's "Clear": empties the box and tells whoever keeps count of its contents.
    void clearView();

  signals:
    void viewCleared();

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

  private:
    bool cursorAt(const QPoint& viewportPos, QTextCursor& cursor);
    bool selectImageAt(const QPoint& viewportPos);
    void insertPicture(const QString& name);

    // Painted into the corner of every picture that had to be scaled down to the box.
    QImage scaleMark;
    bool imageSelected = false;
};
