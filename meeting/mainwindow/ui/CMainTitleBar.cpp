#include "meeting/mainwindow/ui/CMainTitleBar.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/mainwindow/forms/ui_titlebar.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/WindowButtonIcons.h"

#include <QAction>
#include <QToolButton>

#include <utility>

namespace {

// The edition whose title bar is tall, with text under the icons.
constexpr int kTallTitleEdition = 6;

struct TabButtonDef {
    int kind;
    int slot;
    const char* objectName;
    int actionId;
};

constexpr TabButtonDef kTabButtons[] = {
    {1, 9, "BTN_MEETINFO", ACT_INFO},      {2, 0, "BTN_WB", ACT_PAGE_WHITEBOARD},
    {4, 1, "BTN_DOC", ACT_PAGE_DOCUMENTS}, {6, 2, "BTN_SCREEN", ACT_PAGE_SCREEN},
    {7, 3, "BTN_MEDIA", ACT_PAGE_MEDIA},   {8, 4, "BTN_VEDIOS", ACT_PAGE_VIDEOS},
    {9, 5, "BTN_VOTE", ACT_PAGE_VOTE},     {10, 8, "BTN_FILESHARE", ACT_NET_DISK},
    {11, 7, "BTN_ANSWERS", ACT_ANSWERS},
};

const TabButtonDef* findDef(int kind)
{
    for (const TabButtonDef& def : kTabButtons)
        if (def.kind == kind)
            return &def;
    return nullptr;
}

bool tallEdition()
{
    return OemInfo::instance().isOEM(kTallTitleEdition);
}

} // namespace

CMainTitleBar::CMainTitleBar(QNoNCDialog* host, int buttonMask)
    : TitleBar(host, buttonMask), m_ui(new Ui_titlebar)
{
    m_ui->setupUi(this);
    const bool tall = tallEdition();
    if (tall) {
        m_ui->mainMenu->setFixedSize(70, 75);
        m_ui->mainMenu->setIconSize(QSize(48, 40));
        m_ui->mainMenu->setIcon(QIcon(":/Res/mainMenu.png"));
        m_ui->mainMenu->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    } else {
        m_ui->mainMenu->setIcon(QIcon(OemInfo::instance().appIcon().pixmap(32, 32)));
        m_ui->mainMenu->setIconSize(QSize(28, 28));
    }
    m_ui->SyncWithDemoBtn->setDefaultAction(ActionMgr::instance().getAction(ACT_FOLLOW));
    const std::pair<QToolButton*, WindowButton> windowButtons[] = {
        {m_ui->titleMinBtn, WindowButton::Minimise},
        {m_ui->titleRestoreBtn, WindowButton::Restore},
        {m_ui->titleMaxBtn, WindowButton::Maximise},
        {m_ui->titleCloseBtn, WindowButton::Close},
    };
    for (const auto& [button, picture] : windowButtons) {
        button->setIcon(windowButtonIcon(picture));
        button->setAutoRaise(true);
    }
    setButtons(m_ui->titleCloseBtn, m_ui->titleMinBtn, m_ui->titleRestoreBtn, m_ui->titleMaxBtn);
    m_ui->oemDisplayWidget->setVisible(tall);
    if (tall)
        m_ui->oemDisplayWidget->setFixedWidth(490);
    // Where the page tabs and the window's size buttons are, for whoever drives the program
    // from its log.
    m_places = new PlaceLogger(this, "Title bar", [this] {
        QList<QPair<QString, QWidget*>> shown;
        for (QToolButton* button : m_tabButtons)
            if (button)
                shown.append({button->objectName(), button});
        // The maximise and restore buttons, whichever the window's state shows.
        shown.append({m_ui->titleMaxBtn->objectName(), m_ui->titleMaxBtn});
        shown.append({m_ui->titleRestoreBtn->objectName(), m_ui->titleRestoreBtn});
        return shown;
    });
}

CMainTitleBar::~CMainTitleBar()
{
    delete m_ui;
}

int CMainTitleBar::slotOfKind(int kind)
{
    const TabButtonDef* def = findDef(kind);
    return def ? def->slot : -1;
}

QToolButton* CMainTitleBar::createTabButton(int kind)
{
    const TabButtonDef* def = findDef(kind);
    if (!def)
        return nullptr;
    QToolButton* button = newTabButton(def->actionId, def->objectName);
    m_tabButtons[def->slot] = button;
    m_ui->titleBtnArea->addWidget(button);
    m_places->update();
    if (tallEdition()) {
        m_ui->titleBtnArea->setContentsMargins(20, 0, 0, 0);
        m_ui->titleBtnArea->setSpacing(22);
    }
    return button;
}

QToolButton* CMainTitleBar::newTabButton(int actionId, const QString& objectName)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setMinimumSize(10, 0);
    button->setMaximumSize(130, QWIDGETSIZE_MAX);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setChecked(false);
    if (tallEdition()) {
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(70, 75);
        button->setIconSize(QSize(48, 40));
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(28, 28));
    }
    QAction* action = ActionMgr::instance().getAction(actionId);
    if (action) {
        button->setDefaultAction(action);
        m_actionButtons[action] = button;
    }
    return button;
}

QToolButton* CMainTitleBar::tabButton(int index) const
{
    return index >= 0 && index < kSlotCount ? m_tabButtons[static_cast<size_t>(index)] : nullptr;
}

QToolButton* CMainTitleBar::syncWithDemoButton() const
{
    return m_ui->SyncWithDemoBtn;
}

QToolButton* CMainTitleBar::mainMenuButton() const
{
    return m_ui->mainMenu;
}
