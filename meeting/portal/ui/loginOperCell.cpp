#include "meeting/portal/ui/loginOperCell.h"

#include <QHBoxLayout>
#include <QToolTip>

loginOperCell::loginOperCell(QWidget* parent, int index) : QWidget(parent), m_index(index)
{
    qRegisterMetaType<loginOperCell::labelType>("loginOperCell::labelType");
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_link = new QLabel;
    layout->addStretch();
    layout->addWidget(m_link);
    layout->addStretch();
    setLayout(layout);
    m_link->setText(QString("<a href='%1'>%2</a>").arg(int(Enter)).arg(tr("Enter")));
    connect(m_link, &QLabel::linkActivated, this, &loginOperCell::clickedLinkSlot);
}

void loginOperCell::clickedLinkSlot(const QString& link)
{
    const int value = link.toInt();
    if (value >= Enter && value <= Enter)
        emit s_lableClicked(m_index, static_cast<labelType>(value));
}

labelTips::labelTips(QWidget* parent) : QLabel(parent)
{
    setPixmap(QPixmap(":/Res/confinfo_helpicon.png"));
}

void labelTips::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    showTip(true);
}

void labelTips::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    showTip(false);
}

void labelTips::showTip(bool show)
{
    QRect area(mapToGlobal(QPoint(0, 0)), size());
    QToolTip::showText(area.center(), show ? m_tip : QString());
}
