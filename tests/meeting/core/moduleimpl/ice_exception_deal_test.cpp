/*
 * Checks how an exception from an Ice call becomes a text for the user, a log line and a signal.
 * The expected texts stand in one table, which is run against hand-made errors, generated
 * exception classes and errors read back from marshalled bytes. The later tests hand exceptions to
 * IceExceptionDeal and compare the captured log and two signal spies with what each kind of error
 * should cause. The business type, which chooses between meeting and classroom words, and the
 * object that emits the signals are both process-wide, so the fixtures reset the first and attach
 * new spies to the second for each test.
 */
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <Ice/Ice.h>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <ice/Control/Conference.h>
#include <memory>

namespace {

// A refusal of the server under any type id, also of kinds this build has no generated
// class for (the question and microphone refusals): only the id matters to the texts.
class ServerError : public Common::ConferenceError {
  public:
    // Takes the name as the tables spell it and adds the leading colons that an Ice type id
    // carries: "Conference::PINError" becomes "::Conference::PINError".
    explicit ServerError(std::string name, int code = 0, std::string description = std::string())
        : Common::ConferenceError(code, std::move(description)), m_id("::" + std::move(name))
    {
    }
    std::string ice_id() const override { return m_id; }
    // Cloning and throwing both have to name this class. Inherited from ConferenceError, they
    // would slice the object down to the base and lose m_id, the one thing that tells these errors
    // apart.
    Common::ConferenceError* ice_clone() const override { return new ServerError(*this); }
    void ice_throw() const override { throw *this; }

  protected:
    // Marshalled as a server would send it: its own slice above the common error's.
    void _writeImpl(Ice::OutputStream* out) const override
    {
        // Slices go out from the most derived to the base. The -1 says there is no compact id, and
        // false says this is not the last slice, because the common error's slice with code and
        // description follows. This slice has no members, so it is closed at once.
        out->startSlice(m_id, -1, false);
        out->endSlice();
        Common::ConferenceError::_writeImpl(out);
    }

