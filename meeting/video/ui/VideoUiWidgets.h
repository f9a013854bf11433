// Small helpers the video widgets share: the style-sheet background and the program's
// global actions (full screen and its exit).
#pragma once

#include "meeting/core/app/ActionMgr.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWidget>

namespace videoui {

constexpr int kFullScreenAction = 78;
constexpr int kExitFullScreenAction = 79;
// The floating tool bar's item of the walls.
constexpr int kFloatBarWallItem = 2;

// Paints only the style's plain widget primitive, so that style sheets reach the widget.
inline void paintStyledBackground(QWidget* w)
{
    QStyleOption option;
    option.initFrom(w);
    QPainter painter(w);
    w->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, w);
}

inline void triggerGlobalAction(int id)
{
    if (QAction* a = ActionMgr::instance().getAction(id))
        a->trigger();
}

// The frame both walls share: their tool bar (27 pixels high) over a client area holding
// the page of tiles and, while that page is on the second monitor, a label saying so.
struct WallFrame {
    QWidget* client = nullptr;
    QWidget* videosPage = nullptr;
    QLabel* afterDual = nullptr;

    // Builds the frame on `wall` under `bar`; the wall watches the page's resizes.
    void build(QWidget* wall, QWidget* bar, const QString& afterDualText)
    {
        auto* column = new QVBoxLayout(wall);
        column->setObjectName("verticalLayout");
        column->setSpacing(0);
        column->setContentsMargins(0, 0, 0, 0);
        bar->setFixedHeight(27);
        column->addWidget(bar);
        client = new QWidget(wall);
        client->setObjectName("WallClient");
        client->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto* clientColumn = new QVBoxLayout(client);
        clientColumn->setObjectName("verticalLayout_2");
        clientColumn->setSpacing(0);
        clientColumn->setContentsMargins(0, 0, 0, 0);
        videosPage = new QWidget(client);
        videosPage->setObjectName("WallVideosPage");
        afterDual = new QLabel(afterDualText, client);
        afterDual->setObjectName("LabAfterDualDisplay");
        afterDual->setAlignment(Qt::AlignCenter);
        clientColumn->addWidget(videosPage);
        clientColumn->addWidget(afterDual);
        column->addWidget(client);
        afterDual->hide();
        videosPage->installEventFilter(wall);
    }

    // Moves the page into the second monitor's window `host`, or back with null; true
    // while it is over there.
    bool placePage(QWidget* host)
    {
        if (host && host->layout()) {
            host->layout()->addWidget(videosPage);
            afterDual->show();
            return true;
        }
        afterDual->hide();
        if (videosPage->parentWidget() != client)
            static_cast<QVBoxLayout*>(client->layout())->insertWidget(0, videosPage);
        return false;
    }
};

} // namespace videoui
