/*
 * Builds the whiteboard home page: one double tile with the create and import buttons, and a
 * thumbnail tile for a board whenever makeTile is called. Each thumbnail is a KThumLabel on the
 * board's first page, which renders itself when painted and follows changes in the scene. Hiding
 * the page clears those pictures, and the labels render again at the first paint after it is
 * shown.
 */
#include "meeting/whiteboard/ui/KWbHomeWidget.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/FlowLayout.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KThumLabel.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/widgets/QActionBtn.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The thumbnail takes the whiteboard page's aspect; its title goes under it.
QSize wbTileSize()
{
    // The picture part is 250 x 140, as 250 / 1.78 is cut from 140.6. The 4 pixels are the tile's
    // 2 pixel margins on both sides and the 30 is the title's fixed height, which makes 254 x 174.
    // Change these together with the layout in makeTile.
    const float aspect = 1280.0f / 720.0f;
    return QSize(250, int(250 / aspect)) + QSize(4, 4) + QSize(0, 30);
}

} // namespace

KWbHomeWidget::KWbHomeWidget(KBoardUiControl* boards, QWidget* parent)
    : KBoardHomeWidget(0, wbTileSize(), "Oid_WbHome", parent), m_boards(boards)
{
    // Both buttons sit in one widget of tile size, so the flow layout moves them as a single tile
    // and they share its shadow.
    auto* first = new QWidget(inner());
    first->setObjectName("WBThumInitWiget");
    first->setFixedSize(tileSize());
    first->setGraphicsEffect(dropShadow(first, 5));
    auto* row = new QHBoxLayout(first);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    // Create a whiteboard (action 45) and import one from a board file (action 46).
    const struct {
        int action;
        const char* name;
        const char* icon;
    } buttons[] = {{boardsvc::kActionNewWhiteboard, "WBThumNewBtn", ":/Res/newWB.png"},
                   {boardsvc::kActionImportWhiteboard, "WBThumImportBtn", ":/Res/openWB.png"}};
    for (const auto& b : buttons) {
        // Text, tool tip and enabled state are asked for from the action, so no wording is set
        // here, unlike the icon.
        auto* button = new QActionBtn(first, ActionMgr::instance().getAction(b.action),
                                      QActionBtn::CopyText | QActionBtn::CopyToolTip |
                                          QActionBtn::CopyEnabled | QActionBtn::TriggerAction);
        button->setObjectName(b.name);
        button->setIcon(QIcon(b.icon));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setIconSize(QSize(68, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        row->addWidget(button);
    }
    flowLayout()->addWidget(first);
}

QToolButton* KWbHomeWidget::makeTile(const BoardInfo& binfo, QLabel** title)
{
    auto* button = new QToolButton(inner());
    button->setObjectName("Oid_ThumViewBtn");
    button->setFixedSize(tileSize());
    auto* column = new QVBoxLayout(button);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    auto* board = qobject_cast<KBoard*>(binfo.board);
    // A null board, or one that is not a KBoard, gives a label without a scene, which paints plain
    // white.
    auto* thumb = new KThumLabel(board ? board->pageScene(0) : nullptr, button);
    *title = new QLabel(binfo.title, button);
    (*title)->setFixedHeight(30);
    (*title)->setAlignment(Qt::AlignCenter);
    column->addWidget(thumb);
    column->addWidget(*title);
    button->setGraphicsEffect(dropShadow(button, 6));
    return button;
}

void KWbHomeWidget::hideEvent(QHideEvent* event)
{
    KBoardHomeWidget::hideEvent(event);
    // findChildren searches the whole tree, so it reaches the labels although they are children of
    // the tile buttons and not of inner() itself. No update is needed, because the labels are
    // painted again when the page is next shown.
    for (KThumLabel* thumb : inner()->findChildren<KThumLabel*>())
        thumb->clearImage();
}
