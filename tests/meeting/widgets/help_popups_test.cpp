#include "WidgetTestSupport.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/Ui_PopupInfoDlg.h"
#include "meeting/widgets/WidgetPeers.h"
#include "platform/FileHelpers.h"
#include "support/TempProgramDir.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

constexpr int kMeeting = 78;

// Answers the controller's question for the kinds it owns: shown, unanchored unless an
// anchor is given.
struct Owner {
    explicit Owner(PopupInfoControl& control)
    {
        QObject::connect(&control, &PopupInfoMgr::s_updatePopInfo, &context, [this](PopupInfoDat& dat) {
            ++asked[dat.type];
            if (!kinds.contains(dat.type))
                return;
            dat.setShow(true);
            if (anchor)
                dat.setAnchor(anchor, anchorRequired, QRect(-1, -1, -1, -1));
        });
    }
    QObject context;
    QSet<int> kinds;
    QWidget* anchor = nullptr;
    bool anchorRequired = false;
    std::map<int, int> asked;
};

// A widget owning a kind whose pop-up points at the widget's button and so belongs to the
// widget. It counts the questions that reach it once its own part is destroyed.
class PanelOwner : public QWidget {
  public:
    PanelOwner(QWidget* parent, PopupInfoControl& control, int kind, int& askedWhenGone) : QWidget(parent)
    {
        auto* button = new QPushButton(QStringLiteral("help"), this);
        QObject::connect(&control, &PopupInfoMgr::s_updatePopInfo, this,
                         [this, kind, button, gone = m_gone, &askedWhenGone](PopupInfoDat& dat) {
                             if (*gone) {
                                 ++askedWhenGone;
                                 return;
                             }
                             if (dat.type != kind)
                                 return;
                             dat.popFor = this;
                             dat.setShow(true);
                             dat.setAnchor(button, true, QRect(-1, -1, -1, -1));
                         });
    }
    ~PanelOwner() override { *m_gone = true; }

  private:
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
};

