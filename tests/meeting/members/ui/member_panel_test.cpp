// The member panel: filling after a login, the count tab, entries and departures with
// computer-telephone binding, role changes, notices, and the nickname rules.
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/members/ui/MemberListItem.h"
#include "meeting/members/ui/MemberListModel.h"
#include "meeting/members/ui/MemberUI.h"
#include "meeting/members/ui/comboxModWidget.h"
#include "meeting/widgets/PopupInfoControl.h"

#include "MemberUiFixture.h"
#include "support/FakeAudio.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>

using membertest::member;

namespace {

class MemberPanel : public MemberUiTest {
  protected:
    MemberPanel()
    {
        MemberUI::setSystemMessageSink([this](const QString& text, short id) { messages << text; });
    }
    ~MemberPanel() override { MemberUI::setSystemMessageSink(nullptr); }

    // Shown at the panel's usual size and filled as after a login.
    static void showFilled(MemberUI& panel)
    {
        panel.resize(260, 400);
        panel.show();
        panel.initFinishSlot();
    }
    std::vector<short> rows(MemberUI& panel)
    {
        std::vector<short> ids;
        MemberList* list = panel.memberList();
        for (int r = 0; r < list->memberModel()->rowCount(); ++r)
            ids.push_back(list->termIdOfRow(r));
        return ids;
    }

    QStringList messages;
};

TEST_F(MemberPanel, CountTabAfterLogin)
{
    struct Case {
        const char* vlist;
        int members;
        QString text;
    };
    const Case cases[] = {
        {"false", 12, "List(12)"},
        {"true", 12, "List(12)"},
        {"false", 9, "List(9)"},
    };
    for (const Case& c : cases) {
        Conference::MemberSeq members;
        for (short id = 1; id <= c.members; ++id)
            members.push_back(member(id, "m" + std::to_string(id)));
        Conference::LoginResponse rsp = membertest::loginResponse(1, members);
        rsp.properties["vlist"] = c.vlist;
        ASSERT_TRUE(lib.reInit(rsp));
        MemberUI panel;
        showFilled(panel);
        EXPECT_EQ(panel.tabBar()->tabText(0), c.text) << c.vlist;
        EXPECT_EQ(panel.tabBar()->count(), std::string(c.vlist) == "true" ? 2 : 1);
        // Every tab whole, the last one not cut to a stray border beside its text.
        QTabBar* bar = panel.tabBar();
        EXPECT_EQ(bar->width(), bar->tabRect(bar->count() - 1).right() + 1) << c.vlist;
        // Words only: the outer columns of the bar hold no frame or base line, only what
        // is behind it.
        const QImage image = bar->grab().toImage();
        for (int x : {0, image.width() - 1}) {
            const QRgb behind = image.pixel(x, 0);
            for (int y = 1; y < image.height(); ++y)
                ASSERT_EQ(image.pixel(x, y), behind)
                    << c.vlist << ": a line at column " << x << ", row " << y;
        }
    }
}

// The video windows' thumbnail list as the panel's third page.
class ThumbnailWindows : public KVideoUiControl {
  public:
    ThumbnailWindows() { KVideoUiControl::setInstance(this); }
    ~ThumbnailWindows() override
    {
        KVideoUiControl::setInstance(nullptr);
        delete thumbnails.data();
    }
    QWidget* videoTabWidget() override { return nullptr; }
    void setVideoTabFullScreen(bool) override {}
    QWidget* createVideoUI(int, QWidget*, short, signed char) override { return nullptr; }
    QWidget* videoThumbnail() override { return thumbnails; }
    QPointer<QWidget> thumbnails = new QWidget;
};

TEST_F(MemberPanel, VideoTabShowsTheThumbnailsUnlessTheWallRuns)
{
    ThumbnailWindows windows;
    Conference::LoginResponse rsp = membertest::loginResponse(1, {member(1, "Me"), member(2, "Pat")});
    rsp.properties["vlist"] = "true";
    ASSERT_TRUE(lib.reInit(rsp));
    MemberUI panel;
    showFilled(panel);
    ASSERT_EQ(panel.tabBar()->count(), 2);
    auto* pages = panel.findChild<QStackedWidget*>("stw");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->indexOf(windows.thumbnails), 2);
    EXPECT_FALSE(windows.thumbnails->isVisible());
    panel.tabBar()->setCurrentIndex(1);
    EXPECT_EQ(pages->currentWidget(), windows.thumbnails.data());
    EXPECT_TRUE(windows.thumbnails->isVisible());
    const struct {
        bool wallStarted;
        const char* page;
    } cases[] = {{true, "member_widget"}, {false, ""}, {true, "member_widget"}};
    for (const auto& c : cases) {
        panel.slot_videoWallStart(c.wallStarted);
        EXPECT_EQ(pages->currentWidget()->objectName(), c.page) << c.wallStarted;
        EXPECT_EQ(windows.thumbnails->isVisible(), !c.wallStarted);
    }
    panel.tabBar()->setCurrentIndex(0);
    EXPECT_EQ(pages->currentWidget(), panel.memberList());
}

