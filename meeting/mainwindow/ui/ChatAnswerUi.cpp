#include "meeting/mainwindow/ui/ChatAnswerUi.h"

#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace {

ChatAnswerUi* g_panel = nullptr;

// Stand-ins for the chat and question pages until those features join the run.
QWidget* placeholderPage(const QString& name, QWidget* parent)
{
    auto* page = new QLabel(parent);
    page->setObjectName(name);
    page->setAlignment(Qt::AlignCenter);
    return page;
}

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
    if (!withQA) {
        m_chat = placeholderPage("PlaceholderChatPage", this);
        layout->addWidget(m_chat);
        return;
    }
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    m_chat = placeholderPage("PlaceholderChatPage", this);
    m_allQuestions = placeholderPage("PlaceholderAllQuestionsPage", this);
    m_ownQuestions = placeholderPage("PlaceholderOwnQuestionsPage", this);
    m_tabs->addTab(m_chat, tr("IM"));
    m_tabs->addTab(m_allQuestions, tr("Pub-QA"));
    m_tabs->addTab(m_ownQuestions, tr("My-QA"));
    RemindItemMgr::instance().addItem(new TabBarRemindItemInfo(kChatBadge, m_tabs, 0));
    RemindItemMgr::instance().addItem(new TabBarRemindItemInfo(kAllQuestionsBadge, m_tabs, 1));
    RemindItemMgr::instance().addItem(new TabBarRemindItemInfo(kOwnQuestionsBadge, m_tabs, 2));
    connect(m_tabs, &QTabWidget::currentChanged, this, &ChatAnswerUi::slot_currentChanged);
}

ChatAnswerUi::~ChatAnswerUi()
{
    if (g_panel == this)
        g_panel = nullptr;
}

void ChatAnswerUi::setCurrentTab(int index)
{
    if (!m_tabs)
        return;
    m_tabs->setCurrentIndex(index);
    slot_currentChanged(index);
}

void ChatAnswerUi::slot_currentChanged(int index)
{
    // The page shown counts as read; the pages keep their unread counts in the badges.
    const int badge = index == 0 ? kChatBadge : index == 1 ? kAllQuestionsBadge : kOwnQuestionsBadge;
    RemindItemMgr::instance().setRemindCount(badge, 0);
}
