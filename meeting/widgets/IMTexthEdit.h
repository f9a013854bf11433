#pragma once

#include <QImage>
#include <QTextBrowser>

class QPoint;

// The chat's rich-text box. One class serves as the editable send box, the read-only
// record views and the problem report's text box, so everything that concerns pictures
// and the box's own context menu lives here.
class IMTexthEdit : public QTextBrowser {
    Q_OBJECT

  public:
    explicit IMTexthEdit(QWidget* parent = nullptr);

    const QImage& scaleMarkImage() const { return scaleMark; }
    bool isImageSelected() const { return imageSelected; }

  protected slots:
    void customContextMenuRequestedSlot(const QPoint& pos);

  private:
    // Painted into the corner of every picture that had to be scaled down to the box.
    QImage scaleMark;
    bool imageSelected = false;
};
