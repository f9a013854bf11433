#include "meeting/whiteboard/ui/KWbHomeWidget.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/FlowLayout.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/widgets/QActionBtn.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QGraphicsDropShadowEffect* shadow(QWidget* owner, int blur)
{
    auto* effect = new QGraphicsDropShadowEffect(owner);
    effect->setOffset(4, 4);
    effect->setBlurRadius(blur);
    effect->setColor(QColor(90, 90, 90, 150));
    return effect;
}

} // namespace

KWbHomeWidget::KWbHomeWidget(KBoardUiControl* boards, QWidget* parent)
    : QScrollArea(parent), m_boards(boards), m_inner(new QWidget(this)),
      m_flow(new FlowLayout(m_inner, kSpacing, kSpacing, kSpacing))
{
    setFrameStyle(0);
    const float aspect = 1280.0f / 720.0f;
    m_thumSize = QSize(250, int(250 / aspect));
    m_tileSize = m_thumSize + QSize(4, 4) + QSize(0, 30);
    m_inner->setObjectName("Oid_WbHome");
    setWidget(m_inner);
    setWidgetResizable(true);

    auto* first = new QWidget(m_inner);
    first->setObjectName("WBThumInitWiget");
    first->setFixedSize(m_tileSize);
    first->setGraphicsEffect(shadow(first, 5));
    auto* row = new QHBoxLayout(first);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    auto* create = new QActionBtn(first, ActionMgr::instance().getAction(boardsvc::kActionNewWhiteboard),
                                  QActionBtn::CopyText | QActionBtn::CopyToolTip | QActionBtn::CopyEnabled |
                                      QActionBtn::TriggerAction);
    create->setObjectName("WBThumNewBtn");
    create->setIcon(QIcon(":/Res/add.png"));
    create->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    create->setIconSize(QSize(68, 40));
    create->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    create->setAutoRaise(true);
    row->addWidget(create);
    m_flow->addWidget(first);
}

QString KWbHomeWidget::tileTitle(int at) const
{
    return at >= 0 && at < m_tiles.size() ? m_tiles[at].title->text() : QString();
}

int KWbHomeWidget::tileOf(const Conference::TabID& tid) const
{
    for (int i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i].tid.ownerID == tid.ownerID && m_tiles[i].tid.index == tid.index)
            return i;
    return -1;
}

void KWbHomeWidget::ss_newBoard(BoardInfo binfo, bool, BoardTabType bt)
{
    if (bt != 0)
        return;
    Tile tile;
    tile.tid = binfo.tid;
    tile.button = new QToolButton(m_inner);
    tile.button->setObjectName("Oid_ThumViewBtn");
    tile.button->setFixedSize(m_tileSize);
    m_flow->addWidget(tile.button);
    connect(tile.button, &QToolButton::clicked, this, &KWbHomeWidget::onThumClicked);
    auto* column = new QVBoxLayout(tile.button);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    auto* board = qobject_cast<KBoard*>(binfo.board);
    tile.thumb = new KThumLabel(board ? board->pageScene(0) : nullptr, tile.button);
    tile.title = new QLabel(binfo.title, tile.button);
    tile.title->setFixedHeight(30);
    tile.title->setAlignment(Qt::AlignCenter);
    column->addWidget(tile.thumb);
    column->addWidget(tile.title);
    tile.button->setGraphicsEffect(shadow(tile.button, 6));
    tile.button->setEnabled(m_enabled);
    m_tiles.append(tile);
    tile.button->show();
}

void KWbHomeWidget::ss_delBoard(Conference::TabID tid, BoardTabType bt)
{
    const int at = bt == 0 ? tileOf(tid) : -1;
    if (at < 0)
        return;
    Tile tile = m_tiles.takeAt(at);
    m_flow->removeWidget(tile.button);
    tile.button->hide();
    tile.button->deleteLater();
}

void KWbHomeWidget::ss_titleChanged(Conference::TabID tid, QString newTitle, BoardTabType bt)
{
    const int at = bt == 0 ? tileOf(tid) : -1;
    if (at >= 0)
        m_tiles[at].title->setText(newTitle);
}

void KWbHomeWidget::onThumClicked()
{
    for (const Tile& tile : std::as_const(m_tiles))
        if (tile.button == sender())
            emit s_setCurrentTab(tile.tid, 0);
}

void KWbHomeWidget::setBoardsEnabled(bool enabled)
{
    m_enabled = enabled;
    for (const Tile& tile : std::as_const(m_tiles))
        tile.button->setEnabled(enabled);
}

void KWbHomeWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    m_flow->centreRows(m_inner->width(), m_tileSize.width());
}

void KWbHomeWidget::hideEvent(QHideEvent* event)
{
    QScrollArea::hideEvent(event);
    for (const Tile& tile : std::as_const(m_tiles))
        tile.thumb->clearImage();
}
