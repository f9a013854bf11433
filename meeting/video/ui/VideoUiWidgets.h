// Small helpers the video widgets share: the style-sheet background and the program's
// global actions (full screen and its exit).
#pragma once

#include "meeting/core/app/ActionMgr.h"

#include <QAction>
#include <QPainter>
#include <QStyleOption>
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

} // namespace videoui
