// The link cells' text of the net-disk page's server rows.
#pragma once

#include <QLabel>
#include <QString>

// A link of a server row as plain text, underlined in the palette's link colour, grey when
// it leads nowhere; a left click on it emits linkActivated() with where it leads. A long
// listing shows hundreds of them: a rich-text label would build and lay out a document for
// each, most of the listing's cost.
class RowLink : public QLabel {
    Q_OBJECT
  public:
    RowLink(QWidget* parent, const char* name, Qt::Alignment alignment);
    // The text shown and where it leads; an empty `href` shows an inert grey text.
    void setLink(const QString& text, const QString& href);
    const QString& href() const { return m_href; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString m_href;
    bool m_pressed = false;
};
