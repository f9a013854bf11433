#pragma once

#include <QImage>
#include <QTextBrowser>

class QPoint;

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
    // the box's width minus 50 with the scale mark in its corner when it is wider.
    void replaceImg(const QString& name);
    void moveCursorToEnd();

    // "Tmp" of the current directory (the program directory), absolute, created.
    static QString getTmpDir();
    // "<Tmp>/{uuid}.jpg".
    static QString newTmpImagePath();
    // Saves the picture as a new JPEG in Tmp and returns its path; empty for a null
    // picture or a failed save (logged).
    static QString saveTmpImage(const QImage& image);

  protected slots:
    void customContextMenuRequestedSlot(const QPoint& pos);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rescaleImages();

    // Painted into the corner of every picture that had to be scaled down to the box.
    QImage scaleMark;
    bool imageSelected = false;
};
