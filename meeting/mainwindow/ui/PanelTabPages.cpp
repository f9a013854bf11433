/*
 * Hosts panels owned by other features inside fixed tab pages and moves them between the page, the
 * second monitor and full screen. A derived page fills its layout and label from its form, then
 * hands the panel to setPanel(). Showing the tab registers the page's item with the dual display,
 * whose start and stop signals carry the panel away and back. Whoever takes the panel becomes its
 * parent, so each way back ends in adding it to the page's layout again. The media page also takes
 * part in full screen and reports that state to the panel source and, for a presenter, to the view
 * synchronisation.
 */
#include "meeting/mainwindow/ui/PanelTabPages.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/DualDisplayMgr.h"
#include "meeting/core/modules/MediaPanelSource.h"
#include "meeting/core/modules/QuestionPageSource.h"
#include "meeting/mainwindow/forms/ui_MeidaPage.h"
#include "meeting/mainwindow/forms/ui_QAPage.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/QFullScreen.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Without the media widgets registered, the media page holds a stand-in panel in place
// of theirs.
QWidget* placeholderPanel(const QString& name, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

SyncMgr* syncModule()
{
    // The hook itself may be unset, so it is tested before it is called; callers still have to
    // check the result for null.
    return mainEnv().sync ? mainEnv().sync() : nullptr;
}

} // namespace

PanelTabPage::PanelTabPage(int kind, int dualItem, int titleActionId, QWidget* parent)
    : CTabPageBase(parent), m_kind(kind), m_dualItem(dualItem), m_titleActionId(titleActionId)
{
    hide();
}

PanelTabPage::~PanelTabPage()
{
    // This runs whether or not the tab was ever shown, so the display keeps no entry for a page
    // that is gone.
    if (DualDisplayMgr* dual = DualDisplayMgr::instance())
        dual->unregisterItem(m_dualItem);
}

