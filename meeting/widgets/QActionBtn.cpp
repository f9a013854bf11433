#include "meeting/widgets/QActionBtn.h"

#include <QAction>

QActionBtn::QActionBtn(QWidget* parent) : QToolButton(parent) {}

QActionBtn::QActionBtn(QWidget* parent, QAction* action, int flags) : QToolButton(parent)
{
    setAction(action, flags);
}

void QActionBtn::setAction(QAction* action, int flags)
{
    m_action = action;
    m_flags = flags;
    if (!action)
        return;
    OnActionChanged();
    connect(action, &QAction::changed, this, &QActionBtn::OnActionChanged, Qt::UniqueConnection);
    if (flags & TriggerAction) {
        connect(this, &QToolButton::clicked, action, &QAction::triggered, Qt::UniqueConnection);
        connect(this, &QToolButton::clicked, action, &QAction::toggle, Qt::UniqueConnection);
    }
}

void QActionBtn::OnActionChanged()
{
    if (!m_action)
        return;
    if (m_flags & CopyText)
        setText(m_action->text());
    if (m_flags & CopyIcon)
        setIcon(m_action->icon());
    if (m_flags & CopyEnabled)
        setEnabled(m_action->isEnabled());
    if (m_flags & CopyVisible)
        setVisible(m_action->isVisible());
    if (m_flags & CopyToolTip)
        setToolTip(m_action->toolTip());
    if (m_flags & CopyChecked) {
        setCheckable(m_action->isCheckable());
        setChecked(m_action->isChecked());
    }
}
