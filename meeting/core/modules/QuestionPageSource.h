// The question pages as the main window sees them: the questions feature registers the
// source that makes them (ProcessInstance<QuestionPageSource>); without one the chat panel
// shows no question tabs and the questions tab no panel.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

class QString;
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
    // The answerers' panel of the questions tab: one for the run, made on the first call
    // without parent (the tab page adopts it).
    virtual QWidget* questionPanel() = 0;
    // Writes every question as "AnswerQuestion.html" into the folder; false when it could
    // not be written.
    virtual bool exportToFolder(const QString& folder) = 0;
};