class HelpPopups : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        WidgetPeers peers;
        peers.meetingId = [] { return kMeeting; };
        setWidgetPeers(std::move(peers));
    }
    void TearDown() override
    {
        closeLeftPopups();
        setWidgetPeers(WidgetPeers());
    }

    QString path() const { return PopupInfoControl::stateFilePath(); }
    void store(const char* key, const char* value, const char* version = "1.1")
    {
        writeIniString(QStringLiteral("Ver"), QStringLiteral("Ver"), QString::fromLatin1(version), path());
        writeIniString(QStringLiteral("ItemState"), QString::fromLatin1(key), QString::fromLatin1(value),
                       path());
    }
    QString stored(const char* key)
    {
        QString value;
        readIniString(QStringLiteral("ItemState"), QString::fromLatin1(key), value, path());
        return value;
    }
    // Shows the main window, makes it the active one and starts the automatic sequence
    // without its delay.
    static bool startTheSequenceOver(QWidget& window, PopupInfoControl& control)
    {
        if (!showAndWait(&window))
            return false;
        window.activateWindow();
        if (!waitUntil([&] { return QApplication::activeWindow() != nullptr; }))
            return false;
        control.startAutoPop();
        control.startTimer().stop();
        control.slot_DelayStartAutoPop_Timeout();
        return true;
    }
    static void closeWith(PopupInfoDlg* dlg, QAbstractButton* button)
    {
        button->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(HelpPopups, TableHoldsTheKindsInOrder)
{
    ASSERT_EQ(PopupInfoControl::tableSize(), 57);
    std::set<std::string> keys;
    std::set<int> autoKinds;
    for (int k = 0; k < 57; ++k) {
        const PopupInfoItem& row = PopupInfoControl::table()[k];
        EXPECT_EQ(row.kind, k);
        keys.insert(row.key);
        if (row.autoPop)
            autoKinds.insert(k);
    }
    EXPECT_EQ(keys.size(), 56u) << "41 and 42 share one key";
    EXPECT_EQ(autoKinds, (std::set<int>{0, 1, 2, 7, 43}));
    const struct {
        int kind;
        const char* key;
        PopupInfoItem::Box box;
        int perMeeting, total;
    } rows[] = {
        {11, "TellUsrSyncWith", PopupInfoItem::Box::None, 65535, 1},
        {12, "SuggestUsePhone", PopupInfoItem::Box::None, 1, 65535},
        {23, "askForOpenMic", PopupInfoItem::Box::None, 3, 65535},
        {29, "GetCursorPos", PopupInfoItem::Box::None, 1, 3},
        {36, "sugtousepstn", PopupInfoItem::Box::NotAgain, 65535, 65535},
        {40, "TypeSetting", PopupInfoItem::Box::None, 1, 2},
        {42, "FullscreenButton", PopupInfoItem::Box::None, 1, 3},
        {47, "knockDoor", PopupInfoItem::Box::NotThisMeeting, 65535, 65535},
        {52, "callStsrtSug", PopupInfoItem::Box::None, 1, 1},
        {55, "recordDownload", PopupInfoItem::Box::NotThisMeeting, 65535, 65535},
        {56, "closePromptTone", PopupInfoItem::Box::None, 1, 65535},
    };
    for (const auto& r : rows) {
        const PopupInfoItem& row = PopupInfoControl::table()[r.kind];
        EXPECT_STREQ(row.key, r.key);
        EXPECT_EQ(row.box, r.box) << r.kind;
        EXPECT_EQ(row.perMeetingLimit, r.perMeeting) << r.kind;
        EXPECT_EQ(row.totalLimit, r.total) << r.kind;
    }
    EXPECT_TRUE(
        PopupInfoControl::itemText(29).contains(QStringLiteral("<img src=\":/Res/hotspot_r.png\"/>")));
    EXPECT_FALSE(PopupInfoControl::itemText(47).contains(QStringLiteral("%")));
    EXPECT_TRUE(PopupInfoControl::itemText(0).isEmpty());
    EXPECT_FALSE(PopupInfoControl::itemText(38).isEmpty());
}

TEST_F(HelpPopups, StateFileIsReadForThisMeeting)
{
    store("Mic", "1;3;77;2");
    store("Video", "2;5;78;4");
    store("Invite", "x;;78");
    PopupInfoControl control;
    control.init();
    const struct {
        int kind, state, total, meeting, meetingCount;
    } expected[] = {{2, 0, 3, 78, 0}, {3, 2, 5, 78, 4}, {5, 0, 0, 78, 0}, {6, 0, 0, 78, 0}};
    for (const auto& e : expected) {
        const PopupInfoItemState* s = control.itemState(e.kind);
        ASSERT_NE(s, nullptr) << e.kind;
        EXPECT_EQ(s->state, e.state) << e.kind;
        EXPECT_EQ(s->totalCount, e.total) << e.kind;
        EXPECT_EQ(s->meetingId, e.meeting) << e.kind;
        EXPECT_EQ(s->meetingCount, e.meetingCount) << e.kind;
    }
    EXPECT_FALSE(control.canPop(3)) << "never again";
}

TEST_F(HelpPopups, AnotherVersionStartsAfresh)
{
    store("Mic", "2;3;78;2", "1.0");
    PopupInfoControl control;
    control.init();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(control.itemState(2)->state, 0);
    EXPECT_EQ(control.itemState(2)->totalCount, 0);
}

TEST_F(HelpPopups, CountersSaturate)
{
    EXPECT_EQ(PopupInfoControl::incrementCount(65535), 65535);
    EXPECT_EQ(PopupInfoControl::incrementCount(65534), 65535);
    store("CpyLink", "0;65535;78;65535");
    PopupInfoControl control;
    control.init();
    control.userOperated(1);
    EXPECT_EQ(stored("CpyLink"), QStringLiteral("0;65535;78;65535"));
}

TEST_F(HelpPopups, LimitsPerMeetingAndInTotal)
{
    const struct {
        int kind;
        const char* key;
        const char* value;
        bool canPop;
    } cases[] = {
        {12, "SuggestUsePhone", "0;9;78;0", true}, {12, "SuggestUsePhone", "0;9;78;1", false},
        {12, "SuggestUsePhone", "0;9;70;1", true}, {29, "GetCursorPos", "0;2;77;1", true},
        {29, "GetCursorPos", "0;3;77;0", false},   {29, "GetCursorPos", "0;2;78;1", false},
        {47, "knockDoor", "1;0;78;0", true},       {36, "sugtousepstn", "2;0;78;0", false},
    };
    for (const auto& c : cases) {
        store(c.key, c.value);
        PopupInfoControl control;
        control.init();
        EXPECT_EQ(control.canPop(c.kind), c.canPop) << c.kind << " " << c.value;
        control.setSuppressed(true);
        EXPECT_FALSE(control.canPop(c.kind));
    }
}

// An owner may offer a button with its kind (the microphone request, the tone's close); the
// window does not place it, so every question, shown or not, leaves no such button behind.
TEST_F(HelpPopups, AButtonAnOwnerOffersIsNotLeftBehind)
{
    PopupInfoControl control;
    control.init();
    std::vector<QPointer<QToolButton>> offered;
    QObject context;
    QObject::connect(&control, &PopupInfoMgr::s_updatePopInfo, &context, [&](PopupInfoDat& dat) {
        auto* button = new QToolButton;
        offered.emplace_back(button);
        dat.extraButton = button;
        dat.setShow(dat.type == 13);
    });
    control.makePopInfo(12);
    control.makePopInfo(13);
    ASSERT_NE(control.dialogOf(13), nullptr);
    ASSERT_EQ(offered.size(), 2u);
    for (const QPointer<QToolButton>& button : offered)
        EXPECT_TRUE(button.isNull());
}

TEST_F(HelpPopups, OwnersDecideAndCountsFollowTheClosing)
{
    PopupInfoControl control;
    control.init();
    Owner owner(control);
    control.makePopInfo(12);
    EXPECT_EQ(control.dialogOf(12), nullptr) << "no owner set show";
    EXPECT_EQ(owner.asked[12], 1);

    owner.kinds = {12, 13};
    control.makePopInfo(12);
    PopupInfoDlg* dlg = control.dialogOf(12);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(control.isItemEnabled(12));
    EXPECT_EQ(dlg->objectName(), QStringLiteral("PopupInfoDlg_rect"));
    closeWith(dlg, dlg->form()->popCloseBtn);
    EXPECT_FALSE(control.isItemEnabled(12));
    EXPECT_EQ(stored("SuggestUsePhone"), QStringLiteral("0;1;78;1"));
    control.makePopInfo(12);
    EXPECT_EQ(control.dialogOf(12), nullptr) << "once per meeting";

    control.makePopInfo(13);
    PopupInfoDlg* old = control.dialogOf(13);
    control.makePopInfo(13);
    PopupInfoDlg* replacement = control.dialogOf(13);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, old);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(control.itemState(13)->totalCount, 0) << "the replaced window's report does not count";
    replacement->form()->notdisplayedNext->setChecked(true);
    closeWith(replacement, replacement->form()->popCloseBtn);
    EXPECT_EQ(control.itemState(13)->totalCount, 1);
    EXPECT_EQ(control.itemState(13)->state, 2) << "a ticked box counts even when hidden by the form";

    // Doing what a kind teaches counts as one showing.
    control.userOperated(24);
    EXPECT_FALSE(control.canPop(24));
}

