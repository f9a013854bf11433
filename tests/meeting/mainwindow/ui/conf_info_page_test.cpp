// The meeting information page on the real member module, filled from a login answer:
// the facts a host and an attendee see, the agenda as shown and as submitted, the
// customer-service call throttle, the invitation on the clipboard and the roles table.
#include "PageTestSupport.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/mainwindow/ui/ConfInfoPage.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "platform/TextHelpers.h"
#include "support/HelpAskedAsChildrenGo.h"
#include "support/TempProgramDir.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

std::string pngBase64()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The single black pixel gives the picture a second colour and leaves (0, 0) as background,
    // the pixel whose transparency the host test checks.
    image.setPixel(4, 4, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
}

class ConfInfoPageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // The process-wide settings store stays in the folder of its first use.
        static TempProgramDir dir;
    }

    void SetUp() override { fullMeetUi::setInstance(&ui); }
    void TearDown() override { fullMeetUi::setInstance(nullptr); }

    // Logs in as terminal 1 with the given roles, then builds the page as the window does.
    void login(Ice::Byte actor, Conference::StringStringMap props = {}, std::vector<Ice::Byte> rights = {})
    {
        // ASSERT_TRUE works only in a function returning void, and on failure it leaves this
        // helper, not the calling test; page is then still null.
        ASSERT_TRUE(members.loginAs(actor, props, rights));
        ConfInfoPage::Services s;
        s.members = [this] { return &members; };
        s.properties = [this] { return members.getMeetingProperties(); };
        s.login = [] { return nullptr; };
        s.loginState = [] { return 2; };
        s.sync = [this] { return &sync; };
        s.callCustomerService = [this] {
            ++serviceCalls;
            return true;
        };
        s.meetId = [] { return 8123; };
        s.tickMs = [this] { return nowMs; };
        s.confirm = [this](QWidget*, const QString&) { return confirmAnswer; };
        page = std::make_unique<ConfInfoPage>(nullptr, s);
        page->initFinishSlot();
    }

    QTextBrowser* editor()
    {
        // Matched by prefix because the object name depends on the role: a host's editor is called
        // "meetingStep_editable". The result is null when no such child exists.
        const auto found = page->findChildren<QTextBrowser*>(QRegularExpression("^meetingStep"));
        return found.isEmpty() ? nullptr : found.first();
    }
    QString attendeeColumnOfRight3()
    {
        // The fourth row of rights; the attendee's cell follows the description.
        const QString html = page->roleTableHtml();
        const int row = html.indexOf("Presentation docs, Create whiteboards");
        const int cell = html.indexOf("align=\"center\">", row);
        // The searched text align="center"> is 15 characters long, so cell + 15 is the first
        // character after the tag, and one character is enough to tell "Y" from "N".
        return html.mid(cell + 15, 1);
    }

    TestMembers members;
    FakeSync sync;
    FakeUi ui;
    // Declared after members, sync and ui, so it is destroyed before them. The services hand out
    // their addresses, and the page must not outlive what they point to.
    std::unique_ptr<ConfInfoPage> page;
    int serviceCalls = 0;
    qint64 nowMs = 1000;
    bool confirmAnswer = true;
};

TEST_F(ConfInfoPageTest, AMeetingWithoutSubjectIsNamedByItsNumber)
{
    login(0, {{"subject", ""}});
    EXPECT_EQ(page->findChild<QLabel*>("confInfoLable1")->text(), "Meeting 8123");
}

