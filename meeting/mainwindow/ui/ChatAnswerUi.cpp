#include "meeting/mainwindow/ui/ChatAnswerUi.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ChatPageSource.h"
#include "meeting/core/modules/QuestionPageSource.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"

#include <QHBoxLayout>
#include <QTabWidget>

namespace {

ChatAnswerUi* g_panel = nullptr;

} // namespace

ChatAnswerUi* ChatAnswerUi::instance(QWidget* parent, bool withQA)
{
    if (!g_panel)
        g_panel = new ChatAnswerUi(parent, withQA);
    return g_panel;
}

ChatAnswerUi::ChatAnswerUi(QWidget* parent, bool withQA) : QWidget(parent), m_withQA(withQA)
{
    if (!g_panel)
        g_panel = this;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    // The chat feature makes the chat page; a run without it has none.
    if (ChatPageSource* source = ChatPageSource::instance())
        m_chat = source->createChatPage(this);
    if (!withQA) {
        if (m_chat)
            layout->addWidget(m_chat);
        return;
    }
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    // The questions feature makes its pages; a run without it has no question tabs.
    if (QuestionPageSource* source = QuestionPageSource::instance()) {
        m_allQuestions = source->createQuestionPage(QuestionPageSource::Page::Published, this);
        m_ownQuestions = source->createQuestionPage(QuestionPageSource::Page::Own, this);
    }
    if (m_chat) {
        m_tabs->addTab(m_chat, tr("IM"));
        RemindItemMgr::instance().addItem(
            new TabBarRemindItemInfo(kChatBadge, m_tabs, m_tabs->indexOf(m_chat)));
    }
    if (m_allQuestions && m_ownQuestions) {
        m_tabs->addTab(m_allQuestions, tr("Pub-QA"));
        m_tabs->addTab(m_ownQuestions, tr("My-QA"));
        RemindItemMgr::instance().addItem(
            new TabBarRemindItemInfo(kAllQuestionsBadge, m_tabs, m_tabs->indexOf(m_allQuestions)));
        RemindItemMgr::instance().addItem(
            new TabBarRemindItemInfo(kOwnQuestionsBadge, m_tabs, m_tabs->indexOf(m_ownQuestions)));
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, &ChatAnswerUi::slot_currentChanged);
}

ChatAnswerUi::~ChatAnswerUi()
{
    if (g_panel == this)
        g_panel = nullptr;
}

QWidget* ChatAnswerUi::pageOfTab(int index) const
{
    return index == 0 ? m_chat : index == 1 ? m_allQuestions : m_ownQuestions;
}

void ChatAnswerUi::setCurrentTab(int index)
{
    if (!m_tabs)
        return;
    QWidget* page = pageOfTab(index);
    if (!page || m_tabs->indexOf(page) < 0)
        return;
    m_tabs->setCurrentWidget(page);
    slot_currentChanged(m_tabs->currentIndex());
}

void ChatAnswerUi::slot_currentChanged(int index)
{
    zlog::Main.detail("chat panel shows page %d.", index);
    // The page shown counts as read; the pages keep their unread counts in the badges.
    QWidget* page = m_tabs ? m_tabs->widget(index) : nullptr;
    if (page && page == m_chat) {
        if (ChatPageSource* source = ChatPageSource::instance())
            source->setUnreadCount(m_chat, 0);
        return;
    }
    // The page writes its last-seen time as well as clearing its badges.
    if (page && (page == m_allQuestions || page == m_ownQuestions))
        if (QuestionPageSource* source = QuestionPageSource::instance())
            source->setUnreadCount(page, 0);
}
