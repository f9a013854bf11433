#include "meeting/mainwindow/ui/PlaceholderPages.h"

#include "meeting/core/modules/ModuleRegistry.h"

#include <QDateTime>
#include <QLabel>
#include <QPlainTextEdit>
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
    auto* sync = dynamic_cast<SyncMgr*>(getModel(MODULE_SYNC));
    if (sync)
        return sync->getFixedTabId(m_kind);
    return Conference::TabID{-1, static_cast<Ice::Short>(m_kind)};
}

PlaceholderStatusBar::PlaceholderStatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("PlaceholderStatusBar");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QPlainTextEdit(this);
    m_view->setObjectName("sysMsgView");
    m_view->setReadOnly(true);
    layout->addWidget(m_view);
    setFixedHeight(90);
}

void PlaceholderStatusBar::addSysMsg(const QString& text)
{
    // Plain text: the lines carry other members' names and notices.
    const QString line = QDateTime::currentDateTime().toString("hh:mm:ss ") + text;
    m_lines.append(text);
    m_view->appendPlainText(line);
}
