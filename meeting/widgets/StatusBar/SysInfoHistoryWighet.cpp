/*
 * Keeps a bounded, time-stamped message list in a pop-up and signals when it hides. Adding a line
 * leaves a view that is scrolled up where it is, while showing the pop-up goes to the end.
 */
#include "meeting/widgets/StatusBar/SysInfoHistoryWighet.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QTime>

namespace {
constexpr int kKeptLines = 301;
}

SysInfoHistoryWighet::SysInfoHistoryWighet(QWidget* parent) : QWidget(parent, Qt::Popup)
{
    setObjectName("HistorySysInfo");
    m_list = new QListWidget(this);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void SysInfoHistoryWighet::addMessage(const QString& text)
{
    // The oldest line makes room, so at most 301 are kept. takeItem() hands the item to the
    // caller, hence the delete.
    if (m_list->count() >= kKeptLines)
        delete m_list->takeItem(0);
    m_lastMessage = text;
    m_list->addItem(QTime::currentTime().toString("[hh:mm:ss]") + text);
    scrollToEndIfAtEnd();
}

QStringList SysInfoHistoryWighet::messages() const
{
    QStringList lines;
    // The format is as long as the stamp it produces, 10 characters: "[09:05:07]Hello" gives
    // "Hello".
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text().mid(QStringLiteral("[hh:mm:ss]").size());
    return lines;
}

void SysInfoHistoryWighet::scrollToEndIfAtEnd()
{
    QScrollBar* bar = m_list->verticalScrollBar();
    if (bar && bar->isVisible() && bar->maximum() - bar->value() < 2)
        bar->setValue(bar->maximum());
}

void SysInfoHistoryWighet::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (QScrollBar* bar = m_list->verticalScrollBar())
        bar->setValue(bar->maximum());
}

void SysInfoHistoryWighet::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    emit s_hideWndSig();
}
