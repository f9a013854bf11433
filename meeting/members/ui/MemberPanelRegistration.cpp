#include "meeting/members/ui/MemberPanelRegistration.h"

#include "meeting/core/modules/MemberPanelSource.h"
#include "meeting/members/ui/MemberUI.h"
#include "meeting/members/ui/manageBtnsWidget.h"

namespace {

class PanelSource : public MemberPanelSource {
  public:
    QWidget* createMemberPage(QWidget* parent,
                              std::function<void(const QString& text, short termId)> systemMessage) override
    {
        auto* page = new MemberUI(parent);
        MemberUI::setSystemMessageSink(std::move(systemMessage));
        return page;
    }

    void watchMemberPage(QWidget* page, QObject* receiver, std::function<void(bool listMode)> titleChanged,
                         std::function<void()> eventNeedDeal) override
    {
        auto* memberPage = qobject_cast<MemberUI*>(page);
        if (!memberPage)
            return;
        QObject::connect(memberPage, &MemberUI::s_memberTitleChanged, receiver, std::move(titleChanged));
        QObject::connect(memberPage, &MemberUI::s_memberEventNeedDeal, receiver, std::move(eventNeedDeal));
    }

    void emitTitleChanged(QWidget* page) override
    {
        if (auto* memberPage = qobject_cast<MemberUI*>(page))
            memberPage->emitTitleChanged();
    }

    QWidget* createManageButtons(QWidget* parent) override { return new manageBtnsWidget(parent); }

    void updateManageButtons(QWidget* buttons, bool listMode) override
    {
        if (auto* manage = qobject_cast<manageBtnsWidget*>(buttons))
            manage->updateButtons(listMode);
    }

    void watchAudioButtons(QObject* receiver, std::function<void(short termId)> changed) override
    {
        if (MemberList* list = MemberList::instance())
            QObject::connect(list, &MemberList::s_audioBtnStateChanged, receiver, std::move(changed));
    }

    MicLook audioLook(short termId) override
    {
        MicLook look;
        MemberList* list = MemberList::instance();
        if (!list)
            return look;
        const MemberList::BTN_JOBDEF job = list->audioJobOfTerm(termId);
        look.iconPath = MemberList::iconPath(list->audioIconOfTerm(termId));
        look.toolTip = MemberList::jobToolTip(job);
        look.enabled = job != MemberList::JOB_NONE;
        return look;
    }

    void clickOwnMic() override
    {
        if (MemberList* list = MemberList::instance())
            list->myAudioBtnClicked();
    }
};

} // namespace

void registerMemberPanel()
{
    static PanelSource source;
    MemberPanelSource::setInstance(&source);
}