TEST_F(ConfInfoPageTest, HostSeesTheMeetingFactsAndTheyAreKeptAsText)
{
    login(Conference::HOST_AT, {{"scheduletime", "2026-12-14 08:30:00"},
                                {"confpwd", ""},
                                {"hostpwd", "s3cret"},
                                {"hotline", "400-100"},
                                {"url", "https://meet.example/j?m=8123&k=<x>"},
                                {"urlpic", pngBase64()},
                                {"subject", "Budget <b>review</b>"},
                                {"agenda", ""}});
    EXPECT_EQ(page->getInfoValue(0), "8123");
    // left(16) drops the seconds: "2026-12-14 08:30:00" would keep "2026-12-14 08:30". The
    // expected value goes through the same conversion because the local time depends on the
    // machine's time zone.
    EXPECT_EQ(page->getInfoValue(1), utcToLocalTimeText("2026-12-14 08:30:00").left(16));
    EXPECT_EQ(page->getInfoValue(2), "None");
    EXPECT_EQ(page->getInfoValue(4), "Unlocked");
    EXPECT_EQ(page->getInfoValue(8), "Budget <b>review</b>");
    EXPECT_EQ(page->getInfoValue(10), "");
    EXPECT_EQ(ui.window.windowTitle(), "Budget <b>review</b>");
    auto* subject = page->findChild<QLabel*>("confInfoLable1");
    EXPECT_EQ(subject->text(), "Budget <b>review</b>");
    EXPECT_EQ(subject->textFormat(), Qt::PlainText);

    const QString html = page->infoHtml();
    EXPECT_TRUE(html.contains(">s3cret<")) << "the host password row";
    EXPECT_TRUE(html.contains("https://meet.example/j?m=8123&amp;k=&lt;x&gt;")) << "the link as text";
    EXPECT_TRUE(html.contains("AutoCreate_contactUsBtn"));
    EXPECT_TRUE(html.contains("AutoCreate_copyConfURLBtn"));
    EXPECT_TRUE(html.contains("AutoCreate_show2DPicBtn"));
    EXPECT_EQ(page->findChild<QTextBrowser*>("meetingInfo")->height(), 220);
    // The barcode as one bit per pixel, its background see-through.
    const QImage barcode = page->picture("AutoCreate_show2DPicBtn");
    EXPECT_EQ(barcode.size(), QSize(8, 8));
    EXPECT_EQ(barcode.depth(), 1);
    EXPECT_EQ(qAlpha(barcode.pixel(0, 0)), 0);
    // Setting 17 receives the MD5 of the host password as hexadecimal text, not the password
    // itself.
    EXPECT_EQ(getAppDataSaveFile()->getString(17),
              QString(QCryptographicHash::hash("s3cret", QCryptographicHash::Md5).toHex()));

    // A former host no longer sees the host password, the join link or the service button.
    members.actorChangedSyncSlot(2, 2, Conference::HOST_AT);
    ASSERT_FALSE(members.isHost());
    const QString after = page->infoHtml();
    EXPECT_FALSE(after.contains("s3cret"));
    EXPECT_FALSE(after.contains("AutoCreate_copyConfURLBtn"));
    EXPECT_FALSE(after.contains("AutoCreate_contactUsBtn"));
    // The hotline stays for an attendee. It also shows that the second HTML still has content, so
    // the missing entries above are not just the result of an empty page.
    EXPECT_TRUE(after.contains("400-100"));
}

TEST_F(ConfInfoPageTest, AnUndecodableBarcodeIsABlankPicture)
{
    login(0, {{"urlpic", "not a picture"}});
    const QImage barcode = page->picture("AutoCreate_show2DPicBtn");
    // The size tells the two outcomes apart: a decoded barcode keeps its own 8 x 8, while text
    // that is no picture gives 200 x 200.
    EXPECT_EQ(barcode.size(), QSize(200, 200));
    EXPECT_EQ(page->getInfoValue(2), "None");
}

TEST_F(ConfInfoPageTest, AgendaIsShownLiterallyAndAnnounced)
{
    login(0, {{"agenda", "first"}});
    EXPECT_TRUE(editor()->toPlainText().startsWith("first\n\n[Tips of"));
    page->slot_agendaUpdate("1. a<b & c\n2. <i>not italic</i>");
    EXPECT_TRUE(editor()->toPlainText().startsWith("1. a<b & c\n2. <i>not italic</i>\n\n"));
    // One message in total: the agenda that came with the login was shown without an announcement,
    // and only the later update produced one.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first(), "The Host updated Meeting agenda!");
    EXPECT_TRUE(editor()->isReadOnly());
    // The typed "<" becomes an entity while the line break becomes real markup, so escaping the
    // finished text as a whole would spoil the breaks.
    EXPECT_EQ(ConfInfoPage::escapeAgenda("a<b\nc"), "a&lt;b<br />c");
}

