/*
 * Builds a page with just a centred title and reports the fixed tab of its kind.
 */
#include "meeting/mainwindow/ui/PlaceholderPages.h"

#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderTabPage::PlaceholderTabPage(int kind, const QString& title, QWidget* parent)
    : CTabPageBase(parent), m_kind(kind)
{
    setObjectName(QString("PlaceholderTabPage%1").arg(kind));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(title, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

Conference::TabID PlaceholderTabPage::getMainTabId()
{
    auto* sync = moduleAs<SyncMgr>(MODULE_SYNC);
    if (sync)
        return sync->getFixedTabId(m_kind);
    // Without the synchronisation module the kind alone identifies the page, so kind 5 gives {-1,
    // 5}.
    return Conference::TabID{-1, static_cast<Ice::Short>(m_kind)};
}
