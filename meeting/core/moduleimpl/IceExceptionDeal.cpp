/*
 * Sorts a caught Ice exception into server refusal, network failure or anything else, then logs
 * it, announces it by signal or turns it into text for the user. Server refusals are recognised
 * first through viewServerError and looked up by type name in a fixed table. Network failures
 * include those that the Glacier2 router met on the far side and passed back only as text. The
 * signals are emitted on the thread that reports the failure.
 */
#include "meeting/core/moduleimpl/IceExceptionDeal.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <Ice/LocalException.h>
#include <QCoreApplication>

namespace {

// Tells which configurable words fill the placeholders of a text. The choice must fit the text:
// MeetingHost needs both %1 and %2, Meeting and Host need %1 alone.
enum class TextWords { None, Meeting, MeetingHost, Host };

struct ServerErrorRow {
    // Compared with ServerErrorView::name, so it is written without the leading "::".
    const char* name;
    const char* text;
    TextWords words;
};

// First match wins.
constexpr ServerErrorRow kServerErrors[] = {
    {"Conference::ConfIdError", QT_TRANSLATE_NOOP("IceExceptionDeal", "The %1 is not exist"),
     TextWords::Meeting},
    {"Conference::AuthError", QT_TRANSLATE_NOOP("IceExceptionDeal", "User information validate failed"),
     TextWords::None},
    {"Conference::RoomLockedError",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "The %1 has been lock, please contact the %2"),
     TextWords::MeetingHost},
    {"Conference::NicknameError", QT_TRANSLATE_NOOP("IceExceptionDeal", "Nickname format error"),
     TextWords::None},
    {"Conference::NicknameDuplicatedError", QT_TRANSLATE_NOOP("IceExceptionDeal", "Nickname reduplicate"),
     TextWords::None},
    {"Conference::NotPermitError", QT_TRANSLATE_NOOP("IceExceptionDeal", "Do not have permission"),
     TextWords::None},
    {"Conference::MemberOverflowError", QT_TRANSLATE_NOOP("IceExceptionDeal", "There is not enough seats"),
     TextWords::None},
    {"Conference::BalanceLessError", QT_TRANSLATE_NOOP("IceExceptionDeal", "There is not enough seats"),
     TextWords::None},
    {"Conference::KickoutSelfError",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "You can't invite yourself out the %1"), TextWords::Meeting},
    {"Conference::ConferenceEndError", QT_TRANSLATE_NOOP("IceExceptionDeal", "The %1 is over"),
     TextWords::Meeting},
    {"Conference::PINError", QT_TRANSLATE_NOOP("IceExceptionDeal", "PIN code error"), TextWords::None},
    {"Conference::FieldDuplicatedError", QT_TRANSLATE_NOOP("IceExceptionDeal", "Field reduplicate"),
     TextWords::None},
    {"Conference::InviteeDuplicatedError",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "Can't repeat the invitation"), TextWords::None},
    {"Conference::InviteeNotFoundError", QT_TRANSLATE_NOOP("IceExceptionDeal", "No invitation information"),
     TextWords::None},
    {"Conference::InvalidTermTypeError", QT_TRANSLATE_NOOP("IceExceptionDeal", "Wrong terminal type"),
     TextWords::None},
    {"Conference::NoPSTNHostError", QT_TRANSLATE_NOOP("IceExceptionDeal", "No pstn %1"), TextWords::Host},
    {"Conference::ResourceAllocateError",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "The %1 required resource allocation failure"),
     TextWords::Meeting},
    {"Conference::OnlyInviteeCanLogin",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "Only invitees can join the %1"), TextWords::Meeting},
    {"Conference::MemberAlreadyInMeet",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "This account has been attending the %1"), TextWords::Meeting},
    {"Conference::MemberAlreadyInCanTryVisitor",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "This account has been attending the %1"), TextWords::Meeting},
    {"Conference::lockQuesError", QT_TRANSLATE_NOOP("IceExceptionDeal", "Question status have been changed"),
     TextWords::None},
    {"Conference::delQuesError", QT_TRANSLATE_NOOP("IceExceptionDeal", "Failed to delete the question"),
     TextWords::None},
    {"Conference::quesNotExistError", QT_TRANSLATE_NOOP("IceExceptionDeal", "This question has been deleted"),
     TextWords::None},
    {"Conference::modifyQuesTypeError",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "Question type has been modified"), TextWords::None},
    {"Conference::NoResourceForMIC",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "Too many members opened microphone"), TextWords::None},
    {"Conference::MismatchClientVersion",
     QT_TRANSLATE_NOOP("IceExceptionDeal", "Unsupported version of the application!"), TextWords::None},
};

