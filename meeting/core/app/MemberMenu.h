// The context menu of a member, built from the action manager's member actions; the
// member list and the video tiles show it.
#pragma once

class QMenu;
struct MemberInfo;

// Whether a terminal shares its screen right now; by default the screen-sharing module
// answers.
using ScreenSharerQuery = bool (*)(short termId);
void setScreenSharerQuery(ScreenSharerQuery query);

void buildMemberMenu(QMenu* menu, short termId);
void addBridgeMemberActions(QMenu* menu, const MemberInfo& member);
void addMemberActions(QMenu* menu, const MemberInfo& member);
