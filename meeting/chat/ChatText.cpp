/*
 * Converts chat messages between the editor's HTML, the body text that is sent and the HTML that
 * is shown. buildMessageBody writes a body of escaped text, links, line breaks and pictures set
 * between markers. bodyToDisplayHtml parses such a body again, rebuilds only the constructs it
 * recognises and escapes the rest as text. Its result goes into formatMessage, which adds sender,
 * addressee and time and inserts that HTML as it stands, so the conversion has to come first. The
 * functions share no changing state; the smaller ones check picture names and addresses or cut
 * long entries.
 */
#include "meeting/chat/ChatText.h"

#include "meeting/chat/IMHistoryFile.h"
#include "platform/TextCut.h"

#include <ice/Control/IM.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace chattext {

namespace {

// The exact form bodyToDisplayHtml looks for when reading a body. A change here must be made to
// its `open`, `middle` and `end` strings too, or links will show as raw text.
const QString kLink = QStringLiteral("<a href=\"%1\" target=\"_blank\">%2</a>");

// The chat texts, in the catalogue context of the chat page.
struct ChatTexts {
    Q_DECLARE_TR_FUNCTIONS(IMUI)
};

// Display text of one decoded character run: every markup character as an entity.
void appendEscaped(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        case 0x00A0:
            out += QLatin1String("&nbsp;");
            break;
        default:
            // Control characters (stray marker bytes included) show as nothing.
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
                out += c;
        }
    }
}

struct Entity {
    const char* text;
    QChar value;
};
// The entities escapeBodyText writes, turned back into characters. Others, such as "&#39;", are
// not decoded and show literally.
const Entity kEntities[] = {{"&amp;", QLatin1Char('&')},   {"&nbsp;", QChar(0x00A0)},
                            {"&lt;", QLatin1Char('<')},    {"&gt;", QLatin1Char('>')},
                            {"&apos;", QLatin1Char('\'')}, {"&quot;", QLatin1Char('"')}};

// True only if the match covers the text from its first character to its last; an address with
// other words around it fails.
bool isWholeAddress(const QString& text)
{
    const QRegularExpressionMatch m = addressExpression().match(text);
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == text.size();
}

} // namespace

const QRegularExpression& addressExpression()
{
    static const QRegularExpression expression(QStringLiteral(
        "((www[.]{1}|(http|https|ftp|news|file)://)([.@]?[A-Za-z0-9/_:@=+?,&;#%~-]{1,}){1,})"));
    return expression;
}

QString escapeBodyText(const QString& text)
{
    QString out = text;
    // The ampersand must go first. Done later, it would escape the entities made by the other
    // steps, and "<" would end as "&amp;lt;".
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    // One-way step: a tab becomes two non-breaking spaces and a space becomes one, and reading the
    // body back gives those characters, not the originals.
    out.replace(QLatin1Char('\t'), QLatin1String("&nbsp;&nbsp;"));
    out.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

// Walks the editor's document block by block and fragment by fragment. When it refuses, body and
// pictures may already hold what came before the refused item, so the caller must check the result
// before using either.
BodyResult buildMessageBody(const QString& editHtml, bool noPictures, bool noLinks, QString& body,
                            QStringList* pictures)
{
    QTextDocument doc;
    doc.setHtml(editHtml);
    body.clear();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() && format.toImageFormat().isValid()) {
                const QString name = format.toImageFormat().name();
                const QUrl url(name);
                const QString path = url.isLocalFile() ? url.toLocalFile() : name;
                // Pictures from the program's resources travel as two markers, the whole path and
                // a closing marker. They are handled before the noPictures check, so faces still
                // go through when pictures are refused.
                if (path.startsWith(QLatin1String(":/Res/"))) {
                    body += kMarker;
                    body += kMarker;
                    body += path;
                    body += kMarker;
                    continue;
                }
                if (noPictures)
                    return BodyPicturesRefused;
                // Without a list to collect them, pictures are left out silently and the text
                // around them is kept.
                if (!pictures)
                    continue;
                body += kMarker;
                body += kPictureMark;
                // The body carries the bare file name, while the list gets the name as the editor
                // had it. "/tmp/a/b.png" gives "b.png"; a name without a slash is kept whole, as
                // lastIndexOf returns -1 and mid starts at 0. A picture used twice is listed
                // twice.
                body += path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
                body += kMarker;
                pictures->append(name);
                continue;
            }
            const QString text = fragment.text();
            QString part;
            int from = 0;
            auto matches = addressExpression().globalMatch(text);
            while (matches.hasNext()) {
                const QRegularExpressionMatch m = matches.next();
                if (noLinks)
                    return BodyLinksRefused;
                part += escapeBodyText(text.mid(from, m.capturedStart() - from));
                // The address goes in unescaped, once as target and once as text, and the reader
                // compares the two. Passing both to a single arg call keeps a "%2" inside an
                // address from being taken for a placeholder.
                part += kLink.arg(m.captured(1), m.captured(1));
                from = m.capturedEnd();
            }
            part += escapeBodyText(text.mid(from));
            // Line breaks within a paragraph are replaced after escaping; replaced earlier, the
            // tag's own brackets would be escaped.
            part.replace(QChar(QChar::LineSeparator), QLatin1String("<br/>"));
            body += part;
        }
        if (block.next().isValid())
            body += QLatin1String("<br/>");
    }
    return BodyBuilt;
}

