// Stand-ins for the pages and the status bar whose features are not in the run yet:
// each has its page kind, its TabID and its title action, so the window, its tabs and
// the presenter's view work with them; each is to be replaced by the feature's page.
#pragma once

#include "meeting/mainwindow/ui/CTabPageBase.h"

#include <QStringList>
#include <QWidget>

#include <functional>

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

// The meeting-information page's stand-in: the start time and the subject, the two
// rows the save folders are named after, read from the meeting properties.
class PlaceholderInfoPage : public PlaceholderTabPage {
    Q_OBJECT
  public:
    // The meeting property of a key; the member module's by default.
    using PropertySource = std::function<QString(const std::string&)>;
    static void setPropertySource(PropertySource source);

    explicit PlaceholderInfoPage(QWidget* parent);

    // Row 1 "yyyy-MM-dd hh:mm" (local time), row 8 the subject; other rows are empty.
    QString getInfoValue(int row) const;
    void resetPage() override;

  private:
    QLabel* m_text;
};