  private:
    std::string m_id;
};

// A user exception that derives straight from Ice::UserException and so lies outside the
// ConferenceError family. It serves the negative cases: no server view, and no text even when both
// kinds are admitted.
class OtherUserError : public Ice::UserException {
  public:
    std::string ice_id() const override { return "::Resm::SomeError"; }
    Ice::UserException* ice_clone() const override { return new OtherUserError(*this); }
    void ice_throw() const override { throw *this; }
};

struct TextRow {
    // Type id without the leading colons, the same spelling that viewServerError reports in its
    // name.
    const char* name;
    const char* meetingText; // business words of a meeting
    const char* classText;   // business words of a class
};

// The texts are compared character by character, so their spelling here has to match the product's
// exactly. The two columns differ just where a text says Meeting or Host, which become Classroom
// and Administrator. The "Unkonwn error(name)" rows are a successful answer for a refusal that has
// no text of its own, and are not to be mixed up with "Unkown error", which comes with a result of
// false. expectedText reads this table too, so a new row also changes what the generated classes
// are checked against.
const TextRow kServerTexts[] = {
    {"Conference::ConfIdError", "The Meeting is not exist", "The Classroom is not exist"},
    {"Conference::AuthError", "User information validate failed", "User information validate failed"},
    {"Conference::RoomLockedError", "The Meeting has been lock, please contact the Host",
     "The Classroom has been lock, please contact the Administrator"},
    {"Conference::NicknameError", "Nickname format error", "Nickname format error"},
    {"Conference::NicknameDuplicatedError", "Nickname reduplicate", "Nickname reduplicate"},
    {"Conference::NotPermitError", "Do not have permission", "Do not have permission"},
    {"Conference::MemberOverflowError", "There is not enough seats", "There is not enough seats"},
    {"Conference::BalanceLessError", "There is not enough seats", "There is not enough seats"},
    {"Conference::KickoutSelfError", "You can't invite yourself out the Meeting",
     "You can't invite yourself out the Classroom"},
    {"Conference::ConferenceEndError", "The Meeting is over", "The Classroom is over"},
    {"Conference::PINError", "PIN code error", "PIN code error"},
    {"Conference::FieldDuplicatedError", "Field reduplicate", "Field reduplicate"},
    {"Conference::InviteeDuplicatedError", "Can't repeat the invitation", "Can't repeat the invitation"},
    {"Conference::InviteeNotFoundError", "No invitation information", "No invitation information"},
    {"Conference::InvalidTermTypeError", "Wrong terminal type", "Wrong terminal type"},
    {"Conference::NoPSTNHostError", "No pstn Host", "No pstn Administrator"},
    {"Conference::ResourceAllocateError", "The Meeting required resource allocation failure",
     "The Classroom required resource allocation failure"},
    {"Conference::OnlyInviteeCanLogin", "Only invitees can join the Meeting",
     "Only invitees can join the Classroom"},
    {"Conference::MemberAlreadyInMeet", "This account has been attending the Meeting",
     "This account has been attending the Classroom"},
    {"Conference::MemberAlreadyInCanTryVisitor", "This account has been attending the Meeting",
     "This account has been attending the Classroom"},
    {"Conference::lockQuesError", "Question status have been changed", "Question status have been changed"},
    {"Conference::delQuesError", "Failed to delete the question", "Failed to delete the question"},
    {"Conference::quesNotExistError", "This question has been deleted", "This question has been deleted"},
    {"Conference::modifyQuesTypeError", "Question type has been modified", "Question type has been modified"},
    {"Conference::NoResourceForMIC", "Too many members opened microphone",
     "Too many members opened microphone"},
    {"Conference::MismatchClientVersion", "Unsupported version of the application!",
     "Unsupported version of the application!"},
    // Refusals without a text of their own.
    {"Conference::ReenterError", "Unkonwn error(Conference::ReenterError)",
     "Unkonwn error(Conference::ReenterError)"},
    {"Conference::ConferencePrepareError", "Unkonwn error(Conference::ConferencePrepareError)",
     "Unkonwn error(Conference::ConferencePrepareError)"},
    {"Common::ConferenceError", "Unkonwn error(Common::ConferenceError)",
     "Unkonwn error(Common::ConferenceError)"},
};

class ServerTextTest : public ::testing::Test {
  protected:
    // The business type lives in a singleton. Some tests below start with meeting words without
    // setting the type first, and would get classroom words if an earlier test left it at 1.
    void TearDown() override { UIBusinessMgr::instance().setBusinessType(0); }
};

TEST_F(ServerTextTest, EveryServerErrorWithTheMeetingWords)
{
    UIBusinessMgr::instance().setBusinessType(0);
    // The last argument of getExceptionText is a mask of the kinds of error admitted: 1 for server
    // refusals, 2 for Ice's run-time errors, 3 for both and 0 for none.
    for (const TextRow& row : kServerTexts) {
        QString text;
        EXPECT_TRUE(
            IceExceptionDeal::getExceptionText(text, ServerError(row.name), IceExceptionDeal::ServerErrors))
            << row.name;
        EXPECT_EQ(text, QString::fromUtf8(row.meetingText)) << row.name;
        // Both kinds admitted: the server's table still decides.
        EXPECT_TRUE(IceExceptionDeal::getExceptionText(text, ServerError(row.name), 3));
        EXPECT_EQ(text, QString::fromUtf8(row.meetingText)) << row.name;
    }
}

TEST_F(ServerTextTest, EveryServerErrorWithTheClassWords)
{
    // Type 1 selects the classroom words, so the row for ConfIdError must now read "The Classroom
    // is not exist".
    UIBusinessMgr::instance().setBusinessType(1);
    for (const TextRow& row : kServerTexts) {
        QString text;
        EXPECT_TRUE(IceExceptionDeal::getExceptionText(text, ServerError(row.name), 1)) << row.name;
        EXPECT_EQ(text, QString::fromUtf8(row.classText)) << row.name;
    }
}

TEST_F(ServerTextTest, ServerErrorIsNotAdmittedByTheIceFlag)
{
    // Filled beforehand to show that a result of false still overwrites the text. A caller that
    // ignores the result therefore shows "Unkown error" and not what an earlier call left behind.
    QString text = "stale";
    EXPECT_FALSE(IceExceptionDeal::getExceptionText(text, ServerError("Conference::ConfIdError"), 2));
    EXPECT_EQ(text, "Unkown error");
    EXPECT_FALSE(IceExceptionDeal::getExceptionText(text, ServerError("Conference::ConfIdError"), 0));
    EXPECT_EQ(text, "Unkown error");
}

TEST_F(ServerTextTest, IceRunTimeErrors)
{
    const struct {
        // Held through a pointer to the base, since the rows have different classes; stored by
        // value as Ice::Exception they would lose the type that selects the text.
        std::shared_ptr<Ice::Exception> error;
        int flags;
        // False for three reasons in the rows below: the mask does not admit the kind (a timeout
        // with mask 1), the Ice error has no text (CommunicatorDestroyedException with mask 3), or
        // the user exception is not from the server's family (OtherUserError with mask 3).
        bool found;
        const char* text;
    } rows[] = {
        {std::make_shared<Ice::ObjectNotExistException>(__FILE__, __LINE__), 2, true,
         "The Meeting is alread over"},
        {std::make_shared<Ice::ConnectionLostException>(__FILE__, __LINE__), 2, true, "Network exception"},
        {std::make_shared<Ice::ConnectionRefusedException>(__FILE__, __LINE__), 2, true, "Network exception"},
        {std::make_shared<Ice::SocketException>(__FILE__, __LINE__), 3, true, "Network exception"},
        {std::make_shared<Ice::InvocationTimeoutException>(__FILE__, __LINE__), 3, true,
         "Server no response"},
        {std::make_shared<Ice::ConnectTimeoutException>(__FILE__, __LINE__), 2, true, "Server no response"},
        {std::make_shared<Ice::NoEndpointException>(__FILE__, __LINE__), 2, true, "Server exception"},
        {std::make_shared<Ice::InvocationTimeoutException>(__FILE__, __LINE__), 1, false, "Unkown error"},
        {std::make_shared<Ice::CommunicatorDestroyedException>(__FILE__, __LINE__), 3, false, "Unkown error"},
        {std::make_shared<OtherUserError>(), 3, false, "Unkown error"},
    };
    for (const auto& row : rows) {
        QString text;
        EXPECT_EQ(IceExceptionDeal::getExceptionText(text, *row.error, row.flags), row.found)
            << row.error->ice_id();
        EXPECT_EQ(text, row.text) << row.error->ice_id();
    }
    // Among the Ice errors the business type matters for ObjectNotExistException: the error of the
    // first row, which read "The Meeting is alread over", now speaks of the Classroom. TearDown
    // sets the type back.
    UIBusinessMgr::instance().setBusinessType(1);
    QString text;
    IceExceptionDeal::getExceptionText(text, Ice::ObjectNotExistException(__FILE__, __LINE__), 2);
    EXPECT_EQ(text, "The Classroom is alread over");
}

// Throws a generated refusal with the given code and text.
struct TypedRefusal {
    const char* name;
    // A std::function hides the exception class, so refusals of unrelated types fit into one array
    // and can be raised in a loop.
    std::function<void(int code, const std::string& description)> raise;
};

// Builds the table entry for one generated class. The name is passed in beside the type, so the
// test has an expected value that does not come from the class itself.
template <class E> TypedRefusal typed(const char* name)
{
    return {name, [](int code, const std::string& description) {
                E error;
                error.code = code;
                error.description = description;
                // Thrown with E as its static type, so the handler receives the full generated
                // class and not a copy cut down to ConferenceError.
                throw error;
            }};
}

// Every refusal the control protocol defines, as its generated class.
const TypedRefusal kTypedRefusals[] = {
    typed<Conference::ConfIdError>("Conference::ConfIdError"),
    typed<Conference::AuthError>("Conference::AuthError"),
    typed<Conference::ReenterError>("Conference::ReenterError"),
    typed<Conference::RoomLockedError>("Conference::RoomLockedError"),
    typed<Conference::NicknameError>("Conference::NicknameError"),
    typed<Conference::NicknameDuplicatedError>("Conference::NicknameDuplicatedError"),
    typed<Conference::NotPermitError>("Conference::NotPermitError"),
    typed<Conference::MemberDeactivedError>("Conference::MemberDeactivedError"),
    typed<Conference::MemberOverflowError>("Conference::MemberOverflowError"),
    typed<Conference::BalanceLessError>("Conference::BalanceLessError"),
    typed<Conference::KickoutSelfError>("Conference::KickoutSelfError"),
    typed<Conference::ConferenceEndError>("Conference::ConferenceEndError"),
    typed<Conference::ConferenceBeginError>("Conference::ConferenceBeginError"),
    typed<Conference::PINError>("Conference::PINError"),
    typed<Conference::FieldDuplicatedError>("Conference::FieldDuplicatedError"),
    typed<Conference::InviteeNotFoundError>("Conference::InviteeNotFoundError"),
    typed<Conference::InviteeDuplicatedError>("Conference::InviteeDuplicatedError"),
    typed<Conference::InvalidTermTypeError>("Conference::InvalidTermTypeError"),
    typed<Conference::NoPSTNHostError>("Conference::NoPSTNHostError"),
    typed<Conference::ConferencePrepareError>("Conference::ConferencePrepareError"),
    typed<Conference::ResourceAllocateError>("Conference::ResourceAllocateError"),
    typed<Conference::OnlyInviteeCanLogin>("Conference::OnlyInviteeCanLogin"),
    typed<Conference::MemberAlreadyInMeet>("Conference::MemberAlreadyInMeet"),
    typed<Conference::MemberAlreadyInCanTryVisitor>("Conference::MemberAlreadyInCanTryVisitor"),
    typed<Conference::MismatchClientVersion>("Conference::MismatchClientVersion"),
    typed<Common::ConferenceError>("Common::ConferenceError"),
};

// The text a refusal must get, from the table above; kinds without a row are unlisted.
QString expectedText(const std::string& name, bool classWords)
{
    // Searches the same table that the hand-made errors are checked against, so a generated class
    // and a ServerError of the same name must end in the same text.
    for (const TextRow& row : kServerTexts) {
        if (name == row.name)
            return QString::fromUtf8(classWords ? row.classText : row.meetingText);
    }
    // Reached by generated kinds without a row, such as MemberDeactivedError, which must read
    // "Unkonwn error(Conference::MemberDeactivedError)" in both wordings.
    return QStringLiteral("Unkonwn error(%1)").arg(QString::fromStdString(name));
}

TEST_F(ServerTextTest, EveryGeneratedRefusalCaughtAsThrown)
{
    // The whole list runs once for each wording, as a kind may differ in just one of the two.
    for (const bool classWords : {false, true}) {
        UIBusinessMgr::instance().setBusinessType(classWords ? 1 : 0);
        for (const TypedRefusal& refusal : kTypedRefusals) {
            try {
                // The code and description are there to be found again in the view. They have no
                // part in the text for the user, which depends on the name and the business type.
                refusal.raise(17, "refused by the server");
                // Records the failure without leaving the test, so the remaining refusals are
                // still checked.
                ADD_FAILURE() << refusal.name << " was not thrown";
            } catch (const Ice::Exception& e) {
                ServerErrorView view;
                // Fatal, because the checks after it read a view that is filled when the error is
                // recognised. The handler catches by reference to Ice::Exception, which keeps the
                // real class available to the recognition.
                ASSERT_TRUE(viewServerError(e, &view)) << refusal.name;
                EXPECT_EQ(view.name, refusal.name);
                EXPECT_EQ(view.code, 17) << refusal.name;
                EXPECT_EQ(view.description, "refused by the server") << refusal.name;
                QString text;
                EXPECT_TRUE(IceExceptionDeal::getExceptionText(text, e, IceExceptionDeal::ServerErrors))
                    << refusal.name;
                EXPECT_EQ(text, expectedText(refusal.name, classWords)) << refusal.name;
            }
        }
    }
}

TEST_F(ServerTextTest, OnlyTheServersFamilyIsViewed)
{
    // A null view asks just whether the error belongs to the server's family. The third call shows
    // that null is accepted when the answer is yes as well.
    EXPECT_FALSE(viewServerError(OtherUserError(), nullptr));
    EXPECT_FALSE(viewServerError(Ice::ConnectionLostException(__FILE__, __LINE__), nullptr));
    EXPECT_TRUE(viewServerError(Conference::PINError(), nullptr));
}

// A refusal as it comes off the wire: the generated kinds keep their class, a kind this
// build does not know arrives as its nearest known base and reads as an unlisted error.
TEST_F(ServerTextTest, UnmarshalledRefusalsKeepCodeAndText)
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    // The same encoding version that CommunicatorMgr is expected to set, so the bytes here have
    // the form the program's own calls use.
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    // The holder destroys the communicator when the test ends. Both streams in the lambda take the
    // communicator from it, so it is declared first.
    Ice::CommunicatorHolder communicator(init);

