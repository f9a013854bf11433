// The presenter's pointer on the other members' pages: a still picture, or an animated
// one pointing towards where the pointer left the visible part. It keeps its size at every
// zoom and lies above every element; the board controller keeps one for the whole run.
#pragma once

#include <QGraphicsPixmapItem>
#include <QMovie>
#include <QObject>

class KHotspotItem : public QObject, public QGraphicsPixmapItem {
    Q_OBJECT
  public:
    explicit KHotspotItem(QGraphicsItem* parent = nullptr);
    ~KHotspotItem() override;

    // A ".gif" path plays (the same one again keeps playing); any other shows still.
    void setPicture(const QString& path);
    QString moviePath() const { return m_movie.fileName(); }
    // The picture for a direction code of the page container (0 on the spot).
    static QString directionPicture(int direction);

  public slots:
    void frameChanged(int n);

  private:
    QMovie m_movie;
};
