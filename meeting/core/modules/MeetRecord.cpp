#include "meeting/core/modules/MeetRecord.h"

#include <atomic>

namespace {

std::atomic<MeetRecordFactory> g_factory{nullptr};

} // namespace

void setMeetRecordFactory(MeetRecordFactory factory)
{
    g_factory.store(factory);
}

MeetRecord* meetRecordInstance()
{
    const MeetRecordFactory factory = g_factory.load();
    return factory ? factory() : nullptr;
}