// Needs m_layout and m_label to be set already, because both are used here without a check.
void PanelTabPage::setPanel(QWidget* panel)
{
    m_panel = panel;
    m_layout->setContentsMargins(0, 9, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(panel);
    m_label->hide();
}

Conference::TabID PanelTabPage::getMainTabId()
{
    if (SyncMgr* s = syncModule())
        return s->getFixedTabId(m_kind);
    // Without synchronisation the kind still tells the pages apart: the answers page gives {-1,
    // 11}, the media page {-1, 7}.
    return Conference::TabID{-1, static_cast<Ice::Short>(m_kind)};
}

void PanelTabPage::setTabHidden(bool hidden)
{
    CTabPageBase::setTabHidden(hidden);
    DualDisplayMgr* dual = DualDisplayMgr::instance();
    if (!dual)
        return;
    if (hidden) {
        dual->unregisterItem(m_dualItem);
        return;
    }
    QAction* action = ActionMgr::instance().getAction(m_titleActionId);
    // The entry's title is the text of the tab's action; an unknown action id gives an empty
    // title.
    dual->registerItem(m_dualItem, action ? action->text() : QString());
    // The tab can be shown many times, and Qt::UniqueConnection keeps one start from running the
    // slot once per showing. Hiding the tab leaves the connections in place.
    connect(dual, &DualDisplayMgr::s_duralDisplayStart, this, &PanelTabPage::ss_duralDisplayStart,
            Qt::UniqueConnection);
    connect(dual, &DualDisplayMgr::s_duralDisplayStop, this, &PanelTabPage::ss_duralDisplayStop,
            Qt::UniqueConnection);
}

void PanelTabPage::ss_duralDisplayStart(int DualDisplayItem, QWidget* pDisplayDlg)
{
    // The signal names the item it is about, so a page has to ignore the items of others.
    if (DualDisplayItem != m_dualItem || !pDisplayDlg || !m_panel)
        return;
    // Adding the panel to the dialog's layout reparents it, which also takes it out of the page's
    // own layout.
    if (QLayout* layout = pDisplayDlg->layout())
        layout->addWidget(m_panel);
    else
        m_panel->setParent(pDisplayDlg);
    m_label->show();
}

void PanelTabPage::ss_duralDisplayStop(int DualDisplayItem)
{
    if (DualDisplayItem != m_dualItem || !m_panel)
        return;
    m_label->hide();
    m_layout->addWidget(m_panel);
    // Changing a widget's parent can leave it hidden, so it is shown explicitly.
    m_panel->show();
}

QATabPage::QATabPage(QWidget* parent) : PanelTabPage(11, kDualDisplayItem, ACT_ANSWERS, parent)
{
    auto* form = new Ui_QAPage;
    form->setupUi(this);
    m_layout = form->verticalLayout;
    m_label = form->LabAfterDualDisplay;
    // The form only holds pointers. The widgets belong to the page since setupUi(), so they
    // outlive it, but the pointers must be copied before this line.
    delete form;
    // The questions feature's panel; without the feature the page stays empty.
    if (QuestionPageSource* source = QuestionPageSource::instance()) {
        QWidget* panel = source->questionPanel();
        panel->setParent(this);
        setPanel(panel);
    } else {
        // setPanel() would have hidden the label; on this path it is not called.
        m_label->hide();
    }
}

QATabPage::~QATabPage() = default;

MeidaTabPage::MeidaTabPage(QWidget* parent) : PanelTabPage(7, kDualDisplayItem, ACT_PAGE_MEDIA, parent)
{
    auto* form = new Ui_MeidaPage;
    form->setupUi(this);
    m_layout = form->verticalLayout;
    m_label = form->LabAfterDualDisplay;
    delete form;
    MediaPanelSource* source = MediaPanelSource::instance();
    setPanel(source ? source->createMediaPanel(this) : placeholderPanel("PlaceholderMediaPanel", this));
    // Where the page's title tab lies, for support sessions and scripts.
    m_places = new PlaceLogger(this, "Media tab", [this] {
        // The list is built afresh on each call, so it follows the tabs that exist at that moment.
        // Associated objects that are not tool buttons are skipped, and without a title action the
        // list is empty.
        QList<QPair<QString, QWidget*>> shown;
        if (QAction* action = titleAction())
            for (QObject* object : action->associatedObjects())
                if (auto* tab = qobject_cast<QToolButton*>(object))
                    shown.append({"titleTab", tab});
        return shown;
    });
    // The page stays hidden until chosen, and its tab comes with the title action after
    // the construction: the logger follows the window from the next turn of the loop on.
    QTimer::singleShot(0, m_places, [this] { m_places->update(); });
}

MeidaTabPage::~MeidaTabPage() = default;

void MeidaTabPage::setTabHidden(bool hidden)
{
    PanelTabPage::setTabHidden(hidden);
    if (!hidden)
        m_places->update();
}

void MeidaTabPage::setFullScreen(bool full)
{
    QFullScreen* fullScreen = QFullScreen::instance();
    if (!full) {
        // The page's own state is not reset here: that is left to ss_exitFullScreen(), which runs
        // on the signal and so also covers an exit started elsewhere.
        fullScreen->exitFullScreen();
        return;
    }
    connect(fullScreen, &QFullScreen::s_exitFullScreen, this, &MeidaTabPage::ss_exitFullScreen,
            Qt::UniqueConnection);
    fullScreen->enterFullScreen(m_panel, true);
    CTabPageBase::setFullScreen(true);
    if (MediaPanelSource* source = MediaPanelSource::instance())
        source->setPanelFullScreen(m_panel, true);
    if (mainEnv().isPresenter && mainEnv().isPresenter())
        if (SyncMgr* s = syncModule())
            s->setCurrentFullScreen(true);
}

void MeidaTabPage::ss_exitFullScreen(QWidget* pWidget)
{
    // The signal carries the widget that left full screen; another page's widget must not change
    // this page's state.
    if (!pWidget || pWidget != m_panel)
        return;
    m_layout->addWidget(m_panel);
    CTabPageBase::setFullScreen(false);
    if (MediaPanelSource* source = MediaPanelSource::instance())
        source->setPanelFullScreen(m_panel, false);
    if (mainEnv().isPresenter && mainEnv().isPresenter())
        if (SyncMgr* s = syncModule())
            s->setCurrentFullScreen(false);
}
