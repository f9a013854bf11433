// The text of a chat message on its three roads: the body a sender builds from its send
// box (escaped text, "<br/>", links of web addresses, face and picture markers), the
// display HTML a page rebuilds from a received body (never the delivered bytes
// themselves), and the HTML of record entries, system and failure lines.
#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace Conference {
struct OutIMMsgInfo;
}

namespace chattext {

constexpr QChar kMarker(0x0001);
constexpr QChar kPictureMark(0x0002);
constexpr short kEverybody = 32767;
constexpr int kHeaderPointSize = 8;
constexpr int kTextIndentPx = 20;

enum BodyResult : int { BodyBuilt = 0, BodyPicturesRefused = 1, BodyLinksRefused = 2 };

// A web address as senders mark it: "www." or one of http, https, ftp, news, file and "://".
const QRegularExpression& addressExpression();

// Text as the body carries it: & first, then tab, space, <, >, ' and the double quote.
QString escapeBodyText(const QString& text);

// The body of the send box's HTML. A picture that is no compiled face (":/Res/...") adds
// its name to pictures and a picture marker; without a list it is left out. noPictures
// and noLinks refuse the message at the first picture or address.
BodyResult buildMessageBody(const QString& editHtml, bool noPictures, bool noLinks, QString& body,
                            QStringList* pictures);

// The source an image element shows for a marker; empty shows the marker as a word
// instead ("[expression]", "[Picture]").
using MarkerSource = std::function<QString(bool face, const QString& name)>;

// Display HTML rebuilt from a received body: known entities, "<br/>", links whose address
// is their own text and markers are taken; everything else shows as literal text.
QString bodyToDisplayHtml(const QString& body, const MarkerSource& source);

// A picture marker names a file a peer chose: only a bare name of letters, digits and
// "{}-_." is taken, never "..", a leading dot, a separator or a control character.
bool isSafePictureName(const QString& name);
// A face marker names a compiled picture: ":/Res/" and a bare name under it, existing.
bool isCompiledPicture(const QString& path);

// Names and other members' texts for rich text; '[' too, so that a message's first '['
// is always its time stamp.
QString escapeName(const QString& name);

// The low 24 bits as six lower-case hexadecimal digits.
QString colorToHex(int color);
// "[yyyy-MM-dd hh:mm:ss]" in local time, or "[hh:mm:ss]" without the date.
QString timeStamp(int sendTime, bool withDate);

struct MessageView {
    short myTermID = 0;
    QString myNickname;
    bool withDate = true;
};
// A received entry's content and names cut to what the history file keeps of an entry
// (IMHistoryFile::kMaxTextBytes, at a character boundary), before anything shows or keeps
// it; true when something was cut.
bool boundEntry(Conference::OutIMMsgInfo& msg);
// The entry of one message: header (sender, addressee, time) and text (display HTML).
QString formatMessage(const Conference::OutIMMsgInfo& msg, const QString& displayHtml,
                      const MessageView& view);
QString systemLineHtml(const QString& text, const QTime& now);
QString failureLineHtml(const QString& content);
QString separatorHtml();

// The address a clicked link opens: http, https and ftp only, "www." as http; an
// invalid URL for anything else.
QUrl openableAddress(const QString& link);

} // namespace chattext