    // Marshals an exception, reads it back and hands out what was recognised. The results go
    // through references because gtest's fatal checks need a function that returns void; such a
    // failure leaves the lambda, while the test itself goes on.
    const auto roundTrip = [&](const Ice::UserException& sent, QString& text, ServerErrorView& view) {
        Ice::OutputStream out(communicator.communicator(), Ice::Encoding_1_0);
        // Ice carries user exceptions inside an encapsulation, whose header records size and
        // encoding. The reading side has to open one in the same way before it can find the first
        // slice.
        out.startEncapsulation(Ice::Encoding_1_0, Ice::DefaultFormat);
        out.writeException(sent);
        out.endEncapsulation();
        std::vector<Ice::Byte> bytes;
        out.finished(bytes);
        Ice::InputStream in(communicator.communicator(), Ice::Encoding_1_0, bytes);
        in.startEncapsulation();
        try {
            // Reads the type id of the first slice and throws the matching generated class. For an
            // id it does not know, it skips that slice and tries the next one, going towards the
            // base.
            in.throwException();
        } catch (const Ice::UserException& received) {
            ASSERT_TRUE(viewServerError(received, &view)) << received.ice_id();
            IceExceptionDeal::getExceptionText(text, received, 3);
            return;
        }
        FAIL() << "nothing thrown";
    };