TEST_F(MemberPanel, EntriesDeparturesAndBinding)
{
    login(1, {member(1, "Me", Conference::HOST_AT), member(2, "Pat")});
    MemberUI panel;
    showFilled(panel);
    EXPECT_EQ(rows(panel), (std::vector<short>{1, 2}));

    // Pat's telephone joins, bound to Pat's computer: no row of its own.
    Conference::Member phone = member(3, "Pat phone", 0, Conference::TERM_PHONE);
    phone.phoneNumber = "13800000000";
    phone.bindID = 2;
    lib.enteredSyncSlot(phone);
    EXPECT_EQ(rows(panel), (std::vector<short>{1, 2}));
    EXPECT_EQ(lib.getMemberInfo(2)->member.bindID, 3);
    EXPECT_EQ(panel.memberList()->rowOfTerm(3), panel.memberList()->rowOfTerm(2));
    EXPECT_EQ(panel.phoneMemberCount(), 1);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), "\"Pat\"'s voice has been switched to \"13800000000\".");

    // The computer leaves: the telephone gets its row, and the notice says so.
    lib.leftSyncSlot(0, 2, "cat", "");
    EXPECT_EQ(rows(panel), (std::vector<short>{1, 3}));
    EXPECT_EQ(messages.last(),
              "\"Pat\"'s pc left the Meeting, he (she) will join this Meeting by \"13800000000\".");

    // A member bound to one of its own kind stays alone.
    Conference::Member odd = member(4, "Odd", 0, Conference::TERM_PHONE);
    odd.bindID = 3;
    lib.enteredSyncSlot(odd);
    EXPECT_EQ(rows(panel), (std::vector<short>{1, 4, 3}));
    EXPECT_EQ(lib.getMemberInfo(4)->member.bindID, 0);

    // Leaving to re-enter gives no leave notice.
    const int before = messages.size();
    lib.leftSyncSlot(0, 4, "cat", "reenter");
    EXPECT_EQ(messages.size(), before);
    EXPECT_EQ(rows(panel), (std::vector<short>{1, 3}));
    lib.leftSyncSlot(0, 3, "cat", "");
    EXPECT_EQ(messages.last(), "\"Pat phone(13800000000)\" left this Meeting.");
    EXPECT_EQ(panel.phoneMemberCount(), 0);
}

// After a login the own computer and its telephone come in the member table's order:
// whichever is listed first, the telephone is counted once, shares the computer's row,
// and the binding is announced from the telephone's side, which hides the speak-mode
// selector (the own voice is on the telephone).
TEST_F(MemberPanel, AnOwnBoundTelephoneIsCountedAndAnnouncedWhicheverComesFirst)
{
    struct Case {
        short pc;
        short phone;
    };
    QSet<int> firstTypes;
    for (const Case& c : {Case{1, 2}, Case{2, 1}}) {
        SCOPED_TRACE(c.pc);
        Conference::Member pc = member(c.pc, "Me");
        pc.bindID = c.phone;
        Conference::Member phone = member(c.phone, "Me phone", 0, Conference::TERM_PHONE);
        phone.bindID = c.pc;
        // The same insertion order of the two ids in both cases, so that the table lists
        // the computer first in one of them and the telephone first in the other.
        login(c.pc, c.pc == 1 ? Conference::MemberSeq{pc, phone} : Conference::MemberSeq{phone, pc});
        firstTypes.insert(lib.getMembers(true).begin().value()->member.termType);
        QSignalSpy bound(&lib, &CMemberMgr::s_bindSuccess);
        MemberUI panel;
        showFilled(panel);
        EXPECT_EQ(rows(panel), (std::vector<short>{c.pc}));
        EXPECT_EQ(panel.memberList()->rowOfTerm(c.phone), panel.memberList()->rowOfTerm(c.pc));
        EXPECT_EQ(panel.phoneMemberCount(), 1);
        EXPECT_EQ(bound.count(), 1);
        EXPECT_TRUE(panel.speakModeSelector()->isHidden());

        // Announced again as visible, the merged telephone changes nothing.
        panel.slot_memberVisibleChanged(c.phone, true);
        EXPECT_EQ(panel.phoneMemberCount(), 1);
        EXPECT_EQ(bound.count(), 1);
    }
    EXPECT_EQ(firstTypes.size(), 2) << "both orders were filled";
}

