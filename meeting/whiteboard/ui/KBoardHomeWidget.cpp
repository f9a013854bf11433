#include "meeting/whiteboard/ui/KBoardHomeWidget.h"

#include "meeting/whiteboard/ui/FlowLayout.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QToolButton>

KBoardHomeWidget::KBoardHomeWidget(BoardTabType kind, const QSize& tileSize, const QString& innerName,
                                   QWidget* parent)
    : QScrollArea(parent), m_kind(kind), m_tileSize(tileSize), m_inner(new QWidget(this)),
      m_flow(new FlowLayout(m_inner, kSpacing, kSpacing, kSpacing))
{
    setFrameStyle(0);
    m_inner->setObjectName(innerName);
    setWidget(m_inner);
    setWidgetResizable(true);
}

QGraphicsDropShadowEffect* KBoardHomeWidget::dropShadow(QWidget* owner, int blurRadius)
{
    auto* effect = new QGraphicsDropShadowEffect(owner);
    effect->setOffset(4, 4);
    effect->setBlurRadius(blurRadius);
    effect->setColor(QColor(90, 90, 90, 150));
    return effect;
}

QString KBoardHomeWidget::tileTitle(int at) const
{
    return at >= 0 && at < m_tiles.size() ? m_tiles[at].title->text() : QString();
}

int KBoardHomeWidget::tileOf(const Conference::TabID& tid) const
{
    for (int i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i].tid.ownerID == tid.ownerID && m_tiles[i].tid.index == tid.index)
            return i;
    return -1;
}

void KBoardHomeWidget::ss_newBoard(BoardInfo binfo, bool, BoardTabType bt)
{
    if (bt != m_kind)
        return;
    Tile tile;
    tile.tid = binfo.tid;
    tile.button = makeTile(binfo, &tile.title);
    m_flow->addWidget(tile.button);
    connect(tile.button, &QToolButton::clicked, this, &KBoardHomeWidget::onThumClicked);
    tile.button->setEnabled(m_enabled);
    m_tiles.append(tile);
    tile.button->show();
}

void KBoardHomeWidget::ss_delBoard(Conference::TabID tid, BoardTabType bt)
{
    const int at = bt == m_kind ? tileOf(tid) : -1;
    if (at < 0)
        return;
    Tile tile = m_tiles.takeAt(at);
    m_flow->removeWidget(tile.button);
    tile.button->hide();
    tile.button->deleteLater();
}

void KBoardHomeWidget::ss_titleChanged(Conference::TabID tid, QString newTitle, BoardTabType bt)
{
    const int at = bt == m_kind ? tileOf(tid) : -1;
    if (at >= 0)
        m_tiles[at].title->setText(newTitle);
}

void KBoardHomeWidget::onThumClicked()
{
    for (const Tile& tile : std::as_const(m_tiles))
        if (tile.button == sender())
            emit s_setCurrentTab(tile.tid, m_kind);
}

void KBoardHomeWidget::setTilesEnabled(bool enabled)
{
    m_enabled = enabled;
    for (const Tile& tile : std::as_const(m_tiles))
        tile.button->setEnabled(enabled);
}

void KBoardHomeWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    m_flow->centreRows(m_inner->width(), m_tileSize.width());
}
