// The base of every page in the main meeting window's client area. The main window
// knows its pages only through it: the TabID under which a page follows the presenter,
// full screen, sub-pages and their marks, reset and refresh, and the title tab's state.
// Each page overrides what it needs; getMainTabId it must.
#pragma once

#include "meeting/core/modules/SyncMgr.h"

#include <QWidget>

class QAction;

class CTabPageBase : public QWidget {
    Q_OBJECT
  public:
    explicit CTabPageBase(QWidget* parent);
    ~CTabPageBase() override;

    // The default action of the page's title tab button; not owned.
    void setTitleAction(QAction* action) { m_titleAction = action; }
    QAction* titleAction() const { return m_titleAction; }

    virtual void setFullScreen(bool full) { m_fullScreen = full; }
    virtual bool isFullScreen() const { return m_fullScreen; }
    // Redraw after the window switched to the presenter's tab and full-screen state.
    virtual void refreshPage() {}
    virtual void resetPage() {}
    virtual bool isSubPageValid(const Conference::TabID&) const { return true; }
    virtual Conference::TabID getMainTabId() = 0;
    virtual bool hasSubPages() { return false; }
    virtual void setCurrentSubPage(const Conference::TabID&) {}
    virtual void setSubPageRemind(const Conference::TabID&, bool) {}
    virtual Conference::TabID getCurrentSubPageId() { return SyncMgr::noTabId(); }
    virtual void setTabHidden(bool hidden) { m_tabHidden = hidden; }
    virtual bool isTabHidden() const { return m_tabHidden; }

  signals:
    void s_demoSubPageChanged(Conference::TabID mainId, Conference::TabID subId);

  private:
    QAction* m_titleAction = nullptr;
    bool m_fullScreen = false;
    bool m_tabHidden = false;
};
