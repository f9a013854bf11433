#include "meeting/members/ui/MemberListItem.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/MemberMenu.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/members/ui/popMenuCtrl.h"
#include "meeting/widgets/ElidedLabel.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace {

QPointer<QMemberMenu> g_openMenu;

QWidget* memberListWidget(QWidget* item)
{
    // The row sits in the list's viewport; the list is the viewport's parent.
    QWidget* w = item->parentWidget();
    while (w && !w->inherits("MemberList"))
        w = w->parentWidget();
    return w ? w : item->parentWidget();
}

} // namespace

void fillMemberActions(QMenu* menu, short termID)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info)
        return;
    // The bridge actions lead a host's menu of a meeting bridge, checked by the bridge's
    // state, and appear on no other.
    if (memberIsBridge(info->member))
        addBridgeMemberActions(menu, *info);
    ActionMgr& am = ActionMgr::instance();
    for (int id = 0; id < ACT_WATCH_BRIDGE; ++id)
        am.addMemberAction(menu, id, uint16_t(termID), true);
}

QMemberMenu::QMemberMenu(QWidget* parent) : QMenu(parent)
{
    g_openMenu = this;
}

QMemberMenu::~QMemberMenu()
{
    if (g_openMenu == this)
        g_openMenu = nullptr;
}

QMemberMenu* QMemberMenu::create(QWidget* parent)
{
    if (g_openMenu) {
        QMemberMenu* old = g_openMenu;
        g_openMenu = nullptr;
        old->close();
    }
    return new QMemberMenu(parent);
}

QMemberMenu* QMemberMenu::current()
{
    return g_openMenu.data();
}

void WidgetVisableFlashDef::applyFlash(QObject* target)
{
    auto* w = qobject_cast<QWidget*>(target);
    if (!w)
        return;
    const bool on = isFlashOn();
    w->setVisible(on);
    if (m_partner)
        m_partner->setVisible(!on);
}

MemberListItem::MemberListItem(QWidget* parent) : QWidget(parent)
{
    setObjectName("MemberListItem");
    auto* row = new QHBoxLayout(this);
    row->setSpacing(2);
    row->setContentsMargins(2, 0, 2, 0);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName("mb_iconLabel");
    m_iconLabel->setScaledContents(true);
    m_iconLabel->setFixedSize(16, 16);
    row->addWidget(m_iconLabel);

    m_widgetName = new QWidget(this);
    m_widgetName->setObjectName("widgetName");
    auto* nameRow = new QHBoxLayout(m_widgetName);
    nameRow->setSpacing(0);
    nameRow->setContentsMargins(0, 0, 0, 0);
    // A long name ends in "…" with the whole name in the tool tip.
    m_nicknameLabel = new ElidedLabel(m_widgetName);
    m_nicknameLabel->setObjectName("mb_nicknameLabel");
    // Nicknames are other people's text: never read as markup.
    m_nicknameLabel->setTextFormat(Qt::PlainText);
    m_nicknameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_netMsgLabel = new QLabel(m_widgetName);
    m_netMsgLabel->setObjectName("mb_netMsglabel");
    m_netMsgLabel->setTextFormat(Qt::PlainText);
    m_netMsgLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_netMsgLabel->hide();
    nameRow->addWidget(m_nicknameLabel);
    nameRow->addWidget(m_netMsgLabel);
    row->addWidget(m_widgetName, 1);

    m_phoneBtn = new QToolButton(this);
    m_phoneBtn->setObjectName("mb_phoneBtn");
    m_phoneBtn->setFixedSize(22, 22);
    m_phoneBtn->setAutoRaise(true);
    row->addWidget(m_phoneBtn);

    auto makeCell = [this, row](const char* cellName, const char* btnName, const char* labelName,
                                QToolButton*& btn, QLabel*& label) {
        QWidget* cell = new QWidget(this);
        cell->setObjectName(cellName);
        cell->setFixedSize(22, 22);
        auto* l = new QHBoxLayout(cell);
        l->setSpacing(0);
        l->setContentsMargins(0, 0, 0, 0);
        btn = new QToolButton(cell);
        btn->setObjectName(btnName);
        btn->setAutoRaise(true);
        btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        btn->hide();
        label = new QLabel(cell);
        label->setObjectName(labelName);
        label->setAlignment(Qt::AlignCenter);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        l->addWidget(btn);
        l->addWidget(label);
        row->addWidget(cell);
        return cell;
    };
    m_widgetMic = makeCell("widgetMic", "mb_audioBtn", "mb_audioLabel", m_audioBtn, m_audioLabel);
    m_widgetVideo = makeCell("widgetVideo", "mb_videoBtn", "mb_videoLabel", m_videoBtn, m_videoLabel);

    m_hoverTimer.setSingleShot(false);
    connect(&m_hoverTimer, &QTimer::timeout, this, &MemberListItem::slot_autoPopMenu);
    connect(m_audioBtn, &QToolButton::clicked, this, &MemberListItem::s_audioClicked);
    connect(m_videoBtn, &QToolButton::clicked, this, &MemberListItem::s_videoClicked);
    connect(m_phoneBtn, &QToolButton::clicked, this, &MemberListItem::s_callClicked);
    m_widgetName->installEventFilter(this);
}