QString translated(const char* text)
{
    // The context must be the same as in the QT_TRANSLATE_NOOP marks; with another one the lookup
    // finds nothing and the English source text comes back.
    return QCoreApplication::translate("IceExceptionDeal", text);
}

template <class T> bool isA(const Ice::Exception& e)
{
    // Matches derived types too, which is why the order of checks matters: a
    // ConnectionLostException is also a SocketException.
    return dynamic_cast<const T*>(&e) != nullptr;
}

// A call through the Glacier2 router whose server the router could not reach (a control
// server replica that died, its machine gone) comes back as an UnknownLocalException
// naming the router's own failure: the meeting's server is lost all the same.
bool isRoutedNetworkFailure(const Ice::Exception& e)
{
    // The original type is gone by the time the exception arrives, and only its description
    // remains in the unknown member. The names are therefore searched for anywhere in that text;
    // one containing "::Ice::ConnectionLostException" counts as a network failure.
    const auto* unknown = dynamic_cast<const Ice::UnknownLocalException*>(&e);
    if (!unknown)
        return false;
    static const char* const kRouterFailures[] = {
        "::Ice::ConnectFailedException",  "::Ice::ConnectionRefusedException",
        "::Ice::ConnectionLostException", "::Ice::ConnectTimeoutException",
        "::Ice::SocketException",         "::Ice::ConnectionTimeoutException",
    };
    for (const char* name : kRouterFailures)
        if (unknown->unknown.find(name) != std::string::npos)
            return true;
    return false;
}

// Failures of the connection itself: the login module handles them at once.
bool isNetworkFailure(const Ice::Exception& e)
{
    // Connect time-outs are covered by TimeoutException, from which they derive. A connection
    // closed on purpose and a missing object are not network failures here.
    return isA<Ice::SocketException>(e) || isA<Ice::TimeoutException>(e) || isRoutedNetworkFailure(e);
}

// The exception's own text on one line: a log line must stay one line.
QString describe(const Ice::Exception& e)
{
    // Line breaks and runs of blanks become single spaces: "a\n  b" is logged as "a b".
    return QString::fromUtf8(e.what()).simplified();
}

} // namespace

IceExceptionDeal& IceExceptionDeal::instance()
{
    // Never destroyed: response objects may use it until the process is terminated.
    static IceExceptionDeal* deal = new IceExceptionDeal;
    return *deal;
}

