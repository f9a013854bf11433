/*
 * Registers the widgets_res resources through a static initialiser that runs once.
 */
#include "meeting/widgets/WidgetResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not stand inside a namespace, hence a global function.
static void initWidgetResources()
{
    Q_INIT_RESOURCE(widgets_res);
}

void ensureWidgetResources()
{
    static const bool done = (initWidgetResources(), true);
    (void)done;
}
