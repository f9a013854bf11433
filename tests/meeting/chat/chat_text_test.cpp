// The message text: bodies built from the send box, display HTML rebuilt from received
// bodies (hostile ones show as text), entry templates and the links a click may open.
#include "meeting/chat/ChatText.h"

#include <ice/Control/IM.h>

#include <QDateTime>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace chattext_test {

using namespace chattext;

// Hands back only the body, so a table row can compare it in one expression; the outcome code is
// copied out when the caller passes a place for it. A null picture list is passed on as it is, and
// the builder treats that differently from an empty list.
QString bodyOf(const QString& editHtml, bool noPictures = false, bool noLinks = false, int* result = nullptr,
               QStringList* pictures = nullptr)
{
    QString body;
    const int r = buildMessageBody(editHtml, noPictures, noLinks, body, pictures);
    if (result)
        *result = r;
    return body;
}

// setPlainText takes the text literally and toHtml writes a whole document around it, so the
// builder is fed what Qt's editor produces and not a bare fragment. A typed "&amp;" is already
// "&amp;amp;" in that HTML, and the body must keep it so.
QString plainDoc(const QString& text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return doc.toHtml();
}

const QString kFace = QStringLiteral(":/Res/FaceImg/01.png");

TEST(ChatBody, TextIsEscapedParagraphsAndLineBreaksBecomeBr)
{
    // Single spaces become &nbsp; too, and a tab counts as two. Inside an address the & stays
    // bare, in the href as well as in the text; it is escaped when the body is displayed.
    const struct {
        const char* name;
        QString typed;
        QString body;
    } cases[] = {
        {"two spaces", "a  b", "a&nbsp;&nbsp;b"},
        {"tab", "a\tb", "a&nbsp;&nbsp;b"},
        {"entity stays typed", "&amp; <x> 'q' \"d\"",
         "&amp;amp;&nbsp;&lt;x&gt;&nbsp;&apos;q&apos;&nbsp;&quot;d&quot;"},
        {"two paragraphs", "one\ntwo", "one<br/>two"},
        {"empty last paragraph", "one\n", "one<br/>"},
        {"line separator", QString("a") + QChar(QChar::LineSeparator) + "b", "a<br/>b"},
        {"address", "see www.x.org/a?b=1&c now",
         "see&nbsp;<a href=\"www.x.org/a?b=1&c\" target=\"_blank\">www.x.org/a?b=1&c</a>&nbsp;now"},
        {"two addresses", "http://a.b ftp://c.d",
         "<a href=\"http://a.b\" target=\"_blank\">http://a.b</a>&nbsp;<a href=\"ftp://c.d\" "
         "target=\"_blank\">ftp://c.d</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodyOf(plainDoc(c.typed)), c.body);
    }
}

TEST(ChatBody, FacesAreMarkedPicturesListedAndOptionsRefuse)
{
    const QString faceHtml = QString("<p>hi<img src=\"%1\"/></p>").arg(QUrl::fromLocalFile(kFace).toString());
    // Both options are on, yet the face passes: it counts neither as a picture nor as a link. A
    // second marker in front of the path tells it from a picture, which has kPictureMark there.
    EXPECT_EQ(bodyOf(faceHtml, true, true), QString("hi") + kMarker + kMarker + kFace + kMarker);

    const QString picture = QUrl::fromLocalFile("/tmp/Tmp/{abc}.jpg").toString();
    const QString pictureHtml = QString("<p>x<img src=\"%1\"/></p>").arg(picture);
    QStringList pictures;
    int result = -1;
    // The body carries just the file name, while the list receives the full address from the src,
    // so the local folder does not travel with the message.
    EXPECT_EQ(bodyOf(pictureHtml, false, false, &result, &pictures),
              QString("x") + kMarker + kPictureMark + "{abc}.jpg" + kMarker);
    EXPECT_EQ(result, BodyBuilt);
    EXPECT_EQ(pictures, QStringList({picture}));
    // Without a picture list, pictures are left out of the body.
    EXPECT_EQ(bodyOf(pictureHtml), "x");

    // No list is passed here either, but with pictures refused the outcome is a refusal and not a
    // body that lacks the picture.
    bodyOf(pictureHtml, true, false, &result);
    EXPECT_EQ(result, BodyPicturesRefused);
    bodyOf(plainDoc("go to www.a.b"), false, true, &result);
    EXPECT_EQ(result, BodyLinksRefused);
    // The option refuses a text for containing an address, not every text. The result still holds
    // BodyLinksRefused from the call before, so BodyBuilt must come from this one.
    bodyOf(plainDoc("no address here"), false, true, &result);
    EXPECT_EQ(result, BodyBuilt);
}

// A picture source that knows no picture: the empty answer makes the display fall back to
// "[expression]" for a face and "[Picture]" for a picture.
QString noImages(bool, const QString&)
{
    return QString();
}

TEST(ChatDisplay, BodiesOfTheGrammarShowAsSent)
{
    // The display is rebuilt and not copied, so equal meaning can have other bytes: &apos; comes
    // back as &#39;, a link loses its target, and the bare & of an address becomes &amp; in both
    // places.
    const struct {
        const char* name;
        QString body;
        QString display;
    } cases[] = {
        {"escaped text", "a&nbsp;&lt;b&gt;&amp;amp;&apos;&quot;", "a&nbsp;&lt;b&gt;&amp;amp;&#39;&quot;"},
        {"line breaks", "a<br/>b<br/>", "a<br/>b<br/>"},
        {"link", "<a href=\"www.x.org/a?b=1&c\" target=\"_blank\">www.x.org/a?b=1&c</a>",
         "<a href=\"www.x.org/a?b=1&amp;c\">www.x.org/a?b=1&amp;c</a>"},
        {"non-ascii", QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd"),
         QString::fromUtf8("\xe4\xbd\xa0\xe5\xa5\xbd")},
        {"face without picture", QString(kMarker) + kMarker + kFace + kMarker, "[expression]"},
        {"picture without source", QString(kMarker) + kPictureMark + "p.jpg" + kMarker, "[Picture]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodyToDisplayHtml(c.body, noImages), c.display);
    }
}

TEST(ChatDisplay, HostileBodiesShowAsText)
{
    // An anchor counts as a link only if its text repeats the href and that is an accepted
    // address: the first link row fails on the text, the second on the scheme. An entity outside
    // the known ones has its & escaped, so the reader sees it spelled out. A marker that opens
    // nothing is dropped.
    const struct {
        const char* name;
        QString body;
        QString display;
    } cases[] = {
        {"image element", "<img src=file:///etc/passwd>", "&lt;img src=file:///etc/passwd&gt;"},
        {"quoted image", "<img src=\"x.png\"/>", "&lt;img src=&quot;x.png&quot;/&gt;"},
        {"script", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"link to elsewhere", "<a href=\"http://evil\" target=\"_blank\">http://good</a>",
         "&lt;a href=&quot;http://evil&quot; target=&quot;_blank&quot;&gt;http://good&lt;/a&gt;"},
        {"javascript link", "<a href=\"javascript:x\" target=\"_blank\">javascript:x</a>",
         "&lt;a href=&quot;javascript:x&quot; target=&quot;_blank&quot;&gt;javascript:x&lt;/a&gt;"},
        {"unknown entity", "&#60;b&#62;", "&amp;#60;b&amp;#62;"},
        {"stray marker", QString("a") + kMarker + "b", "ab"},
        {"marker with markup", QString(kMarker) + kMarker + "\"/><img src=x" + kMarker, "[expression]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodyToDisplayHtml(c.body, noImages), c.display);
    }
}

TEST(ChatDisplay, MarkerSourcesAreEscapedIntoTheElement)
{
    // The lambda joins the name on as it gets it. The quote has to come out as &quot;, or it would
    // end the src attribute early and the rest of the name would be read as markup.
    const QString body = QString(kMarker) + kPictureMark + "a\".jpg" + kMarker;
    const QString html = bodyToDisplayHtml(
        body, [](bool face, const QString& name) { return face ? QString() : "file:///t/" + name; });
    EXPECT_EQ(html, "<img src=\"file:///t/a&quot;.jpg\"/>");
}

// The braces zero whatever is not set below. The send time is the one the header test builds its
// stamps from, so the two must change together.
Conference::OutIMMsgInfo message(short sender, const char* name, short target, const char* targetName,
                                 int color)
{
    Conference::OutIMMsgInfo m{};
    m.msgIndex = 4;
    m.senderTermID = sender;
    m.senderName = name;
    m.msg.targetTermID = target;
    m.msg.targetName = targetName;
    m.msg.font.color = color;
    m.msg.font.size = 10;
    m.msg.sendTime = 1400000000;
    return m;
}

TEST(ChatEntries, HeaderNamesSenderAndAddresseeWithEscapedNames)
{
    // The viewer is terminal 5. Messages from or to that number show the view's name, not the one
    // in the message, and the last flag chooses the stamp with the date.
    MessageView view{5, "Me<b>", true};
    const QString stamp = timeStamp(1400000000, true);
    // The expected stamp is formatted in local time as well, so the check holds in any time zone.
    EXPECT_EQ(stamp, QDateTime::fromSecsSinceEpoch(1400000000).toString("[yyyy-MM-dd HH:mm:ss]"));
    // 32767 addresses everyone, so the stamp follows the sender with no "to" part. Colour 255 is
    // 0x0000ff, red in the high byte and blue in the low one, hence #0000ff.
    const QString toAll = formatMessage(message(7, "G<i>[x]", 32767, "All", 255), "hi", view);
    EXPECT_TRUE(toAll.contains("<a href=\"TermID:7\">G&lt;i&gt;&#91;x]</a> " + stamp)) << qPrintable(toAll);
    EXPECT_TRUE(toAll.contains("color:#0000ff;\">hi</span>"));
    EXPECT_TRUE(toAll.contains("font-size:10pt;"));
    // A bracket in a name is written &#91;, so the entry's first "[" is the stamp's own and a name
    // cannot imitate a stamp.
    EXPECT_EQ(toAll.indexOf('['), toAll.indexOf(stamp));

    const QString toMe = formatMessage(message(7, "G", 5, "whatever", -1), "x", view);
    EXPECT_TRUE(toMe.contains("</a> to Me&lt;b&gt; [")) << qPrintable(toMe);
    // Only the low 24 bits of the colour count: -1 has all bits set and gives ffffff.
    EXPECT_TRUE(toMe.contains("color:#ffffff;"));
    // One's own name is plain text, while the addressee becomes the link.
    const QString own = formatMessage(message(5, "ignored", 9, "Bob", 0), "x", MessageView{5, "Me", false});
    EXPECT_TRUE(own.contains(">Me to <a href=\"TermID:9\">Bob</a> " + timeStamp(1400000000, false)))
        << qPrintable(own);
    EXPECT_TRUE(own.contains("color:#000000;"));
}

TEST(ChatLinks, OnlyWebAndFtpAddressesOpen)
{
    const struct {
        const char* link;
        const char* opens;
    } cases[] = {
        {"http://a.b/c", "http://a.b/c"},
        {"https://a.b", "https://a.b"},
        {"ftp://a.b/f", "ftp://a.b/f"},
        {"www.a.b/x", "http://www.a.b/x"},
        {"file:///etc/passwd", ""},
        {"news://a.b", ""},
        {"javascript:alert(1)", ""},
        {"TermID:7", ""},
        {"http://", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(openableAddress(c.link).toString(), QString(c.opens));
    }
}

} // namespace chattext_test
