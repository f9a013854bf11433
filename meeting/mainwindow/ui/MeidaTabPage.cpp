#include "meeting/mainwindow/ui/MeidaTabPage.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/MediaPanelSource.h"
#include "meeting/mainwindow/forms/ui_MeidaPage.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/QFullScreen.h"

#include <QAction>
#include <QLabel>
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

} // namespace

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
        QList<QPair<QString, QWidget*>> shown;
        if (QAction* action = titleAction())
            for (QObject* object : action->associatedObjects())
                if (auto* tab = qobject_cast<QToolButton*>(object))
                    shown.append({"titleTab", tab});
        return shown;
    });
    // The page stays hidden until chosen, and its tab arrives with the title action after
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
