// Stand-ins for the pages whose features are not in the run yet:
// each has its page kind, its TabID and its title action, so the window, its tabs and
// the presenter's view work with them; each is to be replaced by the feature's page.
#pragma once

#include "meeting/mainwindow/ui/CTabPageBase.h"

#include <QStringList>
#include <QWidget>

class QLabel;

class PlaceholderTabPage : public CTabPageBase {
    Q_OBJECT
  public:
    // The kind's fixed TabID comes from the view-synchronisation module.
    PlaceholderTabPage(int kind, const QString& title, QWidget* parent);

    int kind() const { return m_kind; }
    Conference::TabID getMainTabId() override;

  private:
    int m_kind;
};
