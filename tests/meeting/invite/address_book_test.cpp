// The address book against the portal stub serving its data file: the query each
// request carries, the decoded book and history, the replies that must yield nothing,
// results dropped before the login, and the access key kept out of the log.
#include "meeting/portal/PortalTestSupport.h"

#include "meeting/invite/AddressBook.h"
#include "meeting/invite/AddressReplies.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace addressbook_test {

// Drives an address book against a local HTTP stub whose replies a test can script, then compares
// what the book emitted, what the stub received and what reached a captured log. The fixture's
// tests send a request, wait for the stub, a signal or a log line, and check the outcome; later
// tests hand generated replies straight to the decoders. Work is asynchronous, so a reply that
// must yield nothing is usually recognised by its failure line before the result counters are
// compared. The account here holds characters with a meaning in a query string, so sending it
// unencoded would split or alter the field.
const char* const kSecretAccount = "acc&key=1 +x/y";

// What the book emitted.
struct Results : public QObject {
    explicit Results(VAddressBook* book)
    {
        // Passing this as the context object ties the connection to the recorder's lifetime. The
        // lambda copies the two vectors, so tests can read them after the signal has returned.
        connect(book, &VAddressBook::s_getAddress, this,
                [this](QVector<VAddressBook::ContactMap>& c, QVector<VAddressBook::GrpMap>& g) {
                    contacts = c;
                    groups = g;
                    // A counter beside the data lets a test tell that nothing new was emitted from
                    // the same content emitted again.
                    ++addresses;
                    order << "book";
                });
        connect(book, &VAddressBook::s_addressCut, this, [this](VAddressBook::BookCut c) {
            cut = c;
            order << "cut";
        });
        connect(book, &VAddressBook::s_getHistory, this, [this](QList<VAddressBook::MEET_HISTORY>& h) {
            history = h;
            ++histories;
        });
    }
    int addresses = 0;
    int histories = 0;
    QVector<VAddressBook::ContactMap> contacts;
    QVector<VAddressBook::GrpMap> groups;
    QList<VAddressBook::MEET_HISTORY> history;
    VAddressBook::BookCut cut;
    // Names of the book and cut signals in order of arrival; history signals are not entered here.
    QStringList order;
};

class AddressBookTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp before the book exists. TearDown still runs then, and
        // resetting the empty pointers does nothing.
        ASSERT_TRUE(stub.isRunning());
        // The environment is installed before the book is made and stays until the book is gone.
        setPortalEnvironment(&env);
        contactMgr::Query query;
        // The slash added to the stub's address is taken off again by serverFromParameter, so this
        // also puts the trimming in the path of the real requests.
        query.server = contactMgr::serverFromParameter(stub.url() + "/");
        query.meetId = 4321;
        query.loginId = 77;
        query.account = QString::fromUtf8(kSecretAccount);
        // The login state is passed as a function, not a value, so a test can change loginState
        // after the book exists. The lambda refers to the fixture, so the book has to go before
        // the fixture does.
        book = std::make_unique<AddressBook>(query, [this] { return loginState; });
        results = std::make_unique<Results>(book.get());
    }
    void TearDown() override
    {
        results.reset();
        book.reset();
        // The pointer installed in SetUp leads to a member of this fixture, so it is cleared
        // before that member is destroyed.
        setPortalEnvironment(nullptr);
    }

    // Waits for the stub to have answered `count` requests to path and for the answer's
    // line in the log (the book is silent for bad replies).
    bool answered(const QString& path, int count)
    {
        // The stub's list of requests grows through the whole test, so count is a running total
        // for the path and not the number since the last call.
        return waitUntil([&] { return stub.requests(path).size() >= count; }, 30000, 20);
    }
    bool logged(const QString& text, int count = 1)
    {
        // The count covers the whole log of this test. To wait for a new line, take the count
        // beforehand and ask for one more.
        return waitUntil([&] { return log.count(text) >= count; }, 30000, 20);
    }

    TempProgramDir dir;
    // Declared after dir because it needs the directory's path. Members are destroyed in reverse
    // order, so the capture ends before the directory goes.
    LogCapture log{dir.path()};
    TestPortalEnvironment env;
    // gtest builds a new fixture for each test, so recorded requests and scripted replies do not
    // carry over from one test to the next.
    PortalStub stub{{QStringLiteral("--address-book"), QString::fromUtf8(ADDRESS_BOOK_DATA)}};
    // At 2 the book passes its results on. The test of early results sets 0 and 1, where they are
    // dropped, and 3, where they pass again.
    int loginState = 2;
    std::unique_ptr<AddressBook> book;
    std::unique_ptr<Results> results;
};

