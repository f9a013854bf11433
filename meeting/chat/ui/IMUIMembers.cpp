// The chat page's member box: who a message can go to, in role order, kept in step with
// the member module's changes.
#include "meeting/chat/ChatText.h"
#include "meeting/chat/ui/IMUI.h"
#include "meeting/widgets/IMTexthEdit.h"

#include <QComboBox>
#include <QToolButton>

namespace {

// Bits of a member's actor value, tested with &, so one member can hold several roles at once.
constexpr unsigned char kPresenter = 1;
constexpr unsigned char kHost = 2;
constexpr unsigned char kAssistant = 8;

} // namespace

// The box keeps each terminal id as an int in the item's user data, so the id is widened before
// the search. The result is -1 for a terminal that is not listed.
int IMUI::indexOfTerm(short termID) const
{
    return memberComboBox->findData(int(termID), Qt::UserRole);
}

// An id that is not in the box leaves both the selection and the focus as they were.
void IMUI::selectMember(const QVariant& termID)
{
    const int index = memberComboBox->findData(termID.toInt(), Qt::UserRole);
    if (index < 0)
        return;
    memberComboBox->setCurrentIndex(index);
    sendEdit->setFocus();
}

// Returns -1 when a goes before b and 1 when it goes after. The first role in the order host,
// presenter, assistant that either one holds decides: with a = 1 and b = 10 the host bit is found
// in b, so the result is 1. If both hold it, a wins, whatever the sort keys are. The sort key
// counts only between members with none of the three roles.
int IMUI::memberOrder(const MemberInfo* a, const MemberInfo* b) const
{
    const unsigned char x = a->member.actor;
    const unsigned char y = b->member.actor;
    for (unsigned char role : {kHost, kPresenter, kAssistant}) {
        if (x & role)
            return -1;
        if (y & role)
            return 1;
    }
    return a->sortKey < b->sortKey ? -1 : 1;
}

// Does not look for an existing item of the same terminal, so callers remove the old item or check
// indexOfTerm first. The own terminal, phone terminals and, without the private chat right,
// members with no role get no item.
void IMUI::addMemberItem(const MemberInfo* info)
{
    if (!peers.members)
        return;
    const Conference::Member& m = info->member;
    if (m.termType == Conference::TERM_PHONE || m.termID == myTermID() ||
        (m.actor == 0 && !peers.members->hasRight(RIGHT_PRIVATE_CHAT)))
        return;
    const QString nickname = QString::fromStdString(m.nickname);
    const QString text =
        m.actor == 0 ? nickname
                     : QStringLiteral("%1(%2)").arg(nickname, getActorNames(m.actor, QStringLiteral(",")));
    // The new item goes before the first listed member that must follow it, else at the end.
    // Because the listed member is passed as a, a tie in role puts the newcomer behind it.
    int place = memberComboBox->count();
    for (int i = 0; i < memberComboBox->count(); ++i) {
        const int termID = memberComboBox->itemData(i, Qt::UserRole).toInt();
        if (termID == chattext::kEverybody)
            continue;
        const MemberInfo* listed = peers.members->getMemberInfo(static_cast<short>(termID));
        if (listed && memberOrder(listed, info) == 1) {
            place = i;
            break;
        }
    }
    memberComboBox->insertItem(place, text, int(m.termID));
}

void IMUI::refreshMemberBox()
{
    // Read before clear() drops it; 0 stands for no selection.
    const int selected =
        memberComboBox->currentIndex() >= 0 ? memberComboBox->currentData(Qt::UserRole).toInt() : 0;
    memberComboBox->clear();
    if (peers.members) {
        if (peers.members->hasRight(RIGHT_PUBLIC_CHAT))
            memberComboBox->addItem(tr("All"), int(chattext::kEverybody));
        const MembersMap members = peers.members->getMembers(true);
        // A stable walk: members of one role keep the order of their terminal ids.
        QList<short> ids = members.keys();
        std::sort(ids.begin(), ids.end());
        for (short id : ids)
            addMemberItem(members.value(id));
    }
    // If the selected member is no longer listed, findData gives -1 and the box ends with no
    // selection.
    memberComboBox->setCurrentIndex(selected ? memberComboBox->findData(selected, Qt::UserRole) : -1);
    updateSendButton();
}

// A new role or name can change both the text and the place of an item, so the item is taken out
// and inserted again. An index of -1 means there is nothing to take out.
void IMUI::reinsertMemberItem(int index, const MemberInfo* info)
{
    const int selected =
        memberComboBox->currentIndex() >= 0 ? memberComboBox->currentData(Qt::UserRole).toInt() : 0;
    if (index >= 0)
        memberComboBox->removeItem(index);
    if (info->visible)
        addMemberItem(info);
    // Removing the current item makes the combo box select a neighbour, so the former choice is
    // set again if it is still listed.
    if (selected) {
        const int again = memberComboBox->findData(selected, Qt::UserRole);
        if (again >= 0)
            memberComboBox->setCurrentIndex(again);
    }
}

void IMUI::updateMemberItem(short termID)
{
    const MemberInfo* info = peers.members ? peers.members->getMemberInfo(termID) : nullptr;
    if (!info)
        return;
    reinsertMemberItem(indexOfTerm(termID), info);
}

void IMUI::actorChangedSlot(short termID, char, char)
{
    // The own terminal has no item to move, so a change of the own role rebuilds the whole box.
    if (termID == myTermID()) {
        refreshMemberBox();
        updateApplauseButton();
    } else {
        updateMemberItem(termID);
    }
}

void IMUI::rightChangedSlot(RIGHTS_SET oldRights)
{
    // The public right decides whether the "All" entry exists and the private right decides which
    // members are listed, so either change needs a full rebuild.
    if (peers.members && (peers.members->isRightChanged(oldRights, RIGHT_PUBLIC_CHAT) ||
                          peers.members->isRightChanged(oldRights, RIGHT_PRIVATE_CHAT)))
        refreshMemberBox();
    applaudButton->setEnabled(peers.members && peers.members->hasRight(RIGHT_PUBLIC_CHAT));
}

void IMUI::nicknameChangedSlot(short, short termID, std::string)
{
    if (termID != myTermID())
        updateMemberItem(termID);
}

void IMUI::slot_memberVisibleChanged(MembersMap mv)
{
    QList<short> ids = mv.keys();
    // Sorted so that members of equal role are inserted in the order of their terminal ids, as in
    // refreshMemberBox.
    std::sort(ids.begin(), ids.end());
    for (short id : ids)
        memberVisualStateChange(id, mv.value(id)->visible);
}

void IMUI::memberVisualStateChange(short termID, bool bVisible)
{
    const MemberInfo* info = peers.members ? peers.members->getMemberInfo(termID) : nullptr;
    if (!info)
        return;
    if (bVisible) {
        // A repeated "visible" notice must not add a second item for the same member.
        if (indexOfTerm(termID) < 0)
            addMemberItem(info);
        return;
    }
    const int index = indexOfTerm(termID);
    if (index >= 0)
        memberComboBox->removeItem(index);
}
