// The chat page's pictures, bans and applause offscreen: uploads only after every check,
// the waiting picture replaced by the finish event, hostile marker names shown as text,
// forbidden members' lines removed, ban results naming the member as text, the applause
// limit on an injected clock.
#include "ChatPageFixture.h"

#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/FileTransferEvents.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {

using namespace chatpagetest;

// A picture travels inside the message text as the byte 0x01, the kind byte 0x02, the bare file
// name and a closing 0x01. Faces use 0x01 as the kind byte and a resource path instead of a name.
// A hex escape runs on while hex digits follow, so the character after \x02 must not be one; here
// the % ends it.
const QString kMarkerPicture = QStringLiteral("\x01\x02%1\x01");

// Saves through IMTexthEdit, so the file lands where the editor keeps its own pictures, and
// returns the path. The fill matters because a new QImage holds uninitialised pixels.
QString tmpPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return IMTexthEdit::saveTmpImage(image);
}

// Reads the picture that the view's document holds for a file, which may differ from the file on
// disk. A resource without an image gives a null QImage of size 0x0, so a missing picture fails
// the size comparison instead of crashing.
QSize resourceSize(IMTexthEdit* view, const QString& path)
{
    // The key must be the same file URL string that stands in the img tag, otherwise the lookup
    // misses the stored picture.
    const QVariant v =
        view->document()->resource(QTextDocument::ImageResource, QUrl(QUrl::fromLocalFile(path).toString()));
    return v.value<QImage>().size();
}

class ChatPictures : public ChatPage {
  protected:
    // Registers the picture and then inserts a tag that refers to it. Both steps use one URL
    // string, which resourceSize rebuilds in the same way from the path.
    void insertPicture(const QString& path)
    {
        const QString name = QUrl::fromLocalFile(path).toString();
        sendBox()->replaceImg(name);
        sendBox()->insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(name));
    }
    void clickSend() { page->findChild<QToolButton*>("send_btn")->click(); }
};