    QString text;
    ServerErrorView view;
    // Has a generated class, so name, code and description all survive the trip, and the text is
    // the one for a locked meeting.
    Conference::RoomLockedError locked(403, "locked by the host");
    roundTrip(locked, text, view);
    EXPECT_EQ(view.name, "Conference::RoomLockedError");
    EXPECT_EQ(view.code, 403);
    EXPECT_EQ(view.description, "locked by the host");
    EXPECT_EQ(text, "The Meeting has been lock, please contact the Host");

    // A refusal a newer server may add: no generated class in this build knows its name.
    roundTrip(ServerError("Conference::NewerServerRefusal", 9, "refused by a newer server"), text, view);
    // The unknown slice is skipped, so the name falls back to the base class. Code 9 and the
    // description are written in the base's slice and therefore still arrive, and the text becomes
    // that of the plain ConferenceError row.
    EXPECT_EQ(view.name, "Common::ConferenceError");
    EXPECT_EQ(view.code, 9);
    EXPECT_EQ(view.description, "refused by a newer server");
    EXPECT_EQ(text, "Unkonwn error(Common::ConferenceError)");
}

// Collects the visible effects of dealing with an exception: the log lines and the two signals.
// The fixture is built anew for each test, so the counts start at zero although
// IceExceptionDeal::instance() is shared by the whole process.
class DealExceptionTest : public ProgramDirTest {
  protected:
    LogCapture log{programDir.path()};
    // A spy records from the moment it is constructed, so both are members and are connected
    // before the test body runs.
    QSignalSpy network{&IceExceptionDeal::instance(), &IceExceptionDeal::s_iceNetworkException};
    QSignalSpy other{&IceExceptionDeal::instance(), &IceExceptionDeal::s_iceOtherException};
};

