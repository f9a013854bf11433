// The member list view: row widgets only for rows in view, pictures and button jobs by
// role and state, bound computer-telephone rows, clicks turned into jobs.
#include "meeting/members/ui/MemberList.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberListModel.h"

#include "MemberUiFixture.h"
#include "support/FakeVideoWindows.h"
#include "support/WaitUntil.h"

#include <QPalette>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

#include <cmath>
#include <optional>

using membertest::member;

namespace {

class MemberListView : public MemberUiTest {
  protected:
    // Rebuilds the rows from the fixture's member table, so it has to run after login(). The begin
    // and end calls bracket the clearing and all the additions as one batch.
    void fill(MemberList& list)
    {
        list.beginUpdate();
        list.clearMembers();
        for (MemberInfo* info : lib.getMembers(true))
            list.addMember(info, false);
        list.endUpdate();
    }
};

TEST_F(MemberListView, TwoHundredMembersKeepRowWidgetsForTheRowsInViewOnly)
{
    // The zero-padded names (m001 to m200) make name order equal id order; unpadded, "m10" would
    // sort before "m2". That is why row 0 must be term 1 and row 199 must be "m200".
    Conference::MemberSeq members;
    for (short id = 1; id <= 200; ++id)
        members.push_back(member(id, QString("m%1").arg(id, 3, 10, QChar('0')).toStdString()));
    login(1, members);
    MemberList list;
    // Adding the frame on both sides leaves a viewport of exactly 240 pixels, so the bounds of 10
    // to 12 row widgets don't depend on the style's frame width.
    list.resize(240, 240 + 2 * list.frameWidth());
    list.show();
    fill(list);
    EXPECT_EQ(list.memberModel()->rowCount(), 200);
    EXPECT_GE(list.rowWidgetCount(), 10);
    EXPECT_LE(list.rowWidgetCount(), 12);
    ASSERT_NE(list.rowWidget(0), nullptr);
    EXPECT_EQ(list.rowWidget(0)->termID(), 1);

    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    // The widget for the last row need not exist as soon as the scroll bar moves, so the test
    // waits for it. Rows scrolled out of view give a null rowWidget(), which callers must expect.
    ASSERT_TRUE(waitUntil([&] { return list.rowWidget(199) != nullptr; }));
    EXPECT_EQ(list.rowWidget(0), nullptr);
    EXPECT_LE(list.rowWidgetCount(), 12);
    EXPECT_EQ(list.rowWidget(199)->nameText(), "m200");
}

// WCAG's contrast ratio of two colours (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each sRGB channel is made linear, then weighted. Pure red gives 0.2126,
    // black 0, white 1.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // The 0.05 keeps black from dividing by zero and sets the upper limit: white on black is 1.05
    // / 0.05 = 21.
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// A selected row keeps its names readable: black for attendees, red for roles.
TEST_F(MemberListView, NamesReadOnTheSelectedRow)
{
    login(1, {member(1, "Me", Conference::HOST_AT), member(2, "Amy")});
    MemberList list;
    list.resize(240, 200);
    list.show();
    fill(list);
    list.selectTerm(1);
    // The highlight may differ once the window loses focus, so both colour groups are checked.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor selected = list.palette().color(group, QPalette::Highlight);
        // Red has the lower bound because even on white it reaches only 1.05 / 0.2626, about 4.0.
        // Both bounds together demand a light highlight: 3.0 * 0.2626 - 0.05 gives a luminance of
        // at least about 0.74.
        EXPECT_GE(contrast(selected, QColor(255, 0, 0)), 3.0) << selected.name().toStdString();
        EXPECT_GE(contrast(selected, QColor(0, 0, 0)), 4.5) << selected.name().toStdString();
    }
}