TEST_F(AddressBookTest, RequestsCarryTheEncodedQueryOnTheTrimmedServer)
{
    // Exactly one trailing slash is removed: of the two after "base" one stays, and an address
    // without one is left as it is.
    EXPECT_EQ(contactMgr::serverFromParameter("http://h:1/base//"), "http://h:1/base/");
    EXPECT_EQ(contactMgr::serverFromParameter("http://h:1"), "http://h:1");

    book->getAddress();
    book->getHistory();
    VAddressBook::CONTACT_INFO added{"Eve", "Ops", "Chief", "0086755999", "008613600000009"};
    book->addMem(added);
    // The three requests are already under way here, so the order in which the stub gets them does
    // not matter.
    ASSERT_TRUE(answered("/groups", 1) && answered("/his", 1) && answered("/add", 1));

    for (const char* path : {"/groups", "/his", "/add"}) {
        const QJsonObject request = stub.requests(path)[0].toObject();
        EXPECT_EQ(request["method"].toString(), QString(path) == "/add" ? "POST" : "GET") << path;
        // The account cannot add fields: it arrives whole as the one accessKey value.
        QMap<QString, QString> fields;
        // The query is split on the raw "&" before anything is decoded. An unencoded "&" in the
        // account would therefore show up as an additional field.
        for (const QString& field : request["query"].toString().split('&')) {
            const QString name = field.section('=', 0, 0);
            EXPECT_FALSE(fields.contains(name)) << path;
            // Takes everything after the first "=", so a value that itself holds "=" is not cut
            // short before it is decoded.
            fields[name] = QUrl::fromPercentEncoding(field.section('=', 1).toUtf8());
        }
        // QMap returns its keys sorted, so this comparison fails on a missing field as well as on
        // an additional one.
        EXPECT_EQ(fields.keys(), QStringList({"accessKey", "meetId", "memId"})) << path;
        EXPECT_EQ(fields["meetId"], "4321");
        EXPECT_EQ(fields["memId"], "77");
        EXPECT_EQ(fields["accessKey"], QString::fromUtf8(kSecretAccount));
    }
    const QJsonObject body =
        QJsonDocument::fromJson(stub.requests("/add")[0].toObject()["body"].toString().toUtf8()).object();
    EXPECT_EQ(body["name"].toString(), "Eve");
    // The mobile number, the last value of the contact added above, travels under the key "SMS";
    // the other number goes as "phone".
    EXPECT_EQ(body["SMS"].toString(), "008613600000009");
    EXPECT_EQ(body.keys(), QStringList({"SMS", "department", "name", "phone", "position"}));
}

TEST_F(AddressBookTest, DecodesTheBookAndTheHistory)
{
    book->getAddress();
    book->getHistory();
    ASSERT_TRUE(waitUntil([&] { return results->addresses == 1 && results->histories == 1; }));

    // The vectors have one slot per address type, indexed by the type's number. Slot 3 exists but
    // stays empty, as checked below.
    ASSERT_EQ(results->contacts.size(), 4);
    ASSERT_EQ(results->groups.size(), 4);
    EXPECT_EQ(results->contacts[0].keys(), QList<int>({1, 2}));
    EXPECT_EQ(results->contacts[0][1].department, "Sales");
    EXPECT_EQ(results->contacts[1][3].name, QString::fromUtf8("Chen 陈"));
    EXPECT_EQ(results->contacts[1][3].mobile, "008613900000003");
    EXPECT_EQ(results->contacts[2][7].position, "Admin");
    EXPECT_TRUE(results->contacts[3].isEmpty());
    // A group may list a registered user: the reference names the user's own book.
    const VAddressBook::GRP_INFO everybody = results->groups[0][11];
    EXPECT_EQ(everybody.grpName, "Everybody");
    ASSERT_EQ(everybody.mems.size(), 2);
    EXPECT_EQ(everybody.mems[1].type, 2);
    // Type and id together address a contact: type 2 with id 7 is the entry read above as
    // contacts[2][7].
    EXPECT_EQ(everybody.mems[1].id, 7);
    EXPECT_TRUE(results->groups[2].isEmpty());
    EXPECT_TRUE(results->groups[3].isEmpty());

    ASSERT_EQ(results->history.size(), 1);
    EXPECT_EQ(results->history[0].meetName, "Weekly review");
    ASSERT_EQ(results->history[0].contacts.size(), 2);
    EXPECT_EQ(results->history[0].contacts[1].type, 2);
    ASSERT_EQ(results->history[0].others.size(), 1);
    EXPECT_EQ(results->history[0].others[0].phone, "0086755000111");
    EXPECT_TRUE(results->history[0].others[0].mobile.isEmpty());
    EXPECT_TRUE(logged("decodeAddress ok"));
}

