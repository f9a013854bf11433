// The control interfaces the test control server hands to each member at login, each
// in its own files with its own rule table.
#pragma once

#include "Meeting.h"
#include "MeetingRoom.h"

#include <string>
#include <vector>

namespace peers {

void addVideoInterface(Meeting& meeting);
void addScreenShareInterface(Meeting& meeting);
void addWhiteBoardInterface(Meeting& meeting);
void addMediaInterface(Meeting& meeting);
void addAudioInterface(Meeting& meeting);
void addSyncInterface(Meeting& meeting);
// fileServers: the FSWorker proxies of the meeting's file servers; key: the key they
// check the members' loginInfo with (no file servers are listed without one).
void addFileTransferInterface(Meeting& meeting, const std::vector<std::string>& fileServers,
                              const std::string& key);
void addIMInterface(Meeting& meeting);
void addQuestionInterface(Meeting& meeting);
void addNoticeInterface(Meeting& meeting);
void addRollCallInterface(Meeting& meeting);
// room: where an invited bridge enters as a member.
void addMeetBridgeInterface(Meeting& meeting, const MeetingRoomPtr& room);

} // namespace peers
