/*
 * Keeps the process's one manager as an unowned pointer, null until set.
 */
#include "meeting/core/modules/DualDisplayMgr.h"

namespace {
DualDisplayMgr* g_mgr = nullptr;
}

DualDisplayMgr* DualDisplayMgr::instance()
{
    return g_mgr;
}

void DualDisplayMgr::setInstance(DualDisplayMgr* mgr)
{
    g_mgr = mgr;
}