TEST_F(DealExceptionTest, ServerErrorIsLoggedWithModuleAndCommandOnly)
{
    IceExceptionDeal::dealExceptionNotify(ServerError("Conference::NotPermitError"), MODULE_MEMBER,
                                          "setRole");
    // The pattern stops at the opening bracket, as code and description are the subject of the
    // next test. A refusal is logged once and raises neither signal, even through the notifying
    // call.
    EXPECT_EQ(log.count("mod:MEMBER, cmd:setRole, ConferenceError("), 1);
    EXPECT_EQ(network.count(), 0);
    EXPECT_EQ(other.count(), 0);
}

TEST_F(DealExceptionTest, GeneratedRefusalIsLoggedWithItsCodeAndText)
{
    try {
        // Thrown and caught as a caller would do it, so the code and text must be found through a
        // reference to Ice::Exception.
        throw Conference::ConfIdError(404, "no such meeting");
    } catch (const Ice::Exception& e) {
        IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, "login");
    }
    const QStringList lines =
        log.lines().filter("mod:LOGIN, cmd:login, ConferenceError(404:no such meeting) (");
    ASSERT_EQ(lines.size(), 1);
    // A refusal by the server is logged as a warning, not as an error.
    EXPECT_TRUE(lines.first().contains(" WRN [Main] ")) << lines.first().toStdString();
    EXPECT_EQ(network.count(), 0);
    EXPECT_EQ(other.count(), 0);
}