TEST_F(AddressBookTest, OddRepliesOfTheBook)
{
    // What one scripted reply must lead to. contactsOfType0 is looked at only where emits is true.
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool emits;
        int contactsOfType0;
    };
    // A reply counts as a whole or not at all: the unknown type 3 discards the good element before
    // it too. Of the codes tried, 0 and -2 are accepted, while -1, 1 and a missing code are
    // refused.
    const QList<Case> cases = {
        {"empty data", 200, R"({"errCode":0,"data":[]})", true, 0},
        {"type 3 after a good element", 200,
         R"({"errCode":0,"data":[{"tType":0,"mems":[{"memId":1}]},{"tType":3,"mems":[]}]})", false, 0},
        {"repeated memId keeps the last", 200,
         R"({"errCode":0,"data":[{"tType":0,"mems":[{"memId":5,"name":"A"},{"memId":5,"name":"B"}]}]})", true,
         1},
        {"errCode -1", 200, R"({"errCode":-1,"data":[]})", false, 0},
        {"errCode -2 goes on like 0", 200, R"({"errCode":-2,"data":[]})", true, 0},
        {"errCode 1", 200, R"({"errCode":1,"data":[]})", false, 0},
        {"no errCode", 200, R"({"data":[]})", false, 0},
        {"no data", 200, R"({"errCode":0})", false, 0},
        {"status 500", 500, R"({"errCode":0,"data":[]})", false, 0},
        {"no JSON", 200, "<html>busy</html>", false, 0},
    };
    int requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = results->addresses;
        // Failure lines of earlier cases stay in the log, so this case has to wait for one more
        // than there are now.
        const int failures = log.count("decodeAddress fail.");
        stub.script("/groups", c.status, c.body, 1);
        book->getAddress();
        ASSERT_TRUE(answered("/groups", ++requests));
        if (c.emits) {
            ASSERT_TRUE(waitUntil([&] { return results->addresses == before + 1; }));
            EXPECT_EQ(results->contacts.size(), 4);
            EXPECT_EQ(results->contacts[0].size(), c.contactsOfType0);
            // The one case with a contact is the repeated memId, where "A" and then "B" arrive for
            // id 5 and a single entry named "B" is left.
            if (c.contactsOfType0) {
                EXPECT_EQ(results->contacts[0].first().name, "B");
            }
        } else {
            // The failure line shows that the reply has been handled. Without this wait the next
            // check would pass merely because nothing had arrived yet.
            ASSERT_TRUE(logged("decodeAddress fail.", failures + 1));
            EXPECT_EQ(results->addresses, before);
        }
    }
}

TEST_F(AddressBookTest, TheBookIsDecodedOffTheGuiThreadAndWhatItsBoundsCutIsSaid)
{
    // The reply the link hands over on the GUI thread: decoded on the manager's own thread,
    // the results emitted on the GUI thread, the cut first.
    const QByteArray reply = R"({"errCode":0,"data":[{"tType":1,"mems":[{"memId":3,"name":"Cy"}]}]})";
    // Calls the reply slot directly, without the link. The id "1" takes the reply to the
    // address-book decoder.
    book->manager().slot_httpRsp("1", 200, reply);
    // No events have been processed since the call, so a result already present could only come
    // from decoding inside the slot.
    EXPECT_EQ(results->addresses, 0) << "decoded on the GUI thread";
    ASSERT_TRUE(waitUntil([&] { return results->addresses == 1; }));
    // The cut arrives even when nothing was left out, and before the book, so a receiver knows how
    // complete the book is when it gets it.
    EXPECT_EQ(results->order, QStringList({"cut", "book"}));
    EXPECT_FALSE(results->cut.any());
    EXPECT_EQ(results->contacts[1].value(3).name, "Cy");

    // Six million values and more are not read: the cut alone says so, with the bytes.
    QByteArray values = R"({"errCode":0,"data":[],"pad":[)";
    // Replacing each "0" by "0," and adding a last "0" gives one value more in the array than the
    // bound allows.
    values += QByteArray(addressReplies::BookBounds().replyValues, '0').replace("0", "0,") + "0]}";
    book->manager().slot_httpRsp("1", 200, values);
    // The list holds cut and book from the first reply, so the third entry is the cut of the
    // refused one. No "book" follows it.
    ASSERT_TRUE(waitUntil([&] { return results->order.size() == 3; }, 60000, 20));
    EXPECT_EQ(results->order.last(), "cut");
    EXPECT_EQ(results->cut.refusedBytes, values.size());
    EXPECT_EQ(results->addresses, 1);
    EXPECT_TRUE(logged("decodeAddress fail."));
}