MemberListItem::~MemberListItem() = default;

void MemberListItem::setTermID(short termID)
{
    m_termID = termID;
    if (isSelf()) {
        QFont f = m_nicknameLabel->font();
        f.setBold(true);
        m_nicknameLabel->setFont(f);
    }
}

bool MemberListItem::isSelf() const
{
    CMemberMgr* m = memberui::members();
    return m && m_termID != 0 && m->getMyTermID() == m_termID;
}

QString MemberListItem::composeNameText(const Conference::Member& member)
{
    const QString nick = QString::fromStdString(member.nickname);
    QString suffix;
    const QString roles = getActorNames(uint(uint8_t(member.actor)), ",");
    if (!roles.isEmpty())
        suffix += roles + ",";
    if (member.bindID == 0 && (member.termType & Conference::TERM_PHONE)) {
        const QString number = normalizedPhoneNumber(QString::fromStdString(member.phoneNumber));
        if (!number.isEmpty() && number != nick)
            suffix += number + ",";
    }
    if (suffix.endsWith(','))
        suffix.chop(1);
    if (!suffix.isEmpty())
        suffix = "(" + suffix + ")";
    return nick + suffix;
}

void MemberListItem::refreshName(const Conference::Member* member)
{
    if (!member)
        return;
    m_nameText = composeNameText(*member);
    m_nicknameLabel->setText(m_nameText);
    setNameColor(member->actor == 0 ? QColor(0, 0, 0) : QColor(255, 0, 0));
}

void MemberListItem::setNameColor(const QColor& color)
{
    // A style sheet polishes the whole row again: only a new colour sets one.
    if (color == m_nameColor)
        return;
    m_nameColor = color;
    setStyleSheet(QString("#%1{color: rgb(%2, %3, %4);}")
                      .arg(m_nicknameLabel->objectName())
                      .arg(color.red())
                      .arg(color.green())
                      .arg(color.blue()));
}

void MemberListItem::setTermTypeIcon(const QString& path)
{
    m_iconLabel->setPixmap(QPixmap(path));
}

void MemberListItem::setAudioIcon(const QString& path)
{
    const QPixmap pm(path);
    m_audioBtn->setIcon(QIcon(pm));
    m_audioLabel->setPixmap(pm);
}

void MemberListItem::setVideoIcon(const QString& path)
{
    const QPixmap pm(path);
    m_videoBtn->setIcon(QIcon(pm));
    m_videoLabel->setPixmap(pm);
}

void MemberListItem::setCallIcon(const QString& path)
{
    m_phoneBtn->setIcon(QIcon(path));
}

void MemberListItem::setAudioTip(const QString& text)
{
    m_audioBtn->setToolTip(text);
}

void MemberListItem::setVideoTip(const QString& text)
{
    m_videoBtn->setToolTip(text);
}

void MemberListItem::setCallTip(const QString& text)
{
    m_phoneBtn->setToolTip(text);
}

void MemberListItem::showAudioButton(bool clickable)
{
    m_audioBtn->setVisible(clickable);
    m_audioLabel->setVisible(!clickable);
}

bool MemberListItem::isAudioButtonVisible() const
{
    return !m_audioBtn->isHidden();
}

void MemberListItem::showVideoButton(bool clickable)
{
    m_videoBtn->setVisible(clickable);
    m_videoLabel->setVisible(!clickable);
}

bool MemberListItem::isVideoButtonVisible() const
{
    return !m_videoBtn->isHidden();
}

void MemberListItem::showCallButton(bool shown)
{
    m_phoneBtn->setVisible(shown);
}

QWidget* MemberListItem::partWidget(int index) const
{
    switch (index) {
    case 0:
        return m_iconLabel;
    case 1:
        return m_nicknameLabel;
    case 2:
        return m_phoneBtn;
    case 3:
        return m_audioBtn;
    case 4:
        return m_videoBtn;
    case 5:
        return m_netMsgLabel;
    default:
        return nullptr;
    }
}

