#include "telephone/ui/RightBar.h"

#include "meeting/core/base/ModuleLog.h"
#include "telephone/ui/ContactPage.h"
#include "telephone/ui/InvitePage.h"

#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace telcon {

namespace {

constexpr int kTitleHeight = 24;

} // namespace

RightBar::RightBar(QWidget* parent) : QFrame(parent)
{
    setObjectName("RightBar");
    setLineWidth(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    layout->addWidget(m_splitter);

    addPane(0, "contact", "contactTitle", tr("Contact management"), new ContactPage(this));
    auto* invitePage = new InvitePage(this);
    addPane(1, "offlineMember", "offlineMemberTitle", tr("Participating list"), invitePage);

    m_filler = new QWidget(m_splitter);
    m_filler->setObjectName("rightBarFiller");
    m_filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_filler->setStyleSheet("background-color: rgb(156, 156, 156);");
    m_splitter->addWidget(m_filler);
    m_filler->hide();
    connect(invitePage, &InvitePage::s_invitelistSize, this, &RightBar::setInviteListSize);
}

void RightBar::addPane(int id, const char* frameName, const char* titleName, const QString& heading,
                       QWidget* page)
{
    PaneInfo pane;
    pane.id = id;
    pane.frame = new QFrame(m_splitter);
    pane.frame->setObjectName(frameName);
    m_splitter->addWidget(pane.frame);
    auto* layout = new QVBoxLayout(pane.frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pane.page = page;
    layout->addWidget(makeTitleRow(pane, titleName, heading));
    layout->addWidget(page);
    m_panes[id] = pane;
}

QWidget* RightBar::makeTitleRow(PaneInfo& pane, const QString& name, const QString& text)
{
    auto* row = new QWidget(pane.frame);
    row->setObjectName(name);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->setMinimumHeight(kTitleHeight);
    row->setMaximumHeight(kTitleHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* fold = new QToolButton(row);
    fold->setObjectName(name + "_dropBtn");
    fold->setCheckable(true);
    fold->setChecked(true);
    fold->setArrowType(Qt::DownArrow);
    fold->setFocusPolicy(Qt::NoFocus);
    fold->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    fold->setFixedWidth(16);
    connect(fold, &QToolButton::toggled, this, &RightBar::OnDropDownBtnClicked);
    layout->addWidget(fold);

    auto* icon = new QLabel(row);
    icon->setObjectName(name + "_icon");
    icon->setPixmap(QPixmap(":/Res/group.ico"));
    icon->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    icon->setFixedWidth(24);
    layout->addWidget(icon);

    auto* title = new QLabel(text, row);
    title->setObjectName(name + "_text");
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPalette palette = title->palette();
    palette.setBrush(QPalette::WindowText, QBrush(QColor(255, 255, 200), Qt::SolidPattern));
    title->setPalette(palette);
    layout->addWidget(title);

    pane.titleRow = row;
    pane.foldButton = fold;
    pane.icon = icon;
    pane.title = title;
    return row;
}

const RightBar::PaneInfo* RightBar::pane(int paneId) const
{
    const auto it = m_panes.find(paneId);
    return it == m_panes.end() ? nullptr : &it->second;
}

QWidget* RightBar::pageWidget(int paneId) const
{
    const PaneInfo* p = pane(paneId);
    return p ? p->page : nullptr;
}

void RightBar::setPaneExpanded(int paneId, bool expanded)
{
    if (const PaneInfo* p = pane(paneId))
        p->foldButton->setChecked(expanded);
}

void RightBar::OnDropDownBtnClicked(bool bCheck)
{
    auto* button = qobject_cast<QToolButton*>(sender());
    const PaneInfo* found = nullptr;
    for (const auto& entry : m_panes)
        if (button && button->parentWidget() && button->parentWidget()->parentWidget() == entry.second.frame)
            found = &entry.second;
    if (!found)
        return;
    if (!bCheck)
        setPaneExpanded(found->id == 0 ? 1 : 0, true);
    if (found->page) {
        found->foldButton->setArrowType(bCheck ? Qt::DownArrow : Qt::RightArrow);
        found->page->setVisible(bCheck);
    }
    int height = found->titleRow->maximumHeight();
    if (bCheck && found->page)
        height = qMin(QWIDGETSIZE_MAX, height + found->page->maximumHeight());
    found->frame->setMaximumHeight(height);
    updateFiller();
}

void RightBar::setInviteListSize(int size)
{
    if (const PaneInfo* p = pane(1))
        p->title->setText(tr("Participating list(%1)").arg(size));
    zlog::Pstn.detail("Participating list(%d)", size);
}

void RightBar::updateFiller()
{
    bool anyOpen = false;
    for (const auto& entry : m_panes)
        if (!entry.second.frame->isHidden() && entry.second.foldButton->isChecked())
            anyOpen = true;
    m_filler->setVisible(!anyOpen);
}

} // namespace telcon