TEST_F(ConfInfoPageTest, HostEditsAnEmptyAgendaAndSubmitsAtMost2048Characters)
{
    login(Conference::HOST_AT);
    QTextBrowser* step = editor();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->objectName(), "meetingStep_editable");
    EXPECT_FALSE(step->isReadOnly());
    EXPECT_TRUE(step->toPlainText().startsWith("You can write")) << "the hint for an empty agenda";

    // Clicking into the empty agenda gives an empty editor; leaving it brings the hint back.
    page->show();
    // A widget gets the keyboard focus only inside the active window; without this the setFocus()
    // calls below would not reach the editor's focus handling.
    QApplication::setActiveWindow(page.get());
    step->setFocus();
    ASSERT_TRUE(step->hasFocus());
    EXPECT_EQ(step->toPlainText(), "");
    page->findChild<QTextBrowser*>("explainRole")->setFocus();
    EXPECT_TRUE(step->toPlainText().startsWith("You can write"));

    QWidget* toolBar = page->findChild<QWidget*>("subjectToolBar");
    EXPECT_FALSE(toolBar->isEnabled());
    // The hint came back when the focus left, so the editor is entered again before text is set.
    // The 3000 characters then count as an agenda, which enables the tool bar, and the submission
    // keeps the first 2048.
    step->setFocus();
    step->setPlainText(QString(3000, QLatin1Char('x')));
    EXPECT_TRUE(toolBar->isEnabled());
    page->findChild<QToolButton*>("commitModify")->click();
    ASSERT_EQ(members.submitted.size(), 1);
    EXPECT_EQ(members.submitted.first(), QString(2048, QLatin1Char('x')));

    // A refused submission is announced.
    QTimer::singleShot(0, [] {
        // Runs from the event loop of the box that the slot opens and closes it, so that the slot
        // can return to the test.
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    page->slot_setAgendaRslt(false);
    EXPECT_EQ(ui.messages.last(), "Failed to submit Meeting agenda!");
}

TEST_F(ConfInfoPageTest, CustomerServiceIsCalledAtMostOnceIn120Seconds)
{
    login(Conference::HOST_AT);
    struct Step {
        qint64 atMs;
        bool confirm;
        int callsAfter;
    };
    // The steps share one page and run in order, and callsAfter is a running total. The call at
    // 2000 starts the interval: 122000 - 2000 = 120000 is not yet enough, 120001 is. The declined
    // try at 1000 must not start it, or 2000 would be refused. The refused try at 60000 must not
    // restart it either, or 122001 would be only 62001 ms later and refused too.
    const Step steps[] = {
        {1000, false, 0},  // declined: no call, no throttle
        {2000, true, 1},   // called
        {60000, true, 1},  // "Call too many."
        {122000, true, 1}, // exactly 120 s later: still refused
        {122001, true, 2}, // later: called again
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.atMs);
        nowMs = step.atMs;
        confirmAnswer = step.confirm;
        page->anchorClickedSlot(QUrl("AutoCreate_contactUsBtn"));
        EXPECT_EQ(serviceCalls, step.callsAfter);
    }
    page->anchorClickedSlot(QUrl("elsewhere"));
    EXPECT_EQ(serviceCalls, 2);
}