TEST_F(MemberListView, JobsAndPicturesFollowTheOwnRole)
{
    Conference::Member asking = withAudio(member(3, "Asker"), 4);
    Conference::Member cam = member(2, "Cam");
    cam.videoStatus = Conference::VS_OPENED;
    Conference::Member self = withAudio(member(1, "Me"), 2);
    self.videoStatus = Conference::VS_CLOSED;

    // One own role and the jobs it must lead to. The other members' states are the same in every
    // case, so a differing job comes from the role or from the video windows.
    struct Case {
        const char* name;
        Ice::Byte ownActor;
        bool videoWindows;
        int askerJob;
        bool askerButton;
        int camVideoJob;
        int ownAudioJob;
        int ownVideoJob;
    };
    const Case cases[] = {
        {"attendee", 0, true, MemberList::JOB_NONE, false, MemberList::JOB_NONE, MemberList::JOB_PC_ASK,
         MemberList::JOB_OPEN_CAMERA},
        {"host", Conference::HOST_AT, true, MemberList::JOB_PC_ACCEPT, true, MemberList::JOB_CLOSE_CAMERA,
         MemberList::JOB_PC_OPEN, MemberList::JOB_OPEN_CAMERA},
        // Opening a camera is the video windows' work; closing one is not.
        {"host without video windows", Conference::HOST_AT, false, MemberList::JOB_PC_ACCEPT, true,
         MemberList::JOB_CLOSE_CAMERA, MemberList::JOB_PC_OPEN, MemberList::JOB_NONE},
    };
    for (const Case& c : cases) {
        // Declared before the list, so the fake is there when the rows are filled and outlives the
        // list at the end of each pass. Cases without video windows leave it empty.
        std::optional<FakeVideoWindows> videoWindows;
        if (c.videoWindows)
            videoWindows.emplace();
        self.actor = c.ownActor;
        login(1, {self, cam, asking});
        MemberList list;
        list.resize(240, 200);
        list.show();
        fill(list);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.audioJobOfTerm(3), c.askerJob);
        // The picture shows the member's state and is the same for every viewer; only the job and
        // its button depend on the own role.
        EXPECT_EQ(list.audioIconOfTerm(3), 14);
        MemberListItem* askerRow = list.rowWidgetOfTerm(3);
        ASSERT_NE(askerRow, nullptr);
        EXPECT_EQ(askerRow->isAudioButtonVisible(), c.askerButton);
        EXPECT_EQ(list.videoJobOfTerm(2), c.camVideoJob);
        EXPECT_EQ(list.videoIconOfTerm(2), 29);
        EXPECT_EQ(list.audioJobOfTerm(1), c.ownAudioJob);
        EXPECT_EQ(list.videoJobOfTerm(1), c.ownVideoJob);
        EXPECT_EQ(list.rowWidgetOfTerm(1)->isVideoButtonVisible(), c.ownVideoJob != MemberList::JOB_NONE);
        // An unset job property stands for "no job".
        const QVariant job = askerRow->property("AUDIOJOBDEF");
        EXPECT_EQ(job.isValid() ? job.toInt() : int(MemberList::JOB_NONE), c.askerJob);
        if (c.askerButton) {
            EXPECT_EQ(static_cast<QToolButton*>(askerRow->partWidget(3))->toolTip(), "Allowed to speak");
        }
        // A host sees the request: the asking row is brought into view and selected.
        const QModelIndexList selected = list.selectionModel()->selectedRows();
        // Checked in both directions: a host must have row 3 selected, an attendee must not. The
        // isEmpty() test comes first because first() needs an element.
        EXPECT_EQ(!selected.isEmpty() && list.termIdOfRow(selected.first().row()) == 3, c.ownActor != 0);
    }
}

TEST_F(MemberListView, ClicksCarryTheRowsJobs)
{
    login(1, {withAudio(member(1, "Me"), 2)});
    MemberList list;
    list.resize(240, 200);
    list.show();
    fill(list);
    QSignalSpy audio(&list, &MemberList::s_audioClicked);
    list.myAudioBtnClicked();
    // An ASSERT, because the next lines index the first recorded signal.
    ASSERT_EQ(audio.count(), 1);
    EXPECT_EQ(audio[0][0].value<short>(), 1);
    EXPECT_EQ(audio[0][1].value<MemberList::BTN_JOBDEF>(), MemberList::JOB_PC_ASK);
    // The own computer without a telephone offers "Use telephone".
    static_cast<QToolButton*>(list.rowWidget(0)->partWidget(2))->click();
    ASSERT_EQ(audio.count(), 2);
    EXPECT_EQ(audio[1][1].value<MemberList::BTN_JOBDEF>(), MemberList::JOB_USE_PHONE);
    // A row out of view clicks nothing.
    list.audioBtnClicked(77);
    EXPECT_EQ(audio.count(), 2);
}

