/*
 * Puts the member panel's widgets behind the MemberPanelSource interface, so that a caller can
 * create and steer them with plain QWidget pointers and callbacks. Calls that take a widget cast
 * it back and do nothing if it is of another type. Calls about media buttons go to the MemberList
 * that exists at that moment, so they need a member page first. registerMemberPanel has to run
 * before the interface can be used.
 */
#include "meeting/members/ui/MemberPanelRegistration.h"

#include "meeting/core/modules/MemberPanelSource.h"
#include "meeting/members/ui/MemberUI.h"
#include "meeting/members/ui/MutePrompt.h"
#include "meeting/members/ui/manageBtnsWidget.h"

namespace {

// Holds no state of its own; each call finds its widget or list afresh.
class PanelSource : public MemberPanelSource {
  public:
    QWidget* createMemberPage(QWidget* parent,
                              std::function<void(const QString& text, short termId)> systemMessage) override
    {
        // The page is built before its sink is set, so a message raised during construction still
        // goes to the earlier sink or to the log. The sink is shared: a second page replaces it
        // for the first one too.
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
        // With receiver as context, Qt drops the connection when either the page or the receiver
        // is destroyed, so the callbacks do not outlive it.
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

    // Joins the list that exists now; a list made later needs another call. Functor connections
    // cannot be unique, so calling twice for one list runs the callbacks twice.
    void watchMediaButtons(QObject* receiver, std::function<void(short termId)> audioChanged,
                           std::function<void(short termId)> videoChanged) override
    {
        MemberList* list = MemberList::instance();
        if (!list)
            return;
        QObject::connect(list, &MemberList::s_audioBtnStateChanged, receiver, std::move(audioChanged));
        QObject::connect(list, &MemberList::s_videoBtnStateChanged, receiver, std::move(videoChanged));
    }

    MediaButton audioButton(short termId) override
    {
        MemberList* list = MemberList::instance();
        if (!list)
            return MediaButton();
        // The job travels as an int, the form that jobToolTip and jobName take back.
        return MediaButton{list->audioIconOfTerm(termId), int(list->audioJobOfTerm(termId))};
    }

    MediaButton videoButton(short termId) override
    {
        MemberList* list = MemberList::instance();
        if (!list)
            return MediaButton();
        return MediaButton{list->videoIconOfTerm(termId), int(list->videoJobOfTerm(termId))};
    }

    QString iconPath(int index) override { return MemberList::iconPath(index); }
    QString jobToolTip(int job) override { return MemberList::jobToolTip(job); }
    QString jobName(int job) override { return MemberList::jobName(job); }

    void clickAudio(short termId) override
    {
        if (MemberList* list = MemberList::instance())
            list->audioBtnClicked(termId);
    }

    void clickVideo(short termId) override
    {
        if (MemberList* list = MemberList::instance())
            list->videoBtnClicked(termId);
    }

    void clickOwnMic() override
    {
        if (MemberList* list = MemberList::instance())
            list->myAudioBtnClicked();
    }

    void showMutePrompt(const QString& device, QWidget* parent) override
    {
        MutePrompt* prompt = MutePrompt::instance(device, parent);
        prompt->show();
        // A prompt that is already open may lie behind other windows, where show() alone would not
        // bring it forward.
        prompt->raise();
    }
};

} // namespace

void registerMemberPanel()
{
    // Static, because only its address is handed over; it has to live until the program ends. A
    // repeated call registers the same object.
    static PanelSource source;
    MemberPanelSource::setInstance(&source);
}