TEST_F(AddressBookTest, HistoryAndAddRepliesCountOnlyWithStatus200AndNoErrorCode)
{
    stub.script("/his", 200, R"({"errCode":0,"meetList":[]})", 1);
    book->getHistory();
    // This reply must cause neither a failure line nor, at this point, a checked result, so the
    // stub's record is what can be waited for. The history counter is read further down, after
    // later replies have failed.
    ASSERT_TRUE(answered("/his", 1));
    stub.addressBookAnswer(200, -1);
    book->getHistory();
    ASSERT_TRUE(logged("decodeHistory fail."));
    // The body's code is 0 again, so the status 500 alone has to make both replies fail.
    stub.addressBookAnswer(500, 0);
    book->getHistory();
    book->addMem(VAddressBook::CONTACT_INFO{"Eve", "", "", "1", "2"});
    ASSERT_TRUE(logged("decodeHistory fail.", 2));
    ASSERT_TRUE(logged("decodeAddMem fail."));
    // An empty history is a success that names no meeting.
    EXPECT_EQ(results->histories, 0);
    stub.addressBookAnswer(200, 0);
    book->getHistory();
    ASSERT_TRUE(waitUntil([&] { return results->histories == 1; }));
    // A negative code other than -1 goes on like 0.
    stub.addressBookAnswer(200, -2);
    book->getHistory();
    ASSERT_TRUE(waitUntil([&] { return results->histories == 2; }));
    EXPECT_EQ(results->history.size(), 1);
    // Still the two failures from -1 and 500: the replies with 0 and -2 added none.
    EXPECT_EQ(log.count("decodeHistory fail."), 2);
}

TEST_F(AddressBookTest, ResultsBeforeTheLoginAreDropped)
{
    for (int state : {0, 1}) {
        loginState = state;
        const int failuresBefore = log.count("decodeAddress ok");
        book->getAddress();
        // The "ok" line proves that the reply was decoded. Results are thus dropped after
        // decoding, and the zero below is not just a reply still on its way.
        ASSERT_TRUE(logged("decodeAddress ok", failuresBefore + 1));
        EXPECT_EQ(results->addresses, 0) << "login state " << state;
    }
    loginState = 3;
    book->getAddress();
    ASSERT_TRUE(waitUntil([&] { return results->addresses == 1; }));
}

TEST_F(AddressBookTest, TheAccessKeyAndWholeRepliesStayOutOfTheLog)
{
    // Code 7 sends the reply down the failing path, the one that logs about it. The 300 equal
    // letters make a copied body easy to find.
    QByteArray longReply = R"({"errCode":7,"secretTail":")" + QByteArray(300, 'z') + R"("})";
    stub.script("/groups", 200, longReply, 1);
    book->getAddress();
    ASSERT_TRUE(logged("decodeAddress fail."));
    // A server nobody listens on fails in transport.
    contactMgr::Query query = book->manager().query();
    // The copied query keeps the account, so the message about the failed transport is also
    // searched for it.
    query.server = QStringLiteral("http://127.0.0.1:%1").arg(closedLoopbackPort());
    AddressBook unreachable(query, [] { return 2; });
    unreachable.getHistory();
    ASSERT_TRUE(logged("cmd:httpExSlot reqID:2"));

    const QString text = log.lines().join('\n');
    EXPECT_FALSE(text.contains("acc&key")) << "the account reached the log";
    // The account is looked for raw and percent-encoded, since a logged URL would carry the second
    // form.
    EXPECT_FALSE(text.contains(QString::fromLatin1(QUrl::toPercentEncoding(kSecretAccount))));
    // Half of the tail is enough to fail, so a long excerpt is caught as well as the complete
    // reply. The log may give the size, which the next check requires.
    EXPECT_FALSE(text.contains(QString(150, 'z'))) << "a whole reply reached the log";
    EXPECT_TRUE(text.contains(QString::number(longReply.size()) + " bytes"));
}