TEST_F(MemberListView, BoundComputerAndTelephoneShareOneRow)
{
    Conference::Member pc = withAudio(member(2, "Pat"), 1);
    Conference::Member phone = withAudio(member(3, "Pat phone", 0, Conference::TERM_PHONE), 3);
    phone.phoneNumber = "13800000000";
    login(1, {member(1, "Me", Conference::HOST_AT), pc, phone});
    // The binding is set on both records, each naming the other.
    lib.setBindID(2, 3);
    lib.setBindID(3, 2);
    MemberList list;
    list.resize(240, 200);
    list.show();
    list.beginUpdate();
    // The telephone is never added itself, so a row found for term 3 can only come from its
    // binding to term 2.
    list.addMember(lib.getMemberInfo(1), false);
    list.addMember(lib.getMemberInfo(2), false);
    list.endUpdate();
    EXPECT_EQ(list.rowOfTerm(3), list.rowOfTerm(2));
    // With false as the second argument the binding is not followed, and the telephone has no row
    // of its own.
    EXPECT_EQ(list.rowOfTerm(3, false), -1);
    // The telephone carries the voice: telephone pictures, telephone jobs.
    EXPECT_EQ(list.audioIconOfTerm(2), 22);
    // The computer's audio status is 1 and the telephone's is 3 (open), so a closing job for term
    // 2 shows that the telephone's status decides.
    EXPECT_EQ(list.audioJobOfTerm(2), MemberList::JOB_PHONE_CLOSE);
    // The type bits combine for a computer with a telephone; the last flag alone then switches the
    // picture between 7 and 5.
    EXPECT_EQ(MemberList::terminalIcon(Conference::TERM_PC | Conference::TERM_PHONE, "", "", true), 7);
    EXPECT_EQ(MemberList::terminalIcon(Conference::TERM_PC | Conference::TERM_PHONE, "", "", false), 5);
    EXPECT_EQ(MemberList::terminalIcon(Conference::TERM_PC, "", "2", false), 10);
    EXPECT_EQ(MemberList::terminalIcon(Conference::TERM_PHONE, "", "", false), 2);
    EXPECT_EQ(MemberList::terminalIcon(Conference::TERM_PC, "3", "", false), 3);

    // Removing a terminal without a row changes nothing.
    list.beginUpdate();
    list.removeMember(55);
    list.endUpdate();
    EXPECT_EQ(list.memberModel()->rowCount(), 2);
}

TEST_F(MemberListView, JobTable)
{
    EXPECT_EQ(MemberList::jobName(MemberList::JOB_PC_ACCEPT), "Allowed to speak");
    EXPECT_EQ(MemberList::jobToolTip(MemberList::JOB_PHONE_CANCEL_ASK), "Cancel speaking request");
    EXPECT_EQ(MemberList::jobToolTip(MemberList::JOB_USE_HEADSET),
              "Hang up the phone, and use computer headsets");
    EXPECT_EQ(MemberList::jobIcon(MemberList::JOB_USE_PHONE), 19);
    EXPECT_EQ(MemberList::jobName(MemberList::JOB_NONE), "");
    // Unknown numbers are answered rather than refused: a job outside the table has icon 0, and an
    // icon past 30 has an empty path.
    EXPECT_EQ(MemberList::jobIcon(99), 0);
    EXPECT_EQ(MemberList::iconPath(10), ":/Res/bridge.png");
    EXPECT_EQ(MemberList::iconPath(31), "");
    // A null pixmap means the path names no loadable image, so an icon added to the table without
    // its resource fails here.
    for (int i = 1; i <= 30; ++i)
        EXPECT_FALSE(QPixmap(MemberList::iconPath(i)).isNull()) << i;
}

} // namespace
