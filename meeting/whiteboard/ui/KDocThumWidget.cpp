/*
 * Lays out one checkable button per page in a centred, scrolling grid and keeps the checked one in
 * sight. setPages fills the grid once, and the button group's ids equal the page indexes, so the
 * group itself holds the current page. Rotation, resizing and showing all recompute the side
 * margins through centreGrid. Hiding starts a short timer that drops the pictures, and each
 * KThumLabel renders its page again when it is next painted.
 */
#include "meeting/whiteboard/ui/KDocThumWidget.h"

#include "meeting/whiteboard/ui/FlowLayout.h"
#include "meeting/whiteboard/ui/KThumLabel.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"

#include <QButtonGroup>
#include <QGraphicsScene>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

KDocThumWidget::KDocThumWidget(QWidget* parent) : QScrollArea(parent)
{
    setFrameStyle(0);
    m_container = new QWidget(this);
    m_container->setObjectName("Oid_DocThumContainer");
    m_layout = new FlowLayout(m_container, kSpacing, kSpacing, kSpacing);
    setWidgetResizable(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(m_container);
    m_buttons = new QButtonGroup(this);
    // Every re-layout that changes the scroll range brings the current page back into sight.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &KDocThumWidget::s_updateCurThumPos);
    // The signal is relayed to the slot through the event queue, so scrolling happens after the
    // layout pass that changed the range has finished, not in the middle of it.
    connect(this, &KDocThumWidget::s_updateCurThumPos, this, &KDocThumWidget::slot_updateCurThumPos,
            Qt::QueuedConnection);
    m_release.setSingleShot(true);
    connect(&m_release, &QTimer::timeout, this, &KDocThumWidget::clearAllThumPix);
}

void KDocThumWidget::computeSizes(float aspect)
{
    // A zero or negative aspect would break the division below, so it counts as square.
    m_aspect = aspect > 0 ? aspect : 1.0f;
    // For a 1280 x 720 page the thumbnail is 245 x 137 and the entry 249 x 171. Turned by 90
    // degrees they become 137 x 245 and 141 x 279. The extra 4 and 34 match the button's 2 pixel
    // margins and the 30 pixel number label.
    m_thumbSize = QSize(kThumbWidth, int(kThumbWidth / m_aspect));
    if (m_rotation == 90 || m_rotation == 270)
        m_thumbSize.transpose();
    m_entrySize = m_thumbSize + QSize(4, 34);
}

void KDocThumWidget::setPages(const QList<QGraphicsScene*>& pages)
{
    // A second call, or one with no pages, changes nothing: the grid is filled once and its
    // entries are not replaced.
    if (pages.isEmpty() || !m_entries.isEmpty())
        return;
    m_rotation = 0;
    const QRectF first = pages.first() ? pages.first()->sceneRect() : QRectF();
    // A null first page or one with an empty scene rectangle has height 0 and falls back to a
    // square thumbnail.
    computeSizes(first.height() > 0 ? float(first.width() / first.height()) : 1.0f);
    for (int i = 0; i < pages.size(); ++i) {
        Entry e;
        e.scene = pages[i];
        e.button = new QToolButton;
        e.button->setCheckable(true);
        e.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        e.button->setObjectName("Oid_ThumViewBtn");
        e.frame = createShadowFrame(e.button);
        e.frame->setParent(m_container);
        e.frame->setFixedSize(m_entrySize);
        m_layout->addWidget(e.frame);
        auto* box = new QVBoxLayout(e.button);
        box->setContentsMargins(2, 2, 2, 2);
        box->setSpacing(0);
        e.thumb = new KThumLabel(e.scene, e.button);
        box->addWidget(e.thumb);
        e.number = new QLabel(QString::number(i + 1), e.button);
        e.number->setFixedHeight(30);
        e.number->setAlignment(Qt::AlignCenter);
        box->addWidget(e.number);
        m_entries.append(e);
        // The id is the page index, counted from 0, while the label under the picture counts from
        // 1. currentIndex relies on this.
        m_buttons->addButton(e.button, i);
    }
    m_buttons->setExclusive(true);
    connect(m_buttons, &QButtonGroup::idClicked, this, &KDocThumWidget::onClicked, Qt::UniqueConnection);
    centreGrid();
}

void KDocThumWidget::setRotation(int degrees)
{
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    computeSizes(m_aspect);
    for (const Entry& e : std::as_const(m_entries))
        e.frame->setFixedSize(m_entrySize);
    // Going from 0 to 180 degrees leaves the tile size as it was, so the size check in
    // KThumLabel::paintEvent would keep the old picture. It has to be dropped here.
    clearAllThumPix();
    centreGrid();
}

void KDocThumWidget::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // Checking a button from code does not make the group emit idClicked, so setting the page here
    // does not come back as indexDbClicked.
    m_entries[index].button->setChecked(true);
    slot_updateCurThumPos();
}

int KDocThumWidget::currentIndex() const
{
    return m_buttons->checkedId();
}

void KDocThumWidget::clearThumPix(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index].thumb->clearImage();
    m_entries[index].thumb->update();
}

void KDocThumWidget::clearAllThumPix()
{
    // No repaint is requested, as this also runs from the timer after hiding. The pictures come
    // back with the next paint of each label.
    for (const Entry& e : std::as_const(m_entries))
        e.thumb->clearImage();
}

void KDocThumWidget::setThumbsEnabled(bool enabled)
{
    for (const Entry& e : std::as_const(m_entries))
        e.button->setEnabled(enabled);
}

KThumLabel* KDocThumWidget::thumbLabel(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].thumb : nullptr;
}

QToolButton* KDocThumWidget::thumbButton(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].button : nullptr;
}

void KDocThumWidget::onClicked(int)
{
    // The index is not passed on. The button is already checked when the group reports the click,
    // so receivers can read currentIndex().
    emit indexDbClicked();
}

void KDocThumWidget::slot_updateCurThumPos()
{
    // While hidden there is nothing to scroll; showEvent calls this again.
    if (!isVisible())
        return;
    if (QAbstractButton* pressed = m_buttons->checkedButton())
        ensureWidgetVisible(pressed, 50, 50);
}

int KDocThumWidget::sideMargin(int width, int entryWidth)
{
    // Counts the columns that fit, then halves what is left over. With width 1000 and entries 249
    // wide, 980 / 269 gives 3 columns, and (1019 - 807) / 2 gives a margin of 106: 3 entries and 2
    // gaps take 787, and both margins 212. The result is rounded down so that the row still fits.
    const int columns = (width - kSpacing) / (entryWidth + kSpacing);
    return (width + kSpacing - 1 - columns * (entryWidth + kSpacing)) / 2;
}

void KDocThumWidget::centreGrid()
{
    const int m = sideMargin(m_container->width(), m_entrySize.width());
    m_layout->setContentsMargins(m, kSpacing, m, kSpacing);
}

void KDocThumWidget::resizeEvent(QResizeEvent* event)
{
    // The base class goes first because it resizes the container, whose new width centreGrid
    // reads.
    QScrollArea::resizeEvent(event);
    centreGrid();
    slot_updateCurThumPos();
}

void KDocThumWidget::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // If the strip is shown again before the delay has run out, the pictures survive and need no
    // new rendering.
    m_release.stop();
    centreGrid();
    slot_updateCurThumPos();
}

void KDocThumWidget::hideEvent(QHideEvent* event)
{
    QScrollArea::hideEvent(event);
    m_release.start(kReleaseDelayMs);
}
