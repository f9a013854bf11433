// The question pages as the main window's chat panel sees them: the questions feature
// registers the source that makes them (ProcessInstance<QuestionPageSource>); without one
// the panel shows no question tabs.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

class QWidget;

class QuestionPageSource : public ProcessInstance<QuestionPageSource> {
  public:
    enum class Page { Published, Own };

    virtual ~QuestionPageSource() = default;
    // "Pub-QA" (the published questions with their answers) or "My-QA" (the own ones).
    virtual QWidget* createQuestionPage(Page kind, QWidget* parent) = 0;
    // The page's unread count on its badges; a visible page takes 0 and records the
    // server time as its last-seen mark.
    virtual void setUnreadCount(QWidget* page, int count) = 0;
};
