/*
 * Shows at most one registered item on a second screen. Starting an item first stops the shown
 * one, then opens a window and passes it out with the start signal. A window closed from outside,
 * an unregistered item, the program's quit and the destructor all end in the same stop routine,
 * which does nothing when no item is shown.
 */
#include "meeting/mainwindow/ui/DualDisplayMgr_impl.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/mainwindow/ui/DualDisplayDlg.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int kOpenDualDisplay = 1037;

QWidget* mainWidget()
{
    fullMeetUi* ui = getFullMeetUi();
    return ui ? ui->getMainWidget() : nullptr;
}

} // namespace

DualDisplayMgr_impl* DualDisplayMgr_impl::instance()
{
    static DualDisplayMgr_impl* manager = [] {
        auto* created = new DualDisplayMgr_impl(QCoreApplication::instance());
        DualDisplayMgr::setInstance(created);
        return created;
    }();
    return manager;
}

DualDisplayMgr_impl::DualDisplayMgr_impl(QObject* parent) : DualDisplayMgr(parent)
{
    qRegisterMetaType<DualDisplayMgr::DUALDISPLAY_ITEM>("DUALDISPLAY_ITEM");
    // The display must give its content back before the main window starts to quit.
    if (QWidget* main = mainWidget(); main && main->metaObject()->indexOfSignal("s_AppStart2Quit()") >= 0)
        connect(main, SIGNAL(s_AppStart2Quit()), this, SLOT(ss_AppStart2Quit()), Qt::UniqueConnection);
}

DualDisplayMgr_impl::~DualDisplayMgr_impl()
{
    stopDualDisplay();
    if (DualDisplayMgr::instance() == this)
        DualDisplayMgr::setInstance(nullptr);
}

void DualDisplayMgr_impl::registerItem(int item, const QString& name)
{
    m_items.insert(item, name);
}

void DualDisplayMgr_impl::unregisterItem(int item)
{
    if (item == m_currentItem)
        stopDualDisplay();
    m_items.remove(item);
}

QList<int> DualDisplayMgr_impl::getItems()
{
    return m_items.keys();
}

QString DualDisplayMgr_impl::getItemName(int item)
{
    return m_items.value(item);
}

int DualDisplayMgr_impl::getCurrentItem()
{
    // Reads the saved choice, not the shown item: after the window closed with its screen,
    // m_currentItem is 0 while this still returns the item.
    return getAppDataSaveFile()->getInt(kOpenDualDisplay, 0);
}

QWidget* DualDisplayMgr_impl::displayWindow() const
{
    return m_displayDlg.data();
}

bool DualDisplayMgr_impl::startDualDisplay(int item)
{
    // The old display stops even if the new one then fails to start; the saved choice changes only
    // on success. Item 0 just stops and saves 0.
    stopDualDisplay();
    if (item != 0 && !startDisplay(item))
        return false;
    getAppDataSaveFile()->setString(kOpenDualDisplay, QString::number(item));
    return true;
}

QScreen* DualDisplayMgr_impl::targetScreen() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QWidget* main = mainWidget();
    QScreen* mainScreen = main ? main->screen() : QGuiApplication::primaryScreen();
    // With the main window on screen 0 this gives screen 1; on screen 1 or 2 it gives screen 0. A
    // single screen would give null, which is why startDisplay checks the count first.
    return screens.indexOf(mainScreen) == 0 ? screens.value(1) : screens.value(0);
}

bool DualDisplayMgr_impl::startDisplay(int item)
{
    const int screenCount = static_cast<int>(QGuiApplication::screens().size());
    if (screenCount <= 1) {
        zlog::Main.warning("can't start dualDisplay, screenCount:%d", screenCount);
        return false;
    }
    if (!m_items.contains(item)) {
        zlog::Main.warning("not find DUALDISPLAY_ITEM:%d", item);
        return false;
    }
    auto* dlg = new DualDisplayDlg(targetScreen());
    // A window closed from outside (its screen unplugged) must hand the page's content
    // back before it is deleted.
    connect(dlg, &DualDisplayDlg::s_closeing, this, &DualDisplayMgr_impl::ss_DisplayDlgClosing);
    m_displayDlg = dlg;
    emit s_duralDisplayStart(item, dlg);
    dlg->show();
    m_currentItem = item;
    return true;
}

void DualDisplayMgr_impl::stopDualDisplay()
{
    if (m_currentItem == 0)
        return;
    const int item = m_currentItem;
    DualDisplayDlg* dlg = m_displayDlg.data();
    // Cleared before the signal and the close, because close() emits s_closeing and so enters this
    // method again; the zero makes that second call return at once.
    m_currentItem = 0;
    m_displayDlg.clear();
    emit s_duralDisplayStop(item, dlg);
    if (dlg) {
        dlg->close();
        // Deletion is deferred since this may run inside the window's own closeEvent.
        dlg->deleteLater();
    }
}

void DualDisplayMgr_impl::ss_DisplayDlgClosing()
{
    stopDualDisplay();
}

void DualDisplayMgr_impl::ss_AppStart2Quit()
{
    stopDualDisplay();
}