TEST_F(HelpPopups, AnchoredPopUpsNeedTheirAnchor)
{
    PopupInfoControl control;
    control.init();
    Owner owner(control);
    QWidget window;
    auto* anchor = new QPushButton(QStringLiteral("mic"), &window);
    anchor->hide();
    ASSERT_TRUE(showAndWait(&window));
    owner.kinds = {17};
    owner.anchor = anchor;
    owner.anchorRequired = true;
    control.makePopInfo(17);
    EXPECT_EQ(control.dialogOf(17), nullptr) << "anchor hidden before showing: not shown";

    anchor->show();
    control.makePopInfo(17);
    PopupInfoDlg* dlg = control.dialogOf(17);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->objectName(), QStringLiteral("PopupInfoDlg_pos"));
    EXPECT_LT(dlg->arrowKind(), 8);
    anchor->hide();
    EXPECT_TRUE(waitUntil([&] { return control.dialogOf(17) == nullptr; })) << "follows and closes";
}

TEST_F(HelpPopups, TheAutomaticSequenceCountsDownWithNext)
{
    PopupInfoControl control;
    control.init();
    Owner owner(control);
    owner.kinds = {1, 2, 43};
    QWidget window;
    ASSERT_TRUE(startTheSequenceOver(window, control));
    const struct {
        int kind;
        bool nextVisible;
        const char* nextText;
    } chain[] = {{1, true, "Next(2)"}, {2, true, "Next(1)"}, {43, false, ""}};
    for (const auto& step : chain) {
        ASSERT_TRUE(waitUntil([&] { return control.dialogOf(step.kind) != nullptr; })) << step.kind;
        PopupInfoDlg* dlg = control.dialogOf(step.kind);
        EXPECT_EQ(!dlg->form()->next_btn->isHidden(), step.nextVisible) << step.kind;
        if (step.nextVisible) {
            EXPECT_EQ(dlg->form()->next_btn->text(), QString::fromLatin1(step.nextText));
            EXPECT_TRUE(control.isChainRunning());
            closeWith(dlg, dlg->form()->next_btn);
            // The pop-up was the active window: the main window is again, as a window
            // manager makes it.
            window.activateWindow();
        } else {
            closeWith(dlg, dlg->form()->popCloseBtn);
        }
    }
    EXPECT_FALSE(control.isChainRunning());
    EXPECT_FALSE(control.canAutoPop(1)) << "shown once: never again by itself";
    EXPECT_TRUE(control.canPop(1)) << "but still on request";
}

