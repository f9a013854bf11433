// The chat page as the main window's chat panel sees it: the chat feature registers the
// source that makes its page (ProcessInstance<ChatPageSource>); without one the panel
// has no chat page.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;

class ChatPageSource : public ProcessInstance<ChatPageSource> {
  public:
    virtual ~ChatPageSource() = default;
    virtual QWidget* createChatPage(QWidget* parent) = 0;
    // The right-bar item's layout flag: wide while it floats.
    virtual void adjustLayout(QWidget* page, bool wide) = 0;
    // True while the page runs a screen capture.
    virtual bool isCatchingScreen(QWidget* page) = 0;
    // Writes the chat history as "<folder>/Chat Log.html"; false when it could not.
    virtual bool saveChatLog(QWidget* page, const QString& folder) = 0;
    // Calls `received` for every message of another member the page shows; ends with
    // `receiver`.
    virtual void watchReceivedMessages(QWidget* page, QObject* receiver, std::function<void()> received) = 0;
    // The unread count of the chat badges (4 and 7); 0 while the page is visible.
    virtual void setUnreadCount(QWidget* page, int count) = 0;
};
