#include "meeting/core/modules/MeetRecord.h"

#include <atomic>

namespace {

std::atomic<MeetRecordFactory> g_meetRecordFactory{nullptr};

} // namespace

void setMeetRecordFactory(MeetRecordFactory factory)
{
    g_meetRecordFactory.store(factory);
}

MeetRecord* meetRecordInstance()
{
    const MeetRecordFactory factory = g_meetRecordFactory.load();
    return factory ? factory() : nullptr;
}
