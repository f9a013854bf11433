#include "meeting/core/modules/KVideoUiControl.h"

namespace {
KVideoUiControl* g_control = nullptr;
}

KVideoUiControl* KVideoUiControl::instance()
{
    return g_control;
}

void KVideoUiControl::setInstance(KVideoUiControl* control)
{
    g_control = control;
}