// A book reply: per type its contacts (the first with longName) and 700 groups, the first
// with groupMembers members.
QByteArray bookReply(const QList<QPair<int, int>>& contactsPerType, int groupMembers, const QString& longName)
{
    QJsonArray data;
    // Contact ids run on across the types. With 4,000 contacts of type 0 and 3,000 of type 1, the
    // second book holds ids 4001 to 7000.
    int id = 0;
    for (const auto& [type, count] : contactsPerType) {
        QJsonArray mems;
        for (int i = 0; i < count; ++i)
            mems.append(QJsonObject{{"memId", ++id}, {"name", i == 0 ? longName : QString("P%1").arg(id)}});
        QJsonArray members;
        for (int i = 0; i < groupMembers; ++i)
            members.append(QJsonObject{{"memType", type}, {"memId", i + 1}});
        QJsonArray groups;
        for (int g = 0; g < 700; ++g)
            groups.append(
                QJsonObject{{"grpId", g}, {"grpName", "G"}, {"mems", g == 0 ? members : QJsonArray()}});
        data.append(QJsonObject{{"tType", type}, {"mems", mems}, {"groups", groups}});
    }
    return QJsonDocument(QJsonObject{{"errCode", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

TEST(AddressBookBounds, ARepliesContactsGroupsAndTextsAreTakenWithinBounds)
{
    using namespace addressReplies;
    TempProgramDir dir;
    LogCapture log(dir.path());
    QVector<VAddressBook::ContactMap> contacts;
    QVector<VAddressBook::GrpMap> groups;
    // Bounds of a small book: 4,000 public contacts, 3,000 personal ones; 700 groups a book,
    // the first of each with 15,000 members; a name of 10,000 characters.
    BookBounds small;
    // These bounds apply to the whole reply, not to each type: the books share 5,000 contacts,
    // 1,000 groups and 20,000 group members.
    small.contacts = 5000;
    small.groups = 1000;
    small.groupMembers = 20000;
    const QString longName(10000, QChar(0x9648));
    VAddressBook::BookCut cut;
    ASSERT_TRUE(
        decodeAddress(bookReply({{0, 4000}, {1, 3000}}, 15000, longName), contacts, groups, &cut, small));
    ASSERT_EQ(contacts.size(), VAddressBook::kAddressTypeSlots);
    EXPECT_EQ(contacts[0].size(), 4000);
    // The first book uses 4,000 of the 5,000 places, which leaves 1,000 for the second: ids 4001
    // to 5000 stay and 5001 is the first left out.
    EXPECT_EQ(contacts[1].size(), small.contacts - 4000) << "the first in reply order";
    EXPECT_TRUE(contacts[1].contains(4001));
    EXPECT_FALSE(contacts[1].contains(4000 + small.contacts - 4000 + 1));
    EXPECT_EQ(contacts[0][1].name, longName.left(kMaxTextChars));
    // The first book's 700 groups fit and the second gets the remaining 300, so 400 of 1,400 are
    // left out.
    EXPECT_EQ(groups[0].size() + groups[1].size(), small.groups);
    EXPECT_EQ(groups[0][0].mems.size(), 15000);
    // Of the second group's 15,000 members 5,000 still fit, so 10,000 of the 30,000 are left out.
    EXPECT_EQ(groups[1][0].mems.size(), small.groupMembers - 15000);
    EXPECT_EQ(log.count("address book holds 5000 contacts, 1000 groups and 20000 group members: 2000, 400 "
                        "and 10000 more left out"),
              1);
    EXPECT_EQ(cut.contacts, 2000);
    EXPECT_EQ(cut.groups, 400);
    EXPECT_EQ(cut.groupMembers, 10000);
    EXPECT_EQ(cut.refusedBytes, 0);

    // The book's own bounds take a company's book whole: 100,000 contacts in three books.
    cut = {};
    // With the default bounds, 2,100 groups and 150,000 group members pass uncut as well.
    ASSERT_TRUE(
        decodeAddress(bookReply({{0, 60000}, {1, 10000}, {2, 30000}}, 50000, "A"), contacts, groups, &cut));
    EXPECT_EQ(contacts[0].size() + contacts[1].size() + contacts[2].size(), 100000);
    EXPECT_EQ(groups[2][0].mems.size(), 50000);
    EXPECT_FALSE(cut.any());

    // A reply of more JSON values than its bound is not read, whatever its bytes.
    BookBounds fewValues;
    fewValues.replyValues = 1000;
    const QByteArray manyValues =
        R"({"errCode":0,"data":[],"pad":[)" + QByteArray(2000, '0').replace("0", "0,") + R"(0]})";
    EXPECT_GT(jsonValueCount(manyValues), 2000);
    // Five values; the "," between the members counts one more.
    EXPECT_EQ(jsonValueCount(R"({"a":"[,:\"x\\","b":[1,2]})"), 6) << "strings and escapes count nothing";
    cut = {};
    EXPECT_FALSE(decodeAddress(manyValues, contacts, groups, &cut, fewValues));
    EXPECT_EQ(cut.refusedBytes, manyValues.size());
    EXPECT_EQ(
        log.count(QString("reply of %1 JSON values, over 1000: not read").arg(jsonValueCount(manyValues))),
        1);

    // The same contact and group listed again replace their entries within the bound.
    const QByteArray twice = R"({"errCode":0,"data":[{"tType":2,"mems":[{"memId":9,"name":"A"},)"
                             R"({"memId":9,"name":"B"}],"groups":[{"grpId":1},{"grpId":1,"grpName":"C"}]}]})";
    ASSERT_TRUE(decodeAddress(twice, contacts, groups));
    EXPECT_EQ(contacts[2].value(9).name, "B");
    EXPECT_EQ(groups[2].value(1).grpName, "C");

    // A reply past the byte bound is not read.
    const BookBounds bounds;
    // One long string makes the reply exceed the byte bound while it has very few values, so the
    // bound on values plays no part here.
    QByteArray huge = R"({"errCode":0,"data":[],"pad":")" + QByteArray(bounds.replyBytes, 'x') + R"("})";
    cut = {};
    EXPECT_FALSE(decodeAddress(huge, contacts, groups, &cut));
    EXPECT_EQ(cut.refusedBytes, huge.size());
    EXPECT_EQ(
        log.count(QString("reply of %1 bytes, over %2: not read").arg(huge.size()).arg(bounds.replyBytes)),
        1);
    // Releases the large buffer before the history reply is built.
    huge.clear();

    // The history: 300 meetings of 120 people each, 60 in the books and 60 others.
    QJsonArray meetList;
    for (int m = 0; m < 300; ++m) {
        QJsonArray people, others;
        for (int p = 0; p < 60; ++p) {
            people.append(QJsonObject{{"tType", 0}, {"id", p}});
            others.append(QJsonObject{{"name", "O"}, {"phone", "1"}});
        }
        meetList.append(
            QJsonObject{{"meetName", QString(1000, 'M')}, {"contact", people}, {"others", others}});
    }
    QList<VAddressBook::MEET_HISTORY> meetings;
    ASSERT_TRUE(decodeHistory(
        QJsonDocument(QJsonObject{{"errCode", 0}, {"meetList", meetList}}).toJson(QJsonDocument::Compact),
        meetings));
    ASSERT_EQ(meetings.size(), kMaxMeetings);
    EXPECT_EQ(meetings[0].meetName.size(), kMaxTextChars);
    EXPECT_EQ(meetings[165].others.size(), 60);
    EXPECT_EQ(meetings[166].contacts.size(), 60);
    // Meetings 0 to 165 use 166 * 120 = 19,920 people and the 60 contacts of this one make 19,980,
    // so 20 others still fit.
    EXPECT_EQ(meetings[166].others.size(), kMaxMeetingPeople - 166 * 120 - 60);
    EXPECT_TRUE(meetings[167].contacts.isEmpty()) << "past the people's bound";
    // The people left out are counted within the 200 meetings kept: 200 * 120 = 24,000, less
    // 20,000. Those of the 100 dropped meetings are not included.
    EXPECT_EQ(log.count("meeting history holds 200 meetings and 20000 people: 100 and 4000 more left out"),
              1);
}

TEST(AddressBookServer, NoServerMakesNoLinkAndLogsOneLine)
{
    TempProgramDir dir;
    LogCapture log(dir.path());
    contactMgr manager;
    manager.getAddress();
    // Read without waiting, so the line has to be written during the call itself.
    EXPECT_EQ(log.count("no address-book server (-PHONBK), request dropped."), 1);
}

} // namespace addressbook_test
