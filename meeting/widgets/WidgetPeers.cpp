/*
 * Keeps one process-wide set of peers, made on first use and replaced whole.
 */
#include "meeting/widgets/WidgetPeers.h"

namespace {

WidgetPeers& peersOfRun()
{
    static WidgetPeers peers;
    return peers;
}

} // namespace

const WidgetPeers& widgetPeers()
{
    return peersOfRun();
}

void setWidgetPeers(WidgetPeers peers)
{
    peersOfRun() = std::move(peers);
}