// A pop-up whose Next was pressed waits for its deferred delete; when the widget it belongs
// to goes first, it closes from that widget's base class destructor. The next kinds are
// then asked of the owners still there, not of the widget whose own part is gone.
TEST_F(HelpPopups, APopUpClosingWithItsWidgetAsksNoHalfDestroyedOwner)
{
    PopupInfoControl control;
    control.init();
    Owner owner(control);
    owner.kinds = {2};
    QWidget window;
    int askedWhenGone = 0;
    auto* panel = new PanelOwner(&window, control, 1, askedWhenGone);
    ASSERT_TRUE(startTheSequenceOver(window, control));
    ASSERT_TRUE(waitUntil([&] { return control.dialogOf(1) != nullptr; }));
    PopupInfoDlg* dlg = control.dialogOf(1);
    ASSERT_EQ(dlg->parentWidget(), panel);
    ASSERT_FALSE(dlg->form()->next_btn->isHidden());
    dlg->form()->next_btn->click();
    delete panel;
    EXPECT_EQ(askedWhenGone, 0);
    EXPECT_TRUE(waitUntil([&] { return control.dialogOf(2) != nullptr; }))
        << "the sequence goes on with the owners still there";
    EXPECT_EQ(askedWhenGone, 0);
}

TEST_F(HelpPopups, SequenceWaitsForAnActiveWindow)
{
    PopupInfoControl control;
    control.init();
    Owner owner(control);
    owner.kinds = {2};
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    control.startAutoPop();
    control.startTimer().stop();
    control.slot_DelayStartAutoPop_Timeout();
    EXPECT_EQ(control.dialogOf(2), nullptr);
    EXPECT_TRUE(control.isWaitingForWindow());
    EXPECT_FALSE(control.startTimer().isActive()) << "waits for the window without polling";

    QWidget window;
    ASSERT_TRUE(showAndWait(&window));
    window.activateWindow();
    EXPECT_TRUE(waitUntil([&] { return control.dialogOf(2) != nullptr; }, 10000))
        << "pops once a window is active";
    EXPECT_FALSE(control.isWaitingForWindow());
}

TEST_F(HelpPopups, InitTwiceKeepsStateAndConnectsOnce)
{
    PopupInfoControl control;
    control.init();
    Owner owner(control);
    owner.kinds = {13};
    control.makePopInfo(13);
    ASSERT_NE(control.dialogOf(13), nullptr);
    control.init();
    EXPECT_NE(control.dialogOf(13), nullptr) << "the open pop-up is not forgotten";

    owner.kinds.clear();
    owner.asked.clear();
    control.startAutoPop();
    QWidget window;
    ASSERT_TRUE(showAndWait(&window));
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return owner.asked[1] > 0; }, 15000));
    bool later = false;
    QTimer::singleShot(300, [&] { later = true; });
    ASSERT_TRUE(waitUntil([&] { return later; }));
    EXPECT_EQ(owner.asked[1], 1) << "one search per start";
}