TEST_F(ConfInfoPageTest, CopyingPutsTheInvitationTextOnTheClipboard)
{
    login(0, {{"url", "https://meet.example/j"}, {"subject", "Weekly"}});
    QApplication::clipboard()->clear();
    page->anchorClickedSlot(QUrl("AutoCreate_copyConfURLBtn"));
    const QString expected = members.getMeetInfoText();
    // The clipboard was cleared before, so an empty expected text would match even if nothing had
    // been copied.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

TEST_F(ConfInfoPageTest, AttendeesMayPresentOnlyWithTheBoardRightInSyncMode1)
{
    login(0, {}, {110});
    EXPECT_EQ(attendeeColumnOfRight3(), "Y") << "before any rights or sync notice";
    ASSERT_TRUE(members.hasRightEx(RIGHT_NEW_BOARD));
    struct Case {
        int mode;
        bool viaSyncSignal;
        const char* expected;
    };
    // The expected letter flips with each case, starting from the "Y" checked above, so a refresh
    // that does not happen leaves the previous letter and fails. Modes 0 and 1 are tried through
    // both routes that redraw the table: the sync notice and the rights notice.
    const Case cases[] = {{0, true, "N"}, {1, true, "Y"}, {0, false, "N"}, {1, false, "Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        sync.mode = Conference::SYNCMODE(c.mode);
        if (c.viaSyncSignal)
            page->SyncModeSlot(sync.mode, 2);
        else
            page->res_rightChanged();
        EXPECT_EQ(attendeeColumnOfRight3(), c.expected);
    }
    // The own role column is marked, the host's is not.
    EXPECT_TRUE(page->roleTableHtml().contains("<th bgcolor=\"#F3FFE6\">"));
}

TEST_F(ConfInfoPageTest, CopyLinkHelpIsAnchoredAtTheCopyPictureOnly)
{
    login(2, {{"url", "https://meet.example/j"}});
    auto* info = page->findChild<QTextBrowser*>("meetingInfo");
    ASSERT_NE(info, nullptr);
    const QString before = info->toHtml();

    // The page's own text names its copy picture otherwise: no anchor, nothing changes.
    PopupInfoDat untouched(nullptr, 1, false);
    page->slot_updatePopInfo(untouched);
    EXPECT_FALSE(untouched.show);
    EXPECT_EQ(untouched.anchor, nullptr);

    // With the picture the help item names in the text, the help points at it.
    QTextCursor end(info->document());
    end.movePosition(QTextCursor::End);
    end.insertHtml("<br/>copy: ");
    // Taken before the insertion, so it is the position just in front of the picture; the cursor
    // rectangle there gives the left edge that the anchor is compared with.
    const int picturePos = end.position();
    end.insertImage(":/Res/confinfo_copy_en.png");
    page->resize(900, 700);
    page->show();
    // Lets the pending resize and show events lay the text out, since the rectangles below depend
    // on the final layout.
    QApplication::processEvents();
    const struct {
        int kind;
        bool anchored;
    } cases[] = {{1, true}, {2, false}, {42, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PopupInfoDat dat(nullptr, c.kind, false);
        page->slot_updatePopInfo(dat);
        EXPECT_EQ(dat.show, c.anchored);
        EXPECT_EQ(dat.popFor, c.anchored ? page.get() : nullptr);
        EXPECT_EQ(dat.anchor, c.anchored ? info : nullptr);
        if (!c.anchored)
            continue;
        EXPECT_TRUE(dat.anchorRequired);
        QTextCursor at(info->document());
        at.setPosition(picturePos);
        const QRect start = info->cursorRect(at);
        EXPECT_EQ(dat.anchorRect.topLeft(), start.topLeft()) << "the rectangle starts at the picture";
        EXPECT_GE(dat.anchorRect.width(), 30) << "and spans it";
    }
    EXPECT_NE(info->toHtml(), before);
}

// A pop-up among the page's children that closes as they go asks the owners again: the
// page, its own part gone, is no longer one of them.
TEST_F(ConfInfoPageTest, AHelpQuestionWhileTheChildrenGoReachesNoHalfOfThePage)
{
    login(2);
    // Starts as true so that the expected false has to be written by the question itself; if
    // nothing were asked during the destruction, the test would fail. It must also outlive
    // page.reset(), because the child reports into it.
    bool answered = true;
    new testsupport::HelpAskedAsChildrenGo(page.get(), 1, answered);
    page.reset();
    EXPECT_FALSE(answered);
}

TEST_F(ConfInfoPageTest, WithoutTheRightTheAttendeeColumnSaysNo)
{
    login(0);
    ASSERT_FALSE(members.hasRightEx(RIGHT_NEW_BOARD));
    page->res_rightChanged();
    EXPECT_EQ(attendeeColumnOfRight3(), "N");
}

} // namespace