TEST_F(ChatPictures, PicturesOfAttendeesAreRefusedUnderTheOptionWhileFacesAndHostsPass)
{
    const QString picture = tmpPicture(40, 30);
    const QString name = QFileInfo(picture).fileName();
    // The option 0x400 is on in all three cases, so the outcome depends on the actor and on
    // whether the content is a picture or a face.
    const struct {
        const char* name;
        unsigned char actor;
        bool picture;
        bool sent;
    } cases[] = {
        {"attendee, picture", 0, true, false},
        {"attendee, face", 0, false, true},
        {"host, picture", C::HOST_AT, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's records outlive a round of the loop; without clearing them the counts
        // below would include the previous case.
        chat.sent.clear();
        files.uploads.clear();
        open({member(7, "Bob", C::HOST_AT)}, c.actor, 0x400);
        // Makes sure there is a receiver to pick, so that a refused send cannot be put down to an
        // empty member box.
        ASSERT_GT(memberBox()->count(), 0);
        if (c.picture)
            insertPicture(picture);
        else
            page->faceSelSlot(":/Res/FaceImg/01.png");
        clickSend();
        // Must stop the test on a mismatch, because sent[0] is read further down.
        ASSERT_EQ(chat.sent.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(files.uploads.size(), c.sent && c.picture ? 1u : 0u);
        if (!c.sent)
            continue;
        const QString body = QString::fromStdString(chat.sent[0].content);
        if (c.picture) {
            // The body carries the bare file name; the sender's local path stays out of the
            // message.
            EXPECT_EQ(body, kMarkerPicture.arg(name));
            // The same four-part id is used on both sides of a transfer: sender, file name,
            // message index and a last part that is 0 for this upload and 1 for the download
            // tested below.
            EXPECT_EQ(files.uploads[0].id, TransFileID(kSelf, name, 1, 0));
            EXPECT_EQ(files.uploads[0].path, picture);
            // The own copy shows the picture itself at once.
            EXPECT_EQ(resourceSize(record(), picture), QSize(40, 30));
        } else {
            EXPECT_EQ(body, QStringLiteral("\x01\x01:/Res/FaceImg/01.png\x01"));
        }
    }
}

TEST_F(ChatPictures, UploadsStartOnlyOnceEveryCheckHasPassed)
{
    open({member(7, "Bob")});
    insertPicture(tmpPicture(20, 20));
    // Index -1 leaves the box without a selection, so the send fails for want of a receiver
    // although the picture is already in the send box.
    memberBox()->setCurrentIndex(-1);
    clickSend();
    EXPECT_TRUE(chat.sent.empty());
    EXPECT_TRUE(files.uploads.empty());
    memberBox()->setCurrentIndex(0);
    clickSend();
    // The picture is not inserted a second time, so this send also proves that the refused click
    // left the send box as it was. One upload in total means the first click queued none.
    EXPECT_EQ(chat.sent.size(), 1u);
    EXPECT_EQ(files.uploads.size(), 1u);
}

TEST_F(ChatPictures, AReceivedPictureWaitsUntilItsTransferFinishes)
{
    open({member(7, "Bob")});
    const QString name = QStringLiteral("{0f3c2a9e-1111-2222-3333-444455556666}.jpg");
    const QString path = QDir(IMTexthEdit::getTmpDir()).filePath(name);
    // The test itself writes a file under this fixed name further down, so a second run would
    // otherwise begin with the picture already there.
    QFile::remove(path);
    page->receiveIMMsgSlot(from(7, 1, kMarkerPicture.arg(name).toStdString()));
    ASSERT_EQ(files.downloads.size(), 1u);
    EXPECT_EQ(files.downloads[0].id, TransFileID(7, name, 1, 1));
    EXPECT_EQ(files.downloads[0].path, path);
    // The placeholder is stored under the final path. The img tag can then stay unchanged when the
    // real picture takes its place.
    EXPECT_EQ(resourceSize(record(), path), QImage(":/Res/wait.png").size());

    QImage arrived(40, 30, QImage::Format_RGB32);
    arrived.fill(Qt::red);
    // The file has to be on disk before the event is sent, as the refresh shows its content. JPG
    // is lossy, so the check compares the size and not the colour.
    ASSERT_TRUE(arrived.save(path, "JPG"));
    // The id equals that of the download requested above, which is how the page finds the picture
    // to refresh. sendEvent delivers at once, so the event may live on the stack.
    QFileFinishEvent finished(TransFileID(7, name, 1, 1), false, "", 0, 0, 0);
    QCoreApplication::sendEvent(page.get(), &finished);
    EXPECT_EQ(resourceSize(record(), path), QSize(40, 30));
}

TEST_F(ChatPictures, HostileMarkerNamesShowAsTextAndDownloadNothing)
{
    open({member(7, "Bob")});
    // The names cover parent paths, absolute and nested paths, a leading dot, a backslash, a
    // control character, a double dot inside a name and spaces.
    const char* names[] = {"../x.jpg", "/abs.jpg",   "a/b.jpg",  ".x.jpg",
                           "a\\b.jpg", "x\x03y.jpg", "a..b.jpg", "name with space.jpg"};
    int index = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        page->receiveIMMsgSlot(from(7, ++index, kMarkerPicture.arg(QString::fromLatin1(name)).toStdString()));
        EXPECT_TRUE(files.downloads.empty());
        // The record grows with each message, so the check looks at its end, where the newest line
        // stands.
        EXPECT_TRUE(record()->toPlainText().endsWith("[Picture]\n")) << qPrintable(record()->toPlainText());
    }
    // A path that climbs out with .., a file outside the resources and a resource that does not
    // exist all fall back to the placeholder word.
    for (const char* face : {":/Res/../x.png", "/etc/passwd", ":/Res/FaceImg/missing.png"}) {
        SCOPED_TRACE(face);
        page->receiveIMMsgSlot(from(7, ++index, QStringLiteral("\x01\x01%1\x01").arg(face).toStdString()));
        EXPECT_TRUE(record()->toPlainText().endsWith("[expression]\n"));
    }
    // One look at the end covers all the messages above, since the record still holds them.
    EXPECT_FALSE(record()->toHtml().contains("<img"));
    // A finish event naming a hostile file refreshes nothing.
    QFileFinishEvent hostile(TransFileID(7, "../x.jpg", 1, 1), false, "", 0, 0, 0);
    QCoreApplication::sendEvent(page.get(), &hostile);
}

TEST_F(ChatPictures, ForbiddenMembersLinesVanishFromViewAndHistoryAndStayGone)
{
    open({member(7, "Bob"), member(8, "Cy")});
    page->receiveIMMsgSlot(from(7, 1, "bob one"));
    page->receiveIMMsgSlot(from(8, 2, "cy one"));
    page->receiveIMMsgSlot(from(7, 3, "bob two"));
    // The slot takes no argument, so the list has to be in place before it is called.
    chat.forbidden = {7};
    page->slot_forbidListInit();
    // Of three lines the two from member 7 go, which leaves "cy one" in the view and in the
    // history alike.
    EXPECT_EQ(page->records().size(), 1);
    EXPECT_EQ(history.msgCount(), 1);
    EXPECT_FALSE(record()->toPlainText().contains("bob"));

    // The second argument names the member whom the ban concerns; the first names who set it.
    page->slot_notifyIMForbidStatus(kSelf, 8, true);
    EXPECT_TRUE(page->records().isEmpty());
    EXPECT_EQ(history.msgCount(), 0);
    // Lifting the ban does not bring the removed lines back.
    page->slot_notifyIMForbidStatus(kSelf, 8, false);
    EXPECT_EQ(history.msgCount(), 0);
    EXPECT_TRUE(notices.isEmpty());

    // The own ban: a notice for three seconds, then sends and applause are refused.
    page->slot_notifyIMForbidStatus(7, kSelf, true);
    EXPECT_EQ(notices.value(0), "3 You have been forbidden chat.");
    chat.forbidden = {kSelf};
    // Puts content into the send box, so that the refusal below comes from the ban and not from an
    // empty message.
    page->faceSelSlot(":/Res/FaceImg/02.png");
    clickSend();
    page->findChild<QToolButton*>("imApplaud")->click();
    EXPECT_TRUE(chat.sent.empty());

    page->slot_setIMForbidRslt(7, true, QString());
    // An empty error text means success and any other text means failure, whichever way the second
    // argument points.
    page->slot_setIMForbidRslt(7, false, "Network exception");
    // Skips the notice of the own ban, which is entry 0.
    EXPECT_EQ(notices.mid(1), QStringList({"2 Forbid \"Bob\" chat success!",
                                           "2 Allow \"Bob\" to chat failed! (Network exception)"}));
}

TEST_F(ChatPictures, BanResultsShowTheMembersNameAsText)
{
    // The notice renders rich text: a name made of markup shows as typed and carries no link.
    open({member(9, "<a href='http://x'>Mal</a> & co")});
    page->slot_setIMForbidRslt(9, true, QString());
    page->slot_setIMForbidRslt(9, false, QString());
    page->slot_setIMForbidRslt(9, true, "Network exception");
    // The single quotes are expected as &#39; too, which QString::toHtmlEscaped alone does not
    // produce.
    const QString name = "&lt;a href=&#39;http://x&#39;&gt;Mal&lt;/a&gt; &amp; co";
    EXPECT_EQ(notices, QStringList({QString("2 Forbid \"%1\" chat success!").arg(name),
                                    QString("2 Allow \"%1\" to chat success!").arg(name),
                                    QString("2 Forbid \"%1\" chat failed! (Network exception)").arg(name)}));
}

// The run's shared actions: member actions carry their id and the terminal they were
// last fetched for.
class Actions : public ActionSource {
  public:
    // Builds the actions that the chat page looks up by id. The owner object is their parent and
    // deletes them, so the maps hold plain pointers.
    Actions()
    {
        for (int id : {15, 16, 17}) {
            auto* a = new QAction(&owner);
            a->setData(id);
            // -1 stands for an action that has not been fetched for any member yet.
            a->setProperty("extLstTermID", -1);
            member[id] = a;
        }
        for (int id : {37, 38, 39, 55, 56}) {
            auto* a = new QAction(&owner);
            a->setData(id);
            a->setCheckable(id >= 55);
            meeting[id] = a;
        }
    }
    QAction* getAction(int id) override { return meeting.value(id); }
    QAction* getMemberAction(int id, uint16_t termId) override
    {
        QAction* a = member.value(id);
        // Fetching with 0xFFFF keeps the stored terminal, while any other id replaces it. A later
        // trigger acts on whatever terminal was stored last.
        if (a && termId != 0xFFFF)
            a->setProperty("extLstTermID", int(termId));
        return a;
    }
    void updateAllActions() override {}
    QObject owner;
    QMap<int, QAction*> member;
    QMap<int, QAction*> meeting;
};

TEST_F(ChatPictures, MemberActionsForbidAndAllowTheMemberTheyWereFetchedFor)
{
    Actions actions;
    // Has to be current before the page opens, so that the page finds these actions.
    ActionSource::setCurrent(&actions);
    open({member(7, "Bob"), member(8, "Cy")});
    actions.member[16]->trigger(); // fetched for nobody yet
    actions.getMemberAction(16, 7)->trigger();
    actions.getMemberAction(17, 8)->trigger();
    // Action 17 now claims the id 16. The trigger must then be ignored, neither forbidding nor
    // allowing anyone.
    actions.member[17]->setData(16); // not its own id
    actions.member[17]->trigger();
    // Four triggers give two requests: the one without a member and the one with a foreign id are
    // dropped.
    ASSERT_EQ(chat.banRequests.size(), 2u);
    EXPECT_EQ(chat.banRequests[0], std::make_pair(short(7), true));
    EXPECT_EQ(chat.banRequests[1], std::make_pair(short(8), false));

    actions.getMemberAction(15, 8)->trigger();
    EXPECT_EQ(memberBox()->currentText(), "Cy");
    // The page belongs to the fixture and would outlive the local actions object, so it goes
    // first. The current source is then cleared so that later tests do not reach a destroyed
    // object.
    page.reset();
    ActionSource::setCurrent(nullptr);
}

TEST_F(ChatPictures, ApplauseKeepsSixSecondsAndSoundsOnlyWithTheOption)
{
    for (int options : {0, 0x40}) {
        SCOPED_TRACE(options);
        chat.sent.clear();
        audio->applause = 0;
        open({member(7, "Bob")}, C::HOST_AT, options);
        // Selects a single member on purpose, to show below that the applause ignores the
        // selection.
        memberBox()->setCurrentIndex(memberBox()->findText("Bob"));
        auto* applaud = page->findChild<QToolButton*>("imApplaud");
        // Each step is added to the clock before the click. Exactly 6000 ms after a sent applause
        // is still refused and 6001 ms passes. The last step makes 5999 + 4294867295 = 4294873294
        // ms since the last sent one, which still fits an unsigned 32-bit difference.
        const struct {
            uint32_t advanceMs;
            bool sent;
        } clicks[] = {{0, true}, {6000, false}, {1, true}, {5999, false}, {0xFFFFFFFFu - 100000, true}};
        size_t expected = 0;
        for (const auto& click : clicks) {
            tick += click.advanceMs;
            applaud->click();
            expected += click.sent ? 1 : 0;
            ASSERT_EQ(chat.sent.size(), expected) << click.advanceMs;
        }
        // To the first entry ("All"), whatever is selected, as a face.
        EXPECT_EQ(chat.sent[0].targetTermID, 32767);
        EXPECT_EQ(chat.sent[0].content, "\x01\x01:/Res/handclap2.png\x01");
        // Three of the five clicks are sent, so three sounds are played with 0x40 on and none
        // without it.
        EXPECT_EQ(audio->applause, options ? 3 : 0);
    }
    // The last round ran with 0x40 on, and the request made here carries 0.
    page->slot_allowApplaud(false);
    EXPECT_EQ(members.optionRequests.back(), 0);
}

TEST_F(ChatPictures, ApplauseWithAnEmptyMemberBoxSendsNothing)
{
    open({}, 0);
    // Applause goes to the first entry of the box, and here there is none to take.
    ASSERT_EQ(memberBox()->count(), 0);
    page->findChild<QToolButton*>("imApplaud")->click();
    EXPECT_TRUE(chat.sent.empty());
}

TEST_F(ChatPictures, AScreenshotGoesIntoTheSendBoxAsATmpPicture)
{
    open({member(7, "Bob")});
    // The image that the fixture hands out as the captured screen.
    screenshot = QImage(120, 80, QImage::Format_RGB32);
    screenshot.fill(Qt::blue);
    page->findChild<QToolButton*>("imShots")->click();
    const QString html = sendBox()->toHtml();
    const int at = html.indexOf("src=\"file://");
    ASSERT_GE(at, 0) << qPrintable(html);
    // Skips the five characters of src=" and takes the text up to the next quote, which leaves the
    // bare URL.
    const QString url = html.mid(at + 5, html.indexOf('"', at + 5) - at - 5);
    const QString path = QUrl(url).toLocalFile();
    EXPECT_TRUE(path.startsWith(IMTexthEdit::getTmpDir() + "/{"));
    EXPECT_EQ(QImage(path).size(), QSize(120, 80));
    // The page has to report that it is catching while the capture runs, and must have dropped
    // that state afterwards.
    EXPECT_TRUE(catchingDuringCapture);
    EXPECT_FALSE(page->isCatchingScreen());

    // Cancelled: nothing more.
    sendBox()->clear();
    // A null image stands for a cancelled capture. The box was cleared before, so anything
    // inserted would show.
    screenshot = QImage();
    page->findChild<QToolButton*>("imShots")->click();
    EXPECT_TRUE(sendBox()->document()->isEmpty());
}

TEST_F(ChatPictures, TheColourAndFacePopupsReportTheirPictures)
{
    open({member(7, "Bob")});
    auto* color = page->findChild<QToolButton*>("imColor");
    color->click();
    auto* popup = page->findChild<QFrame*>("imcolor_page");
    ASSERT_NE(popup, nullptr);
    // Buttons take 32 pixels each plus 2 for the frame: 4 x 32 + 2 = 130 wide and 3 x 32 + 2 = 98
    // high, which holds the twelve swatches.
    EXPECT_EQ(popup->size(), QSize(130, 98));
    const QList<QToolButton*> swatches = popup->findChildren<QToolButton*>("imImgPopBtn");
    ASSERT_EQ(swatches.size(), 12);
    swatches[2]->click();
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::imColor), "008C00");
    EXPECT_FALSE(color->isChecked());
    QTest::keyClicks(sendBox(), "x");
    memberBox()->setCurrentIndex(0);
    page->findChild<QToolButton*>("send_btn")->click();
    ASSERT_EQ(chat.sent.size(), 1u);
    // The mask keeps the low 24 bits, so whatever stands above the colour does not count.
    EXPECT_EQ(chat.sent[0].font.color & 0xFFFFFF, 0x008C00);
    // Puts the stored colour back, since the setting would otherwise carry over to later tests.
    getAppDataSaveFile()->setString(AppData::imColor, "000000");

    page->findChild<QToolButton*>("imFace")->click();
    auto* faces = page->findChild<QFrame*>("imImageSelpage");
    ASSERT_NE(faces, nullptr);
    const QList<QToolButton*> buttons = faces->findChildren<QToolButton*>("imImgPopBtn");
    ASSERT_EQ(buttons.size(), 16);
    EXPECT_EQ(faces->size(), QSize(130, 4 * 32 + 2));
    buttons[0]->click();
    EXPECT_TRUE(sendBox()->toHtml().contains(":/Res/FaceImg/01.png"));
}

} // namespace
