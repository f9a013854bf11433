// The chat panel of the main window's right bar, as the one-to-one class bar's chat button
// sees it. The main window registers its toggle (ProcessInstance<ChatPanelToggle>): a
// floating panel is docked again, a docked one floats over the main window with its
// unread count cleared.
#pragma once

class ChatPanelToggle {
  public:
    virtual ~ChatPanelToggle() = default;
    virtual void toggleChatPanel() = 0;
};
