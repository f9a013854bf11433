#include "meeting/members/ui/MemberPanelRegistration.h"

#include "meeting/core/modules/MemberPanelSource.h"
#include "meeting/members/ui/MemberUI.h"
#include "meeting/members/ui/manageBtnsWidget.h"

#include <QVBoxLayout>

namespace {

class PanelSource : public MemberPanelSource {
  public:
    QWidget* createMemberPanel(QWidget* parent,
                               std::function<void(const QString& text, short termId)> systemMessage) override
    {
        auto* item = new QWidget(parent);
        item->setObjectName("MemberPanelItem");
        auto* box = new QVBoxLayout(item);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        auto* panel = new MemberUI(item);
        box->addWidget(panel);
        // The buttons follow the panel's title changes, as in the right-bar item.
        auto* buttons = new manageBtnsWidget(item);
        buttons->setFixedHeight(26);
        box->addWidget(buttons);
        QObject::connect(panel, &MemberUI::s_memberTitleChanged, buttons, &manageBtnsWidget::updateButtons);
        MemberUI::setSystemMessageSink(std::move(systemMessage));
        return item;
    }
};

} // namespace

void registerMemberPanel()
{
    static PanelSource source;
    MemberPanelSource::setInstance(&source);
}
