// Makes the chat page available to the main window's chat panel.
#pragma once

void registerChatUi();
