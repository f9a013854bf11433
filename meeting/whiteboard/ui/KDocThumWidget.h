// The page overview of one board: a scrolling grid of page thumbnails, one button per page
// with its number under the picture. The board shows it instead of the page view when the
// member asks for the overview; a click on a thumbnail makes that page current. The
// button of the current page stays pressed and in sight; every thumbnail takes the first
// page's aspect and the board's rotation; the pictures are freed shortly after the strip
// is hidden, so it costs no picture memory while not shown. GUI thread only.
#pragma once

#include <QScrollArea>
#include <QSize>
#include <QTimer>
#include <QVector>

class FlowLayout;
class KThumLabel;
class QButtonGroup;
class QGraphicsScene;
class QLabel;
class QToolButton;

class KDocThumWidget : public QScrollArea {
    Q_OBJECT
  public:
    static constexpr int kThumbWidth = 245;
    static constexpr int kSpacing = 20;
    static constexpr int kReleaseDelayMs = 100;

    explicit KDocThumWidget(QWidget* parent = nullptr);

    // One thumbnail per page scene (the board owns them); called once, with at least one.
    void setPages(const QList<QGraphicsScene*>& pages);
    // Page rotation in degrees (0, 90, 180, 270); the thumbnails turn with it.
    void setRotation(int degrees);
    int rotation() const { return m_rotation; }
    // Presses the button of a page and brings it into sight; out of range: nothing.
    void setCurrentIndex(int index);
    // The pressed page, -1 when none.
    int currentIndex() const;
    // Drops one page's picture so that it is drawn again from its scene.
    void clearThumPix(int index);
    void setThumbsEnabled(bool enabled);

    int pageCount() const { return m_entries.size(); }
    QSize thumbSize() const { return m_thumbSize; }
    QSize entrySize() const { return m_entrySize; }
    KThumLabel* thumbLabel(int index) const;
    QToolButton* thumbButton(int index) const;
    FlowLayout* flowLayout() const { return m_layout; }
    // The side margin that centres rows of entries entryWidth wide in a container width wide.
    static int sideMargin(int width, int entryWidth);

  signals:
    // The member clicked a thumbnail (also the one already pressed).
    void indexDbClicked();
    void s_updateCurThumPos();

  public slots:
    void onClicked(int index);
    void slot_updateCurThumPos();
    void clearAllThumPix();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct Entry {
        QGraphicsScene* scene = nullptr;
        QWidget* frame = nullptr;
        QToolButton* button = nullptr;
        KThumLabel* thumb = nullptr;
        QLabel* number = nullptr;
    };
    void computeSizes(float aspect);
    void centreGrid();

    QVector<Entry> m_entries;
    FlowLayout* m_layout = nullptr;
    QButtonGroup* m_buttons = nullptr;
    QWidget* m_container = nullptr;
    int m_rotation = 0;
    QSize m_entrySize;
    QSize m_thumbSize;
    float m_aspect = 1.0f;
    QTimer m_release;
};
