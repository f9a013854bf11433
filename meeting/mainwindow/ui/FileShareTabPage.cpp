/*
 * Hosts the panel made by the file-share page source, if there is one, and otherwise stays an
 * empty page whose panel() is null.
 */
#include "meeting/mainwindow/ui/FileShareTabPage.h"

#include "meeting/core/modules/FileSharePageSource.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"

#include <QVBoxLayout>

FileShareTabPage::FileShareTabPage(QWidget* parent, QWidget* titleButton) : CTabPageBase(parent)
{
    setObjectName("FileShareTabPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (FileSharePageSource* source = FileSharePageSource::instance()) {
        m_panel = source->createFilePanel(this, titleButton);
        layout->addWidget(m_panel);
    }
}

Conference::TabID FileShareTabPage::getMainTabId()
{
    if (auto* sync = moduleAs<SyncMgr>(MODULE_SYNC))
        return sync->getFixedTabId(10);
    // Without the sync module the id is put together here, with the same number 10.
    return Conference::TabID{-1, 10};
}