// A server refusal is logged as a warning and ends here without a signal, since the server did
// answer. The others are logged by kind, and the kind also decides which signal may follow.
void IceExceptionDeal::dealException(bool notify, const Ice::Exception& e, int moduleId, const char* cmd)
{
    const char* name = getModuleName(moduleId);
    // A null command would otherwise reach the %s of the log call below.
    if (!cmd)
        cmd = "";
    ServerErrorView server;
    if (viewServerError(e, &server)) {
        zlog::Main.warning("mod:%s, cmd:%s, ConferenceError(%d:%s) (%s)", name, cmd, server.code,
                           server.description.c_str(), describe(e).toUtf8().constData());
        return;
    }
    // The three values go into one arg call, which replaces them in a single pass. With chained
    // calls, a "%2" inside an earlier value would be taken for a placeholder.
    const QString errInfo = QStringLiteral("mod:%1, cmd:%2, msg(%3)")
                                .arg(QString::fromUtf8(name), QString::fromUtf8(cmd), describe(e));
    const QByteArray line = errInfo.toUtf8();
    // ConnectionLost is a socket error too, but an expected one: check it first.
    if (isA<Ice::ConnectionManuallyClosedException>(e) || isA<Ice::ConnectionLostException>(e) ||
        isA<Ice::TimeoutException>(e)) {
        zlog::Main.warning("%s", line.constData());
    } else if (isA<Ice::SocketException>(e) || isA<Ice::ObjectNotExistException>(e) ||
               isRoutedNetworkFailure(e)) {
        zlog::Main.error("%s", line.constData());
    } else {
        zlog::Main.error("%s", line.constData());
        // Emitted whatever notify says: the flag governs only the network signal below.
        emit s_iceOtherException();
        return;
    }
    // The kind is tested again because a manually closed connection and a missing object also get
    // this far; they are logged but not announced as a lost network.
    if (notify && isNetworkFailure(e))
        emit s_iceNetworkException(errInfo);
}

void IceExceptionDeal::noteCallFailure(const Ice::Exception& e, int moduleId, const char* cmd)
{
    // Filtering first keeps dealException from logging other failures, which are the caller's to
    // handle, and from emitting s_iceOtherException for them.
    if (isNetworkFailure(e))
        instance().dealException(true, e, moduleId, cmd);
}

QString IceExceptionDeal::serverErrorText(const QString& name)
{
    for (const ServerErrorRow& row : kServerErrors) {
        // The whole name must match, including case and the "Conference::" part.
        if (name != QLatin1String(row.name))
            continue;
        // Translated before the words go in, because the translation is filed under the text with
        // its placeholders.
        const QString text = translated(row.text);
        switch (row.words) {
        case TextWords::None:
            return text;
        case TextWords::Meeting:
            return text.arg(UIBusinessMgr::instance().meetingText());
        case TextWords::MeetingHost:
            // With "meeting" and "host" as the configured words, Conference::RoomLockedError gives
            // "The meeting has been lock, please contact the host".
            return text.arg(UIBusinessMgr::instance().meetingText(), UIBusinessMgr::instance().hostText());
        case TextWords::Host:
            return text.arg(UIBusinessMgr::instance().hostText());
        }
    }
    return translated(QT_TRANSLATE_NOOP("IceExceptionDeal", "Unkonwn error(%1)")).arg(name);
}

bool IceExceptionDeal::getExceptionText(QString& errInfo, const Ice::Exception& e, int flags)
{
    errInfo.clear();
    ServerErrorView server;
    // Without the ServerErrors flag a server refusal is not looked up; it passes the Ice checks
    // below unmatched and ends as the unknown error.
    if ((flags & ServerErrors) && viewServerError(e, &server)) {
        errInfo = serverErrorText(QString::fromStdString(server.name));
        return true;
    }
    if (flags & IceErrors) {
        if (isA<Ice::ObjectNotExistException>(e)) {
            errInfo = translated(QT_TRANSLATE_NOOP("IceExceptionDeal", "The %1 is alread over"))
                          .arg(UIBusinessMgr::instance().meetingText());
            return true;
        }
        // Takes in lost and refused connections as well, as both derive from SocketException.
        if (isA<Ice::SocketException>(e)) {
            errInfo = translated(QT_TRANSLATE_NOOP("IceExceptionDeal", "Network exception"));
            return true;
        }
        if (isA<Ice::TimeoutException>(e)) {
            errInfo = translated(QT_TRANSLATE_NOOP("IceExceptionDeal", "Server no response"));
            return true;
        }
        if (isA<Ice::NoEndpointException>(e)) {
            errInfo = translated(QT_TRANSLATE_NOOP("IceExceptionDeal", "Server exception"));
            return true;
        }
    }
    // The text is set even though the result is false, so a caller may show errInfo either way and
    // use the result to tell whether a specific text was found.
    errInfo = translated(QT_TRANSLATE_NOOP("IceExceptionDeal", "Unkown error"));
    return false;
}