// A new login replaces every member record: the rows let go of the old records at once,
// so notices that other modules send before the panel refills touch no deleted record.
TEST_F(MemberPanel, ANewLoginEmptiesTheListBeforeTheRecordsGo)
{
    login(1, {member(1, "Me", Conference::HOST_AT), member(2, "Pat")});
    MemberUI panel;
    showFilled(panel);
    ASSERT_EQ(rows(panel), (std::vector<short>{1, 2}));

    login(1, {member(1, "Me", Conference::HOST_AT), member(3, "Kim")});
    EXPECT_TRUE(rows(panel).empty());
    EXPECT_EQ(panel.memberList()->rowOfTerm(2), -1);
    lib.setAudioStatus(0, 3, Conference::ASTATUS(1)); // as the audio module does in its reInit
    EXPECT_TRUE(rows(panel).empty());

    panel.initFinishSlot();
    EXPECT_EQ(rows(panel), (std::vector<short>{1, 3}));
}

TEST_F(MemberPanel, RoleAndNameChangesReorderAndRelabel)
{
    login(1, {member(1, "Me"), member(2, "Amy"), member(3, "Zed")});
    MemberUI panel;
    showFilled(panel);
    EXPECT_EQ(rows(panel), (std::vector<short>{1, 2, 3}));

    lib.actorChangedSyncSlot(2, 3, char(Conference::HOST_AT));
    EXPECT_EQ(rows(panel), (std::vector<short>{1, 3, 2}));
    EXPECT_EQ(panel.memberList()->rowWidgetOfTerm(3)->nameText(), "Zed(Host)");
    EXPECT_TRUE(messages.contains("\"Amy\" grants \"Host\" role to \"Zed\"."));

    lib.nicknameChangedSyncSlot(1, 1, "Newname");
    EXPECT_EQ(panel.memberList()->rowWidgetOfTerm(1)->nameText(), "Newname");
    EXPECT_EQ(messages.last(), "The nickname of \"Me\" has been changed to \"Newname\".");
    // The run's facts follow the own name, and only the own.
    EXPECT_EQ(lib.runFacts().getNickName(), "Newname");
    lib.nicknameChangedSyncSlot(3, 2, "<b>Al</b>");
    EXPECT_EQ(messages.last(), "\"Zed\" has changed the nickname of \"Amy\" to \"<b>Al</b>\".");
    EXPECT_EQ(lib.runFacts().getNickName(), "Newname");
}

TEST_F(MemberPanel, NicknameRules)
{
    const QStringList taken = {"Me", "Bob"};
    struct Case {
        QString typed;
        QString problem;
        bool unchanged;
        QString cleaned;
    };
    const QString thirty(30, 'x');
    const Case cases[] = {
        {"  Ann ", "", false, "Ann"},
        {"$A$nn$", "", false, "Ann"},
        {"   ", "Nickname cannot be empty.", false, ""},
        {"$$", "Nickname cannot be empty.", false, ""},
        {"Me", "", true, "Me"},
        {"ME", "The nickname already exists.", false, "ME"},
        {"bob", "The nickname already exists.", false, "bob"},
        {thirty, "", false, thirty},
        {thirty + "y", "Nicknames cannot exceed 30 characters in length.", false, thirty + "y"},
        {"$" + thirty + "$", "", false, thirty},
    };
    for (const Case& c : cases) {
        QString cleaned;
        bool unchanged = false;
        EXPECT_EQ(MemberUI::checkNickname(c.typed, "Me", taken, &cleaned, &unchanged), c.problem)
            << c.typed.toStdString();
        EXPECT_EQ(unchanged, c.unchanged) << c.typed.toStdString();
        EXPECT_EQ(cleaned, c.cleaned) << c.typed.toStdString();
    }
}