// Scans the body once from left to right. Plain characters gather in `text`, and each construct
// that writes to `out` directly calls flush first, otherwise it would appear ahead of the text
// before it.
QString bodyToDisplayHtml(const QString& body, const MarkerSource& source)
{
    QString out;
    QString text; // decoded characters waiting to be escaped
    const auto flush = [&] {
        appendEscaped(out, text);
        text.clear();
    };
    const int n = body.size();
    int i = 0;
    while (i < n) {
        const QChar c = body[i];
        if (c == kMarker) {
            // The search starts two places on, past the marker and the character that tells the
            // kind: a second marker means a face, any other character a picture. A marker with no
            // closing one is dropped, and what follows is read as ordinary text.
            const int close = i + 2 < n ? body.indexOf(kMarker, i + 2) : -1;
            if (close < 0) {
                ++i;
                continue;
            }
            const bool face = body[i + 1] == kMarker;
            const QString name = body.mid(i + 2, close - i - 2);
            flush();
            // The caller turns the name into an image source. An empty answer, or no source
            // function at all, shows a placeholder text instead.
            const QString src = source ? source(face, name) : QString();
            if (src.isEmpty())
                appendEscaped(out, face ? ChatTexts::tr("[expression]") : ChatTexts::tr("[Picture]"));
            else
                out += QStringLiteral("<img src=\"%1\"/>").arg(src.toHtmlEscaped());
            i = close + 1;
            continue;
        }
        if (c == QLatin1Char('&')) {
            bool known = false;
            for (const Entity& e : kEntities) {
                const QLatin1String entity(e.text);
                // Each entity is decoded once and the scan moves past it, so "&amp;lt;" shows as
                // the text "&lt;" and not as "<".
                if (QStringView(body).mid(i).startsWith(entity)) {
                    text += e.value;
                    i += entity.size();
                    known = true;
                    break;
                }
            }
            if (!known) {
                text += c;
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('<')) {
            const QStringView rest = QStringView(body).mid(i);
            if (rest.startsWith(QLatin1String("<br/>"))) {
                flush();
                out += QLatin1String("<br/>");
                i += 5;
                continue;
            }
            static const QLatin1String open("<a href=\"");
            static const QLatin1String middle("\" target=\"_blank\">");
            static const QLatin1String end("</a>");
            if (rest.startsWith(open)) {
                const int hrefEnd = body.indexOf(middle, i + open.size());
                const int textEnd = hrefEnd < 0 ? -1 : body.indexOf(end, hrefEnd + middle.size());
                if (textEnd >= 0) {
                    const QString href = body.mid(i + open.size(), hrefEnd - i - open.size());
                    const QString shown =
                        body.mid(hrefEnd + middle.size(), textEnd - hrefEnd - middle.size());
                    // A link is rebuilt only if its visible text equals its target and the whole
                    // of it is an address, so it cannot show one place and lead to another.
                    // Otherwise the "<" is taken as a plain character and the tag appears as text.
                    if (href == shown && isWholeAddress(href)) {
                        flush();
                        QString escaped;
                        appendEscaped(escaped, href);
                        // A single arg call fills both places marked %1.
                        out += QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped);
                        i = textEnd + end.size();
                        continue;
                    }
                }
            }
        }
        text += c;
        ++i;
    }
    flush();
    return out;
}

// Accepts a bare file name of 1 to 255 ASCII letters, digits, braces, hyphens, underscores and
// dots. "{1A-2}.png" passes; ".a.png", "a..png", "a/b.png" and "a b.png" do not.
bool isSafePictureName(const QString& name)
{
    constexpr int kMaxNameLength = 255;
    if (name.isEmpty() || name.size() > kMaxNameLength || name.startsWith(QLatin1Char('.')) ||
        name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool asciiLetterOrDigit =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!asciiLetterOrDigit && u != '{' && u != '}' && u != '-' && u != '_' && u != '.')
            return false;
    }
    return true;
}

bool isCompiledPicture(const QString& path)
{
    static const QLatin1String kRoot(":/Res/");
    if (!path.startsWith(kRoot))
        return false;
    // Sub-folders (the faces') are allowed; every part is a bare name.
    const QStringList parts = path.mid(kRoot.size()).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (!isSafePictureName(part))
            return false;
    return QFile::exists(path);
}

