/*
 * Connects the chat page with code that knows it only as a QWidget. The adapter creates the page
 * and casts it back on each later call; a null page or a widget of another class makes the call do
 * nothing or answer false.
 */
#include "meeting/chat/ui/ChatUiRegistration.h"

#include "meeting/chat/ui/IMUI.h"
#include "meeting/core/modules/ChatPageSource.h"

namespace {

class PageSource : public ChatPageSource {
  public:
    QWidget* createChatPage(QWidget* parent) override { return new IMUI(parent); }
    void adjustLayout(QWidget* page, bool wide) override
    {
        if (auto* chat = qobject_cast<IMUI*>(page))
            chat->adjustLayout(wide);
    }
    bool isCatchingScreen(QWidget* page) override
    {
        auto* chat = qobject_cast<IMUI*>(page);
        return chat && chat->isCatchingScreen();
    }
    bool saveChatLog(QWidget* page, const QString& folder) override
    {
        auto* chat = qobject_cast<IMUI*>(page);
        return chat && chat->saveChatLog(folder);
    }
    void watchReceivedMessages(QWidget* page, QObject* receiver, std::function<void()> received) override
    {
        if (auto* chat = qobject_cast<IMUI*>(page))
            QObject::connect(chat, &IMUI::s_receivedAIMMsg, receiver, std::move(received));
    }
    void setUnreadCount(QWidget* page, int count) override
    {
        if (auto* chat = qobject_cast<IMUI*>(page))
            chat->setUnreadCount(count);
    }
};

} // namespace

void registerChatUi()
{
    // The source is registered by address, so it is static and lives on after this function
    // returns.
    static PageSource source;
    ChatPageSource::setInstance(&source);
}
