#include "telephone/ui/ClientWidget.h"

#include "telephone/ui/ConfInfo.h"
#include "telephone/ui/MemberList.h"
#include "telephone/ui/RightBar.h"

#include <QHBoxLayout>

namespace telcon {

ClientWidget::ClientWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("ClientWidget");
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_rightBar = new RightBar(this);
    m_rightBar->setMinimumWidth(280);
    row->addWidget(m_rightBar, 4);

    m_memberList = new MemberList(this);
    m_memberList->setMinimumSize(300, 0);
    m_memberList->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_memberList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(m_memberList, 5);

    m_confInfo = new ConfInfo(this);
    m_confInfo->setMinimumSize(250, 0);
    m_confInfo->setMaximumSize(320, QWIDGETSIZE_MAX);
    row->addWidget(m_confInfo, 2);
    connect(m_memberList, &MemberList::s_entranceToneSign, m_confInfo, &ConfInfo::slot_entranceToneSign);
}

} // namespace telcon
