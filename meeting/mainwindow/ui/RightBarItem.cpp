/*
 * Gives a side bar panel its title strip and moves it between three states: expanded, collapsed
 * and floating in a window of its own. Derived items supply the content and the window; the base
 * keeps the window's geometry, the height limit and the signals. Floating goes from showFloatDlg()
 * through createFloatDlg() to showFloatWindow(), and docking from closeFloatDlg() or the dialog's
 * finished signal to slot_FloatDlgClosed(). That slot is the one place where a floating window is
 * given up.
 */
#include "meeting/mainwindow/ui/RightBarItem.h"

#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

int g_rightBarWidth = 300;

} // namespace

int rightBarWidth()
{
    return g_rightBarWidth;
}

void setRightBarWidth(int width)
{
    // RightBar fixes its width in its constructor, so a bar that already exists is not resized by
    // this.
    g_rightBarWidth = width;
}

void flashWidgetBackground(QWidget* widget, bool on)
{
    if (!widget)
        return;
    if (!on) {
        // Only the widget's own flashing ends here; the float bar's, started below, is left alone.
        KWidgetFlashCtrl::instance()->stopFlash(widget);
        return;
    }
    const QString sheet = buildColorStyleSheet(widget, QColor(255, 96, 0, 255), "background-color");
    KWidgetFlashCtrl::instance()->startFlash(widget, new WidgetFlashDef(sheet, true), true);
    KFloatBar::instance()->startFlash();
}

QWidget* rightBarMainWidget()
{
    fullMeetUi* ui = getFullMeetUi();
    return ui ? ui->getMainWidget() : nullptr;
}

bool isMainWindowFullScreen()
{
    // The cast gives null both without a main window and for one of another type, and either
    // counts as not full screen.
    auto* dlg = qobject_cast<QNoNCDialog*>(rightBarMainWidget());
    return dlg && dlg->isFullScreen();
}

RightBarItem::RightBarItem(int itemId, QWidget* parent) : QFrame(parent), m_id(itemId)
{
    // Lets the pointer type travel through queued signals, which look it up by name at run time.
    qRegisterMetaType<RightBarItem*>("RightBarItem*");
    setWindowTitle("Form");
    resize(379, 159);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_pageLayout = new QVBoxLayout(this);
    m_pageLayout->setObjectName("pageLayout");
    m_pageLayout->setSpacing(0);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QWidget(this);
    m_title->setObjectName("rightBarItemTitle");
    m_title->setMinimumSize(0, 24);
    m_title->setMaximumSize(QWIDGETSIZE_MAX, 24);
    m_pageLayout->addWidget(m_title);
    m_titleLayout = new QHBoxLayout(m_title);
    m_titleLayout->setObjectName("titleLayout");
    m_titleLayout->setSpacing(1);
    m_titleLayout->setContentsMargins(1, 1, 1, 1);
    m_titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_dropBtn = new QToolButton(m_title);
    m_dropBtn->setObjectName("rightBarItem_dropBtn");
    m_dropBtn->setCheckable(true);
    // Checked means expanded. The signals are connected further down, so this runs no slot.
    m_dropBtn->setChecked(true);
    m_titleLayout->addWidget(m_dropBtn);
    m_floatBtn = new QToolButton(m_title);
    m_floatBtn->setObjectName("rightBarItem_max");
    m_floatBtn->setToolTip(tr("Float"));
    m_titleLayout->addWidget(m_floatBtn);
    // The platform style's title-bar pictures: shade while expanded, unshade while collapsed.
    m_floatBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    m_dropBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarShadeButton));
    connect(m_dropBtn, &QToolButton::toggled, this, [this](bool dropped) {
        m_dropBtn->setIcon(style()->standardIcon(dropped ? QStyle::SP_TitleBarShadeButton
                                                         : QStyle::SP_TitleBarUnshadeButton));
    });
    connect(m_dropBtn, &QToolButton::toggled, this, &RightBarItem::slot_DropDownStateChange);
    connect(m_floatBtn, &QToolButton::clicked, this, &RightBarItem::slot_FloatBtnClicked);
}

RightBarItem::~RightBarItem()
{
    // A floating window outliving the item would finish into a dead item.
    if (m_floatDlg) {
        m_floatDlg->disconnect(this);
        delete m_floatDlg.data();
    }
}

bool RightBarItem::isDroppedDown() const
{
    // Dropped down means that the content is shown, not that it is folded away.
    return m_dropBtn->isChecked();
}