TEST_F(DealExceptionTest, IceErrorsByKind)
{
    const struct {
        std::shared_ptr<Ice::Exception> error;
        // Gates the network signal alone. A lost connection with false gives no signal, yet
        // CommunicatorDestroyedException with false still raises the other one.
        bool notify;
        // Lost connections, timeouts and a connection closed by hand count as warnings; the other
        // kinds listed here are logged as errors.
        const char* level; // the line's level word
        // An UnknownLocalException is judged by the Ice exception named inside its text.
        // ConnectionRefusedException there counts as a network failure, MemoryLimitException as
        // something else.
        int networkSignals;
        // Can be zero together with networkSignals: ObjectNotExistException and a connection
        // closed by hand are logged and raise no signal at all, even with notify set.
        int otherSignals;
    } rows[] = {
        {std::make_shared<Ice::ConnectionLostException>(__FILE__, __LINE__), true, " WRN [Main] ", 1, 0},
        {std::make_shared<Ice::ConnectionLostException>(__FILE__, __LINE__), false, " WRN [Main] ", 0, 0},
        {std::make_shared<Ice::InvocationTimeoutException>(__FILE__, __LINE__), true, " WRN [Main] ", 1, 0},
        {std::make_shared<Ice::ConnectionManuallyClosedException>(__FILE__, __LINE__), true, " WRN [Main] ",
         0, 0},
        {std::make_shared<Ice::ConnectFailedException>(__FILE__, __LINE__), true, " ERR [Main] ", 1, 0},
        {std::make_shared<Ice::ObjectNotExistException>(__FILE__, __LINE__), true, " ERR [Main] ", 0, 0},
        {std::make_shared<Ice::NoEndpointException>(__FILE__, __LINE__), true, " ERR [Main] ", 0, 1},
        // Through the router: the server behind it could not be reached, or something else.
        {std::make_shared<Ice::UnknownLocalException>(
             __FILE__, __LINE__, "Network.cpp:2714: ::Ice::ConnectionRefusedException: connection refused"),
         true, " ERR [Main] ", 1, 0},
        {std::make_shared<Ice::UnknownLocalException>(
             __FILE__, __LINE__, "Instance.cpp:10: ::Ice::ConnectionLostException: recv"),
         false, " ERR [Main] ", 0, 0},
        {std::make_shared<Ice::UnknownLocalException>(__FILE__, __LINE__,
                                                      "Buffer.cpp:5: ::Ice::MemoryLimitException: too big"),
         true, " ERR [Main] ", 0, 1},
        {std::make_shared<Ice::CommunicatorDestroyedException>(__FILE__, __LINE__), false, " ERR [Main] ", 0,
         1},
    };
    for (const auto& row : rows) {
        // The spies add up over the rows, so they are emptied before each call. The log is not
        // emptied, which is why the last matching line is the one examined below.
        network.clear();
        other.clear();
        IceExceptionDeal::instance().dealException(row.notify, *row.error, MODULE_VIDEO, "openVideo");
        // Ice's text for an exception can span several lines. simplified() folds the white space
        // into single blanks, the form in which the text stands on its one log line.
        const QString expected = QStringLiteral("mod:VIDEO, cmd:openVideo, msg(%1)")
                                     .arg(QString::fromUtf8(row.error->what()).simplified());
        const QStringList lines = log.lines().filter(expected);
        ASSERT_FALSE(lines.isEmpty()) << row.error->ice_id();
        EXPECT_TRUE(lines.last().contains(row.level)) << lines.last().toStdString();
        EXPECT_EQ(network.count(), row.networkSignals) << row.error->ice_id();
        EXPECT_EQ(other.count(), row.otherSignals) << row.error->ice_id();
        // Guards the access to the first emission, which does not exist when no signal is
        // expected. The signal's first argument has to be the same message that went to the log.
        if (row.networkSignals) {
            EXPECT_EQ(network.first().first().toString(), expected);
        }
    }
}

