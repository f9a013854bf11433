/*
 * Registers the recorder's instance function, not an object, as the factory.
 */
#include "meeting/screenshare/record/MeetRecordModule.h"

#include "meeting/screenshare/record/MeetRecordImpl.h"

void registerMeetRecord()
{
    setMeetRecordFactory(&MeetRecordImpl::instance);
}