void RightBarItem::showFloatDlg(QWidget* parent)
{
    if (m_floatDlg) {
        // Only the owner changes: the window stays a window, as visible as it was (a
        // plain re-parenting would make it a hidden child of the new parent).
        const bool visible = m_floatDlg->isVisible();
        m_floatDlg->setParent(parent, m_floatDlg->windowFlags());
        m_floatDlg->setVisible(visible);
        return;
    }
    // A hidden item opens no new window, though one already open has been handled above.
    if (m_hidden)
        return;
    QWidget* window = createFloatDlg(parent);
    if (!window)
        return;
    // Stored before showing, because showFloatWindow() and the closing slot both work on this
    // member.
    m_floatDlg = window;
    // Only a dialog reports its end through finished(); any other window is docked by
    // closeFloatDlg().
    if (auto* dialog = qobject_cast<QDialog*>(window))
        connect(dialog, &QDialog::finished, this, &RightBarItem::slot_FloatDlgClosed);
    const bool fullScreen = isMainWindowFullScreen();
    // A geometry remembered in full screen does not suit the normal window, nor the reverse, so a
    // change of mode discards it.
    if (fullScreen != m_geometryFullScreen) {
        m_geometryFullScreen = fullScreen;
        m_floatGeometry = QRect(0, 0, 0, 0);
    }
    // A zero width or height stands for no remembered geometry.
    if (m_floatGeometry.width() == 0 || m_floatGeometry.height() == 0)
        m_floatGeometry = defaultFloatGeometry();
    window->setGeometry(m_floatGeometry);
    showFloatWindow();
    emit s_FloatChanged(this, true);
}

void RightBarItem::closeFloatDlg()
{
    if (!m_floatDlg)
        return;
    m_floatDlg->close();
    // A window that was never shown ends without finished(); dock it all the same.
    if (m_floatDlg)
        slot_FloatDlgClosed();
}

void RightBarItem::slot_FloatDlgClosed()
{
    // Closing can lead here twice, by signal and by direct call; the second time there is nothing
    // left to do.
    if (!m_floatDlg)
        return;
    // Must come while the window still exists, since its geometry is read from it.
    dockContent();
    QWidget* window = m_floatDlg;
    window->disconnect(this);
    // The slot may be running inside the window's own signal, so deleting it at once would pull it
    // from under its caller.
    window->deleteLater();
    // Cleared before the signal, so a listener that floats the item again gets a new window rather
    // than this one.
    m_floatDlg = nullptr;
    emit s_FloatChanged(this, false);
}

void RightBarItem::slot_DropDownStateChange(bool bDropDown)
{
    dropDownChanged(bDropDown);
}

void RightBarItem::slot_FloatBtnClicked()
{
    showFloatDlg(rightBarMainWidget());
}

void RightBarItem::setItemHidden(bool hidden)
{
    // Set before closing, so nothing that reacts to the docking can float the item again.
    m_hidden = hidden;
    if (hidden) {
        closeFloatDlg();
        hide();
    } else {
        show();
    }
}

QWidget* RightBarItem::createFloatDlg(QWidget*)
{
    // Null means the item cannot float; showFloatDlg() then stops without a signal.
    return nullptr;
}

QRect RightBarItem::defaultFloatGeometry() const
{
    return QRect(0, 0, 0, 0);
}

void RightBarItem::showFloatWindow()
{
    if (!m_floatDlg)
        return;
    m_floatDlg->show();
    m_floatDlg->activateWindow();
}

void RightBarItem::dockContent()
{
    if (!m_floatDlg)
        return;
    // The geometry of a maximized or minimized window is not worth restoring; zeroes make the next
    // floating start from the default.
    if (m_floatDlg->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        m_floatGeometry = QRect(0, 0, 0, 0);
    else
        m_floatGeometry = m_floatDlg->geometry();
}

void RightBarItem::updateHeight()
{
    // Title height plus 4. Collapsed, that is 24 + 4 = 28; expanded with content limited to 187 it
    // is 215.
    int height = m_title->maximumHeight() + 4;
    if (QWidget* content = contentWidget()) {
        const bool dropped = isDroppedDown();
        content->setVisible(dropped);
        if (dropped)
            height += content->maximumHeight();
    }
    // Content without a limit of its own already has QWIDGETSIZE_MAX, and the title would push the
    // sum past what Qt accepts.
    setMaximumHeight(qMin(height, QWIDGETSIZE_MAX));
}

void RightBarItem::dropDownChanged(bool bDropDown)
{
    // The height limit must be current before the signal, because RightBar adds up these limits to
    // place its spacer.
    updateHeight();
    emit s_DropDownChanged(this, bDropDown);
}

void RightBarItem::takeBackContent(QWidget* content)
{
    if (!content)
        return;
    content->setParent(this);
    // Reparenting hides the content, so its visibility is set again from the button: content
    // docked into a collapsed item stays hidden.
    content->setVisible(isDroppedDown());
    m_pageLayout->addWidget(content);
}

QRect RightBarItem::screenRect(bool available) const
{
    // Falls back to the primary screen, and with no screen at all to a fixed 1024 x 768.
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return QRect(0, 0, 1024, 768);
    return available ? s->availableGeometry() : s->geometry();
}

void RightBarItem::toggleOverFloatBar()
{
    KFloatBar* bar = KFloatBar::instance();
    // Works only while the float bar is showing; the new window then belongs to the bar's parent,
    // not to the bar.
    if (!bar->isVisible())
        return;
    if (isFloating())
        closeFloatDlg();
    else
        showFloatDlg(bar->parentWidget());
}
