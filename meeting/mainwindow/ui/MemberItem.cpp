/*
 * Hosts the member page that MemberPanelSource creates and moves it between the right bar and a
 * floating window. The constructor builds the page and its manage buttons, subscribes to their
 * events and puts two buttons on the shared KFloatBar; the destructor takes these off again.
 * Floating goes through createFloatDlg(), docking through dockContent(), and the same page widget
 * travels both ways, so its state survives. Without a source there is no page, but the
 * floating-bar buttons still exist.
 */
#include "meeting/mainwindow/ui/MemberItem.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/MemberPanelSource.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/RightBarPopWindow.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Slots on the shared floating bar; the destructor uses the same numbers to find its buttons
// again.
constexpr int kFloatBarMember = 7;
constexpr int kFloatBarMic = 10;

} // namespace

MemberItem::MemberItem(int itemId, QWidget* parent) : RightBarItem(itemId, parent)
{
    setObjectName("memberPage");
    // Each change between docked and floating refreshes the item's visibility and title.
    connect(this, &RightBarItem::s_FloatChanged, this, &MemberItem::OnUpdateUI);
    MemberPanelSource* source = MemberPanelSource::instance();
    if (source) {
        m_manageBtns = source->createManageButtons(titleWidget());
        titleLayout()->insertWidget(0, m_manageBtns);
        // The window is looked up when a message arrives, not captured here, so a message that
        // comes while there is no main window is dropped.
        m_page = source->createMemberPage(this, [](const QString& text, short termId) {
            if (fullMeetUi* ui = getFullMeetUi())
                ui->showSysMsg(text, static_cast<uint16_t>(termId));
        });
        source->watchMemberPage(
            m_page, this, [this](bool listMode) { UpdateMemberTitle(listMode); },
            [this] { OnMemberEventNeedDeal(); });
        pageLayout()->addWidget(m_page);
    }

    m_floatBarMic = new QToolButton;
    m_floatBarMic->setObjectName("floatBarMic");
    m_floatBarMic->setFocusPolicy(Qt::NoFocus);
    m_floatBarMic->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_floatBarMic->setFixedWidth(50);
    KFloatBar::instance()->addItem(kFloatBarMic, m_floatBarMic, false);
    KFloatBar::instance()->setItemVisible(kFloatBarMic, true);
    if (source) {
        // The source is fetched again at the click instead of capturing the pointer from
        // construction time.
        connect(m_floatBarMic, &QToolButton::clicked, this, [] {
            if (MemberPanelSource* s = MemberPanelSource::instance())
                s->clickOwnMic();
        });
        // Only audio changes matter here; the second callback is deliberately empty.
        source->watchMediaButtons(
            this, [this](short termId) { slot_audioBtnStateChanged(termId); }, [](short) {});
    }

    m_floatBarMember = new QToolButton;
    m_floatBarMember->setObjectName("floatBarMember");
    m_floatBarMember->setText(tr("Participants"));
    m_floatBarMember->setFocusPolicy(Qt::NoFocus);
    m_floatBarMember->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_floatBarMember->setFixedWidth(100);
    KFloatBar::instance()->addItem(kFloatBarMember, m_floatBarMember, false);
    KFloatBar::instance()->setItemVisible(kFloatBarMember, true);
    connect(m_floatBarMember, &QToolButton::clicked, this, &MemberItem::OnFullBar_PopMember);
}

MemberItem::~MemberItem()
{
    // The floating bar outlives the item; its buttons leave with it.
    KFloatBar* bar = KFloatBar::instance();
    // Removes a slot only while it still holds this item's own button, so that a button another
    // item has put there under the same number stays.
    if (bar->itemWidget(kFloatBarMic) == m_floatBarMic)
        bar->removeItem(kFloatBarMic);
    if (bar->itemWidget(kFloatBarMember) == m_floatBarMember)
        bar->removeItem(kFloatBarMember);
    // Deleted after removal, so the bar is not left holding a dead widget.
    delete m_floatBarMic;
    delete m_floatBarMember;
}

void MemberItem::OnUpdateUI()
{
    // While the page floats, the docked item would be an empty strip, so it is hidden.
    setVisible(!isFloating());
    if (MemberPanelSource* source = MemberPanelSource::instance())
        source->emitTitleChanged(m_page);
}

