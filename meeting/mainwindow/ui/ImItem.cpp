/*
 * Obtains one chat panel from ChatPanelSource and moves it between the right bar's page and a
 * floating window. Without a source m_content stays null, and the title buttons and the
 * floating-bar button are still made. The floating-bar button and the chat action both end in
 * OnFullBar_PopIM, which acts while the floating bar is visible. createFloatDlg puts the panel
 * into a new window, and dockContent takes it back. m_pinned outlives the windows and decides
 * whether one closes when it loses activation.
 */
#include "meeting/mainwindow/ui/ImItem.h"

#include "external/logging/ztlog.h"
#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/ChatPanelSource.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/RightBarPopWindow.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kFloatBarChat = 6;
constexpr int kChatAction = 15;
constexpr uint16_t kOwnTerminal = 0xFFFF;

} // namespace

// All divisions are whole-number. With barWidth 300, a full-screen 1920x1080 screen gives x 1620,
// y 135, size 300x810. Out of full screen, 1280x1024 gives h 614 and w 716, so centring puts the
// left edge at 282; the limit is 1279 - 300 - 716 = 263, and the window moves left to 263. On
// 1920x1080 the centred 582 is under the limit of 863 and stays.
QRect chatDefaultFloatGeometry(const QRect& s, int barWidth, bool fullScreen)
{
    if (fullScreen)
        return QRect(s.left() + s.width() - barWidth, s.top() + s.height() / 8, barWidth, s.height() * 3 / 4);
    const int h = s.height() * 3 / 5;
    const int w = h * 7 / 6;
    QRect r(s.left() + (s.width() - w) / 2, s.top() + (s.height() - h) / 2, w, h);
    const int limit = s.right() - barWidth - w;
    if (r.left() > limit)
        r.moveLeft(limit);
    return r;
}

ImItem::ImItem(int itemId, QWidget* parent) : RightBarItem(itemId, parent)
{
    setObjectName("communionPage");
    connect(this, &RightBarItem::s_FloatChanged, this, &ImItem::OnUpdateUI);
    m_imBtn = makeTitleButton(tr("IM"), 60, 7, 0);
    m_pubQaBtn = makeTitleButton(tr("Pub-QA"), 70, 8, 1);
    m_myQaBtn = makeTitleButton(tr("My-QA"), 70, 9, 2);
    connect(m_imBtn, &QToolButton::clicked, this, &ImItem::OnIMBtnClicked);
    connect(m_pubQaBtn, &QToolButton::clicked, this, &ImItem::OnPubQABtnClicked);
    connect(m_myQaBtn, &QToolButton::clicked, this, &ImItem::OnMyQABtnClicked);

    if (ChatPanelSource* source = ChatPanelSource::instance()) {
        m_content = source->chatPanel(this, UIBusinessMgr::instance().isNotEducationType());
        pageLayout()->addWidget(m_content);
        source->watchReceivedMessages(m_content, this, [this] { slot_ReceivedAIMMsg(); });
        // The panel can be destroyed within the two seconds, so the lambda holds a QPointer that
        // turns null. Passing this as context drops the call if the item itself goes first.
        QPointer<QWidget> content = m_content;
        QTimer::singleShot(2000, this, [content] {
            if (content)
                content->setFocus();
        });
    }

    m_floatBarIM = new QToolButton;
    m_floatBarIM->setObjectName("floatBarIM");
    m_floatBarIM->setText(tr("Chat"));
    m_floatBarIM->setFocusPolicy(Qt::NoFocus);
    m_floatBarIM->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_floatBarIM->setFixedWidth(100);
    KFloatBar::instance()->addItem(kFloatBarChat, m_floatBarIM, false);
    KFloatBar::instance()->setItemVisible(kFloatBarChat, true);
    connect(m_floatBarIM, &QToolButton::clicked, this, &ImItem::OnFullBar_PopIM);

    if (ActionSource* actions = ActionSource::current())
        if (QAction* chat = actions->getMemberAction(kChatAction, kOwnTerminal))
            connect(chat, &QAction::triggered, this, &ImItem::chatActionTriggeredSlot);
}

ImItem::~ImItem()
{
    // The id may meanwhile belong to another widget, for example when a second item registered
    // before this one died. The entry is removed only if it is still this button, and before the
    // button is deleted.
    KFloatBar* bar = KFloatBar::instance();
    if (bar->itemWidget(kFloatBarChat) == m_floatBarIM)
        bar->removeItem(kFloatBarChat);
    delete m_floatBarIM;
}

