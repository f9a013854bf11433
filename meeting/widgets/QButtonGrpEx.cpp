#include "meeting/widgets/QButtonGrpEx.h"

void QButtonGrpEx::addButton(QAbstractButton* button)
{
    if (!button || m_buttons.contains(button))
        return;
    m_buttons.append(button);
    connect(button, &QAbstractButton::clicked, this, &QButtonGrpEx::OnBtnClicked);
}

void QButtonGrpEx::setCurrentButton(QAbstractButton* button, int changeType)
{
    if (button == m_current) {
        if (button)
            button->setChecked(true);
        return;
    }
    QAbstractButton* old = m_current;
    if (old)
        old->setChecked(false);
    m_current = button;
    if (button)
        button->setChecked(true);
    emit s_curBtnChanged(old, button, changeType);
}

void QButtonGrpEx::OnBtnClicked()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (button && m_buttons.contains(button))
        setCurrentButton(button, 0);
}
