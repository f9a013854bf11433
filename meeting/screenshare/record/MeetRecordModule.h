// How the meeting library takes the recorder in: the process-wide recorder behind the
// interface that the voice bridge, the screen-share module and the recording page use.
#pragma once

// Call before the run creates its modules.
void registerMeetRecord();