void MemberItem::UpdateMemberTitle(bool bVList)
{
    if (MemberPanelSource* source = MemberPanelSource::instance())
        source->updateManageButtons(m_manageBtns, bVList);
}

void MemberItem::OnMemberEventNeedDeal()
{
    // The button can only draw attention while the bar is on screen, and a floating page is
    // already in view.
    if (!KFloatBar::instance()->isVisible() || isFloating())
        return;
    flashWidgetBackground(m_floatBarMember, true);
}

void MemberItem::slot_audioBtnStateChanged(short termID)
{
    CMemberMgr* members = memberModule();
    if (!members)
        return;
    const short own = members->getMyTermID();
    // Without a separate voice carrier the own terminal stands for both, and only its changes
    // count.
    MemberInfo* carrier = members->getVoiceMember(own);
    applyOwnMicLook(termID, own, carrier ? carrier->member.termID : own);
}

void MemberItem::applyOwnMicLook(short termID, short ownTermID, short voiceTermID)
{
    MemberPanelSource* source = MemberPanelSource::instance();
    // Example: with own terminal 5 and voice terminal 9, changes of 5 and 9 pass and a change of 7
    // is ignored. The look is then read for the terminal that changed, not always for the own one.
    if (!source || (termID != ownTermID && termID != voiceTermID))
        return;
    const MemberPanelSource::MediaButton mic = source->audioButton(termID);
    m_floatBarMic->setIcon(QIcon(source->iconPath(mic.iconIndex)));
    m_floatBarMic->setToolTip(source->jobToolTip(mic.job));
    // With no job to offer, a click would do nothing, so the button is greyed out.
    m_floatBarMic->setEnabled(mic.job != MemberPanelSource::kNoJob);
}

void MemberItem::OnFullBar_PopMember()
{
    toggleOverFloatBar();
}

void MemberItem::slot_PopDlgAcitveChanged(bool bActive)
{
    // Only an unpinned floating window closes when it loses activation.
    if (bActive || !isFloating() || m_pinned)
        return;
    // Focus may have moved to a window that belongs to the floating one, such as a dialog opened
    // from it; closing now would take that away.
    if (floatWindowHoldsActiveWindow(floatDlg()))
        return;
    closeWindowLater(floatDlg());
}

void MemberItem::slot_pinBtnChanged(bool bChecked)
{
    m_pinned = bChecked;
}

QWidget* MemberItem::createFloatDlg(QWidget* parent)
{
    // Opening the page answers the call for attention, so the flashing ends here.
    flashWidgetBackground(m_floatBarMember, false);
    auto* window = new QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
    connect(window, &QNoNCDialog::s_WindowActiveChanged, this, &MemberItem::slot_PopDlgAcitveChanged);
    auto* title = new StandardTitleBar(window, 1);
    window->setTitleBar(title, true);
    title->setTitle(QString());
    if (MemberPanelSource* source = MemberPanelSource::instance())
        title->addLeftWidget(source->createManageButtons(nullptr));
    // The pin starts from the stored state and writes each toggle back, so the choice outlasts
    // this window and applies to the next one.
    connect(addPopWindowPin(title, m_pinned), &QToolButton::toggled, this, &MemberItem::slot_pinBtnChanged);
    if (m_page) {
        // The page itself moves into the window; dockContent() has to fetch it back.
        window->setContentWidget(m_page, true);
        m_page->show();
    }
    window->setFixedWidth(rightBarWidth());
    return window;
}

QRect MemberItem::defaultFloatGeometry() const
{
    const QRect a = screenRect(true);
    const int w = rightBarWidth();
    // Example: on an area of 1920 x 1080 at the origin with a bar width of 460, x is 1919 - 920 =
    // 999, y is 135 and the height is 810. The window thus stands just left of where a bar at the
    // right edge would be.
    return QRect(a.right() - 2 * w, a.top() + a.height() / 8, w, a.height() * 3 / 4);
}

void MemberItem::dockContent()
{
    RightBarItem::dockContent();
    takeBackContent(m_page);
}