// A call whose failure its module answers in its own way (a chat message not sent, a
// music list not read) still says at once that the meeting's connection is gone, as the
// keep-alive would only 30 s later; any other failure is left to the module, unlogged.
TEST_F(DealExceptionTest, NotedCallFailureAnnouncesOnlyALostConnection)
{
    const struct {
        std::shared_ptr<Ice::Exception> error;
        // Serves as the expected number of new log lines too: a failure is logged exactly when it
        // is announced. The refusal, the missing object and the memory limit leave no trace in
        // either place.
        int networkSignals;
    } rows[] = {
        {std::make_shared<Ice::ConnectFailedException>(__FILE__, __LINE__), 1},
        {std::make_shared<Ice::ConnectionLostException>(__FILE__, __LINE__), 1},
        {std::make_shared<Ice::InvocationTimeoutException>(__FILE__, __LINE__), 1},
        {std::make_shared<Ice::UnknownLocalException>(
             __FILE__, __LINE__, "Network.cpp:2714: ::Ice::ConnectionRefusedException: connection refused"),
         1},
        {std::make_shared<Ice::UnknownLocalException>(__FILE__, __LINE__,
                                                      "Buffer.cpp:5: ::Ice::MemoryLimitException: too big"),
         0},
        {std::make_shared<Ice::ObjectNotExistException>(__FILE__, __LINE__), 0},
        {std::make_shared<ServerError>("Conference::NotPermitError"), 0},
    };
    for (const auto& row : rows) {
        network.clear();
        // The log keeps the lines of earlier rows, so the check compares the count before and
        // after the call.
        const int before = log.count("mod:IM, cmd:sendIMMsg, ");
        IceExceptionDeal::noteCallFailure(*row.error, MODULE_IM, "sendIMMsg");
        EXPECT_EQ(network.count(), row.networkSignals) << row.error->ice_id();
        EXPECT_EQ(log.count("mod:IM, cmd:sendIMMsg, ") - before, row.networkSignals) << row.error->ice_id();
        EXPECT_EQ(other.count(), 0) << row.error->ice_id();
    }
}

TEST_F(DealExceptionTest, ModuleOutsideTheTableHasAnEmptyName)
{
    // Module ids run from 0 to 18, so 42 has no name and the line reads "mod:, cmd:upload". The
    // quiet call still logs, but even a lost connection raises no network signal through it.
    IceExceptionDeal::dealExceptionQuiet(Ice::ConnectionLostException(__FILE__, __LINE__), 42, "upload");
    EXPECT_EQ(log.count("mod:, cmd:upload, msg("), 1);
    EXPECT_EQ(network.count(), 0);
}

} // namespace