// Position is an index in the title layout, so the constructor makes the buttons in the order 0,
// 1, 2. They start hidden, and dropDownChanged decides when they show.
QToolButton* ImItem::makeTitleButton(const QString& text, int width, int badgeId, int position)
{
    auto* button = new QToolButton(titleWidget());
    button->setText(text);
    button->setFixedSize(width, 20);
    button->hide();
    RemindItemMgr::instance().addItem(new RemindItemInfo(badgeId, button));
    titleLayout()->insertWidget(position, button);
    return button;
}

void ImItem::showTab(int index)
{
    if (ChatPanelSource* source = ChatPanelSource::instance())
        source->showTab(m_content, index);
}

void ImItem::OnUpdateUI()
{
    setVisible(!isFloating());
    if (ChatPanelSource* source = ChatPanelSource::instance())
        source->setChatFloating(m_content, isFloating());
}

void ImItem::OnFullBar_PopIM()
{
    if (!KFloatBar::instance()->isVisible())
        return;
    if (isFloating()) {
        closeFloatDlg();
        return;
    }
    // The tab is chosen before the window opens, so floating from the bar starts on chat even if a
    // question tab was showing last.
    showTab(0);
    showFloatDlg(floatBarParent());
}

void ImItem::slot_ReceivedAIMMsg()
{
    if (!KFloatBar::instance()->isVisible() || isFloating())
        return;
    // createFloatDlg switches this flashing off again when the window opens.
    flashWidgetBackground(m_floatBarIM, true);
}

void ImItem::chatActionTriggeredSlot(bool)
{
    if (!KFloatBar::instance()->isVisible())
        return;
    auto* action = qobject_cast<QAction*>(sender());
    if (!action) {
        ztLogAssert(0, "Assert", "ImItem", __LINE__);
        return;
    }
    // OnFullBar_PopIM is a toggle, so the isFloating() test keeps the action from closing an open
    // window. An action without the extLstTermID property passes, because an invalid QVariant
    // converts to 0; only a negative value blocks it.
    if (action->data().toInt() == kChatAction && !isFloating() &&
        action->property("extLstTermID").toInt() >= 0)
        OnFullBar_PopIM();
}

void ImItem::slot_PopDlgAcitveChanged(bool bActive)
{
    // m_pinned starts as true, so a window stays open on losing activation until the user releases
    // the pin.
    if (bActive || !isFloating() || m_pinned)
        return;
    if (floatWindowHoldsActiveWindow(floatDlg()))
        return;
    // The capture tool takes the activation while the chat page grabs the screen.
    ChatPanelSource* source = ChatPanelSource::instance();
    if (source && source->isCatchingScreen(m_content))
        return;
    // This slot runs inside a signal of the very window to be closed, so the closing is left to
    // closeWindowLater.
    closeWindowLater(floatDlg());
}

void ImItem::slot_pinBtnChanged(bool bChecked)
{
    m_pinned = bChecked;
}

void ImItem::OnIMBtnClicked()
{
    showTab(0);
    dropButton()->setChecked(true);
}

void ImItem::OnPubQABtnClicked()
{
    showTab(1);
    dropButton()->setChecked(true);
}

void ImItem::OnMyQABtnClicked()
{
    showTab(2);
    dropButton()->setChecked(true);
}

QWidget* ImItem::createFloatDlg(QWidget* parent)
{
    flashWidgetBackground(m_floatBarIM, false);
    auto* window = new QNoNCDialog(parent, Qt::Tool | Qt::FramelessWindowHint);
    connect(window, &QNoNCDialog::s_WindowActiveChanged, this, &ImItem::slot_PopDlgAcitveChanged);
    auto* title = new StandardTitleBar(window, 3);
    window->setTitleBar(title, true);
    // The new pin button starts from the remembered state, so a choice made in one window carries
    // over to the next.
    connect(addPopWindowPin(title, m_pinned), &QToolButton::toggled, this, &ImItem::slot_pinBtnChanged);
    if (m_content) {
        window->setContentWidget(m_content, true);
        m_content->show();
    }
    return window;
}

QRect ImItem::defaultFloatGeometry() const
{
    return chatDefaultFloatGeometry(screenRect(false), rightBarWidth(), isMainWindowFullScreen());
}

void ImItem::dockContent()
{
    RightBarItem::dockContent();
    takeBackContent(m_content);
}

void ImItem::dropDownChanged(bool bDropDown)
{
    RightBarItem::dropDownChanged(bDropDown);
    // The same test was passed to chatPanel in the constructor, so the question buttons and the
    // panel are set up by one rule.
    const bool withQuestions = UIBusinessMgr::instance().isNotEducationType();
    m_imBtn->setVisible(!bDropDown);
    m_pubQaBtn->setVisible(!bDropDown && withQuestions);
    m_myQaBtn->setVisible(!bDropDown && withQuestions);
}
