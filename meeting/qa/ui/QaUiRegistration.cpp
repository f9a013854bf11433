/*
 * Serves page requests through a QuestionPageSource: it creates the page asked for, passes unread
 * counts on to it, and hands panel and export requests to the shared nRealTimeComUI instance.
 */
#include "meeting/qa/ui/QaUiRegistration.h"

#include "meeting/core/modules/QuestionPageSource.h"
#include "meeting/qa/ui/QuestionPages.h"
#include "meeting/qa/ui/nRealTimeComUI.h"

namespace {

class QaPageSource : public QuestionPageSource {
  public:
    QWidget* createQuestionPage(Page kind, QWidget* parent) override
    {
        if (kind == Page::Published)
            return new allQuesUi(parent);
        return new myQuesUi(parent);
    }
    void setUnreadCount(QWidget* page, int count) override
    {
        if (auto* questions = qobject_cast<QuestionPageBase*>(page))
            questions->setUnreadCount(count);
    }
    QWidget* questionPanel() override { return nRealTimeComUI::instance(); }
    bool exportToFolder(const QString& folder) override
    {
        return nRealTimeComUI::instance()->exportToFolder(folder);
    }
};

} // namespace

void registerQaUi()
{
    // Static, because setInstance gets only the address, which must stay valid after this function
    // returns.
    static QaPageSource source;
    QuestionPageSource::setInstance(&source);
}