QString escapeName(const QString& name)
{
    QString out;
    appendEscaped(out, name);
    // Has to follow appendEscaped, which would otherwise turn the ampersand of "&#91;" into
    // "&amp;".
    out.replace(QLatin1Char('['), QLatin1String("&#91;"));
    return out;
}

QString colorToHex(int color)
{
    // Six digits, padded with zeros, from the low 24 bits: 255 gives "0000ff" and -1 gives
    // "ffffff".
    return QStringLiteral("%1").arg(static_cast<uint>(color) & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QString timeStamp(int sendTime, bool withDate)
{
    // Seconds since 1970, shown in the local time zone.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(sendTime);
    return QLatin1Char('[') +
           when.toString(withDate ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("HH:mm:ss")) +
           QLatin1Char(']');
}

QString formatMessage(const Conference::OutIMMsgInfo& msg, const QString& displayHtml,
                      const MessageView& view)
{
    static const QString kTemplate = QStringLiteral(
        "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px;\"><span style=\" "
        "font-size:%1pt; color:#0000ff;\">%2%3 %4</span></p><p style=\" margin-top:0px; margin-bottom:0px; "
        "margin-left:%5px; margin-right:0px;\"><span style=\" font-size:%6pt; color:#%7;\">%8</span></p>");
    // Names of other members become links with the target "TermID:" and the member's number. The
    // own name is written as plain text.
    const auto termLink = [](short termID, const std::string& name) {
        return QStringLiteral("<a href=\"TermID:%1\">%2</a>")
            .arg(QString::number(termID), escapeName(QString::fromStdString(name)));
    };
    const QString sender = msg.senderTermID == view.myTermID ? escapeName(view.myNickname)
                                                             : termLink(msg.senderTermID, msg.senderName);
    QString addressee;
    if (msg.msg.targetTermID == kEverybody) {
        // A message to everybody names no addressee.
    } else if (msg.msg.targetTermID == view.myTermID) {
        addressee = ChatTexts::tr(" to %1").arg(escapeName(view.myNickname));
    } else {
        addressee = QStringLiteral(" to ") + termLink(msg.msg.targetTermID, msg.msg.targetName);
    }
    // One arg call fills all eight places in a single pass, so a "%1" in a nickname or message
    // stays as typed. Chained calls would substitute it.
    return kTemplate.arg(QString::number(kHeaderPointSize), sender, addressee,
                         timeStamp(msg.msg.sendTime, view.withDate), QString::number(kTextIndentPx),
                         QString::number(int(msg.msg.font.size)), colorToHex(msg.msg.font.color),
                         displayHtml);
}

// `text` is inserted as HTML, so plain text has to be escaped by the caller.
QString systemLineHtml(const QString& text, const QTime& now)
{
    static const QString kTemplate = QStringLiteral(
        "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px;\"><span style=\" "
        "font-size:%1pt; color:#808080;\">%2 %3:</span></p><p style=\" margin-top:0px; margin-bottom:0px; "
        "margin-left:%4px; margin-right:0px;\"><span style=\" font-size:%5pt; "
        "color:#808080;\">%6</span></p>");
    return kTemplate.arg(QString::number(kHeaderPointSize), ChatTexts::tr("System message"),
                         QLatin1Char('[') + now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(']'),
                         QString::number(kTextIndentPx), QString::number(kHeaderPointSize), text);
}

// `content` is likewise taken as finished HTML and follows the label on the same line.
QString failureLineHtml(const QString& content)
{
    static const QString kTemplate = QStringLiteral(
        "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px;\"><span "
        "style=\" font-size:%1pt; color:#808080;\">%2%3</span></p>");
    return kTemplate.arg(QString::number(kHeaderPointSize), ChatTexts::tr("Failed to send message:"),
                         content);
}

QString separatorHtml()
{
    return QStringLiteral(
        "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; "
        "margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:9pt; "
        "color:#000000;\"><br /></p>");
}

QUrl openableAddress(const QString& link)
{
    QString text = link.trimmed();
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
         scheme != QLatin1String("ftp")))
        return QUrl();
    return url;
}

bool boundEntry(Conference::OutIMMsgInfo& msg)
{
    const size_t bound = IMHistoryFile::kMaxTextBytes;
    // The first two results are stored because || stops at the first true value: written as one
    // expression, a cut in one field would leave the others at full length. The return value is
    // true if any of the three calls returned true.
    const bool content = platform::cutUtf8(msg.msg.content, bound);
    const bool sender = platform::cutUtf8(msg.senderName, bound);
    return platform::cutUtf8(msg.msg.targetName, bound) || sender || content;
}

} // namespace chattext
