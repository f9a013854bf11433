// The combined chat and questions panel of the right bar's chat item, as the item sees it:
// the main window registers the source that makes the process's one panel.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <functional>

class QObject;
class QWidget;

class ChatPanelSource : public ProcessInstance<ChatPanelSource> {
  public:
    virtual ~ChatPanelSource() = default;
    // The process's panel, made with `parent` and the flag on the first call; with the
    // flag it has the chat, all-questions and own-questions tabs.
    virtual QWidget* chatPanel(QWidget* parent, bool withQuestions) = 0;
    // 0 chat, 1 all questions, 2 own questions.
    virtual void showTab(QWidget* panel, int index) = 0;
    // Calls `received` for every chat message that arrives; ends with `receiver`.
    virtual void watchReceivedMessages(QWidget* panel, QObject* receiver, std::function<void()> received) = 0;
    virtual void setChatFloating(QWidget* panel, bool floating) = 0;
    // True while the chat page runs a screen capture.
    virtual bool isCatchingScreen(QWidget* panel) = 0;
    virtual void clearUnreadCount(QWidget* panel) = 0;
};