QWidget* MemberListItem::partContainer(int index) const
{
    switch (index) {
    case 3:
        return m_widgetMic;
    case 4:
        return m_widgetVideo;
    default:
        return partWidget(index);
    }
}

void MemberListItem::setPartVisible(int index, bool visible)
{
    if (QWidget* w = partContainer(index))
        w->setVisible(visible);
}

void MemberListItem::flashPart(int index, bool on)
{
    QWidget* part = partWidget(index);
    if (!part)
        return;
    if (!on) {
        KWidgetFlashCtrl::instance()->stopFlash(part);
        return;
    }
    auto* def =
        new WidgetFlashDef(buildColorStyleSheet(part, QColor(224, 153, 72, 255), "background-color"), true);
    def->setFlashCount(3, true);
    KWidgetFlashCtrl::instance()->startFlash(part, def, true);
}

void MemberListItem::setNetBad(bool bad, bool wireless)
{
    if (bad == m_netBad)
        return;
    m_netBad = bad;
    if (!bad) {
        KWidgetFlashCtrl::instance()->stopFlash(m_netMsgLabel);
        return;
    }
    QString text;
    if (wireless)
        text = tr("Wireless");
    text += tr("Network is too bad!");
    m_netMsgLabel->setText(text);
    auto* def = new WidgetVisableFlashDef(true);
    def->setPartner(m_nicknameLabel);
    def->setFlashCount(-1, true);
    def->setOffTime(3000);
    def->setOnTime(1500);
    KWidgetFlashCtrl::instance()->startFlash(m_netMsgLabel, def, true);
}

bool MemberListItem::cursorInName() const
{
    const QRect r(m_widgetName->mapToGlobal(QPoint(0, 0)), m_widgetName->size());
    return r.contains(QCursor::pos());
}

bool MemberListItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widgetName) {
        if (event->type() == QEvent::Enter && cursorInName()) {
            if (popMenuCtrl::current())
                slot_autoPopMenu();
            else
                m_hoverTimer.start(500);
        } else if (event->type() == QEvent::Leave) {
            m_hoverTimer.stop();
            if (!cursorInName())
                QTimer::singleShot(10, this, &MemberListItem::slot_delayCloseAutoPopMenu);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MemberListItem::slot_autoPopMenu()
{
    m_hoverTimer.stop();
    if (QMemberMenu::current() || popMenuCtrl::menuFor(m_termID))
        return;
    QMenu temp(this);
    fillMemberActions(&temp, m_termID);
    popMenuCtrl* shown = popMenuCtrl::showMenu(m_termID, temp.actions(), memberListWidget(this), true, 0);
    if (shown) {
        connect(shown, &popMenuCtrl::s_closing, this, &MemberListItem::slot_autopopMenuClosed);
        connect(shown, &popMenuCtrl::s_showRKeyMenu, this, &MemberListItem::slot_showRightKeyMenu,
                Qt::QueuedConnection);
    }
}

void MemberListItem::slot_autopopMenuClosed()
{
    if (!QMemberMenu::current())
        emit s_selectChanged(m_termID, false);
}

void MemberListItem::slot_delayCloseAutoPopMenu()
{
    popMenuCtrl::closeMenuFor(m_termID);
}

void MemberListItem::slot_showRightKeyMenu(short termID, QPoint pi)
{
    if (termID != m_termID)
        return;
    m_hoverTimer.stop();
    popMenuCtrl::closeCurrent();
    emit s_selectChanged(m_termID, true);
    QMemberMenu* menu = QMemberMenu::create(this);
    connect(menu, &QMenu::aboutToHide, this, &MemberListItem::slot_rightKeyMenuClosed);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMemberActions(menu, m_termID);
    menu->exec(pi);
}

void MemberListItem::slot_rightKeyMenuClosed()
{
    if (sender() && sender() == QMemberMenu::current())
        emit s_selectChanged(m_termID, false);
}

void MemberListItem::enterEvent(QEnterEvent* event)
{
    if (!QMemberMenu::current())
        emit s_selectChanged(m_termID, true);
    QWidget::enterEvent(event);
}

void MemberListItem::leaveEvent(QEvent* event)
{
    if (!QMemberMenu::current() && !popMenuCtrl::menuFor(m_termID))
        emit s_selectChanged(m_termID, false);
    QWidget::leaveEvent(event);
}

void MemberListItem::contextMenuEvent(QContextMenuEvent* event)
{
    slot_showRightKeyMenu(m_termID, event->globalPos());
}
