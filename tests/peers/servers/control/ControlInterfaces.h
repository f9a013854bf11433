// The control interfaces the test control server hands to each member at login, each
// in its own files with its own rule table.
#pragma once

#include "Meeting.h"

namespace peers {

void addVideoInterface(Meeting& meeting);
void addScreenShareInterface(Meeting& meeting);
void addWhiteBoardInterface(Meeting& meeting);
void addMediaInterface(Meeting& meeting);

} // namespace peers
