// Gives the screen-sharing page its views: the presenter's panel and the receiving view.
#pragma once

void registerScreenShareUi();