TEST_F(MemberPanel, AudioAndCameraNotices)
{
    login(1, {withAudio(member(1, "Me", Conference::HOST_AT), 2), withAudio(member(2, "Amy"), 2)});
    MemberUI panel;
    panel.show();
    panel.initFinishSlot();
    int needDeal = 0;
    QObject::connect(&panel, &MemberUI::s_memberEventNeedDeal, [&] { ++needDeal; });
    struct Case {
        short oper;
        int oldState;
        int newState;
        bool mute;
        const char* text; // empty: no new message
    };
    const Case cases[] = {
        {2, 2, 4, false, "\"Amy\" is requesting for speaking."},
        {1, 4, 2, false, "\"Me\" rejected the \"Amy\"'s requesting for speaking."},
        {2, 2, 3, false, "\"Amy\"'s microphone has been opened. "},
        {1, 3, 2, false, "\"Me\" closed \"Amy\"'s microphone."},
        {1, 2, 3, true, ""},
        {2, 3, 0, false, "\"Amy\"'s voice devices are not available."},
    };
    for (const Case& c : cases) {
        const int before = messages.size();
        lib.getMemberInfo(2)->member.audioStatus = Conference::ASTATUS(c.newState);
        panel.audioStatusSlot(c.oper, 2, Conference::ASTATUS(c.oldState), Conference::ASTATUS(c.newState),
                              c.mute);
        if (*c.text) {
            ASSERT_EQ(messages.size(), before + 1) << c.text;
            EXPECT_EQ(messages.last(), c.text);
        } else {
            EXPECT_EQ(messages.size(), before);
        }
    }
    EXPECT_EQ(needDeal, 1);

    panel.videoStatusSlot(1, 2, Conference::VS_OPENED, Conference::VS_CLOSED);
    EXPECT_EQ(messages.last(), "\"Me\" closed \"Amy\"'s camera.");
    panel.videoStatusSlot(2, 2, Conference::VS_NODEVICE, Conference::VS_CLOSED);
    EXPECT_EQ(messages.last(), "\"Amy\" insert a camera device.");
}

TEST_F(MemberPanel, RemoteAudioSettingsAreSaidWhenARoleMadeThem)
{
    FakeAudio audio;
    memberui::setAudioForTest(&audio);
    login(1, {member(1, "Me"), member(2, "Amy", Conference::DEMO_AT), member(3, "Bo")});
    MemberUI panel;
    showFilled(panel);
    emit audio.s_setAudioNotify(2);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), "Amy has set your audio through remote!");
    const int before = messages.size();
    emit audio.s_setAudioNotify(3);
    EXPECT_EQ(messages.size(), before) << "an attendee has no say over my audio";
    memberui::setAudioForTest(nullptr);
}

} // namespace

namespace {

TEST_F(MemberPanel, EntranceToneHelpWhenTheListGrowsToTen)
{
    Conference::MemberSeq members;
    for (short id = 1; id <= 9; ++id)
        members.push_back(member(id, "m" + std::to_string(id), id == 1 ? Conference::HOST_AT : 0));
    login(1, members, 0x80);
    PopupInfoControl* pop = PopupInfoControl::instance();
    ASSERT_NE(pop, nullptr);
    pop->init();
    int asked = 0;
    const QMetaObject::Connection spy = QObject::connect(
        pop, &PopupInfoMgr::s_updatePopInfo, [&](PopupInfoDat& d) { asked += d.type == 51 ? 1 : 0; });
    MemberUI panel;
    panel.show();
    panel.initFinishSlot();
    EXPECT_EQ(asked, 0);
    lib.enteredSyncSlot(member(10, "m10"));
    EXPECT_EQ(asked, 1);
    // Shrinking below ten asks nothing.
    lib.leftSyncSlot(0, 10, "cat", "");
    EXPECT_EQ(asked, 1);
    QObject::disconnect(spy);
}

} // namespace

namespace {

// Counts the style changes each watched row goes through.
class StyleChanges : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count[watched];
        return false;
    }
    QHash<QObject*, int> count;
};

// An entry inserts one row: the rows in view keep their style, so a crowd of entries
// costs each only its own row (a style sheet set on every row in view made 200 entries
// take seconds).
TEST_F(MemberPanel, AnEntryRestylesNoOtherRow)
{
    Conference::MemberSeq members{member(1, "Watcher")};
    for (short id = 2; id <= 40; ++id)
        members.push_back(member(id, "m" + std::to_string(id), id == 3 ? Conference::HOST_AT : 0));
    login(1, members);
    MemberUI panel;
    showFilled(panel);
    MemberList* list = panel.memberList();
    StyleChanges changes;
    QList<QPointer<MemberListItem>> items;
    for (int r = 0; r < list->memberModel()->rowCount(); ++r) {
        if (MemberListItem* item = list->rowWidget(r)) {
            item->installEventFilter(&changes);
            items << item;
        }
    }
    ASSERT_GT(items.size(), 5);

    for (short id = 41; id <= 45; ++id)
        lib.enteredSyncSlot(member(id, "m2" + std::to_string(id)));
    for (const QPointer<MemberListItem>& item : items)
        if (item) {
            EXPECT_EQ(changes.count.value(item.data()), 0) << item->nameText().toStdString();
        }
    ASSERT_GE(list->rowOfTerm(41), 0);
    EXPECT_EQ(list->memberModel()->rowCount(), 45);

    // A new role still colours its row.
    ASSERT_NE(list->rowWidgetOfTerm(2), nullptr);
    lib.actorChangedSyncSlot(1, 2, char(Conference::HOST_AT));
    EXPECT_TRUE(list->rowWidgetOfTerm(2)->styleSheet().contains("rgb(255, 0, 0)"));
}

} // namespace
