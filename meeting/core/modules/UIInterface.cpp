#include "meeting/core/modules/UIInterface.h"

#include <atomic>

namespace {

std::atomic<UIInterface*> g_fullMeetUi{nullptr};

} // namespace

UIInterface* getFullMeetUi()
{
    return g_fullMeetUi.load();
}

void setFullMeetUi(UIInterface* ui)
{
    g_fullMeetUi.store(ui);
}
