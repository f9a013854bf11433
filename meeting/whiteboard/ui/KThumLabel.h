// A page scene shown as a thumbnail picture. The picture is rendered on the first paint at
// the widget's size and kept until the size changes or it is cleared; a scene change
// while the label shows clears it a moment later, so tiles follow what members draw.
// GUI thread only.
#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QGraphicsScene;

class KThumLabel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRedrawDelayMs = 500;

    explicit KThumLabel(QWidget* parent = nullptr);
    KThumLabel(QGraphicsScene* scene, QWidget* parent);

    // The scene to show; set before the label is first painted.
    void setScene(QGraphicsScene* scene);
    // Drops the picture: the next paint renders the page again.
    void clearImage();
    bool hasImage() const { return !m_picture.isNull(); }
    // How many times the page was rendered, for support logs and tests.
    int renderCount() const { return m_renders; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void render();

    QImage m_picture;
    QPointer<QGraphicsScene> m_scene;
    QTimer m_redraw;
    int m_renders = 0;
};
