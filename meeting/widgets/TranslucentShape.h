// Windows painted on a transparent background (tool tips, help bubbles, notices) are
// blended by the compositor; where none runs (plain X, a window manager such as
// openbox) their transparent parts show black. There such a window takes the shape of
// what it paints instead.
#pragma once

class QWidget;

// Whether the desktop blends translucent windows: on X11 a compositing manager owns the
// screen's "_NET_WM_CM_S<n>" selection; other platforms blend by themselves.
bool translucencyAvailable();

// Without translucency, masks the window to the pixels its painting covers (children
// included); with it, removes any mask. Call after each change of size or look.
void shapeToPainting(QWidget* window);
