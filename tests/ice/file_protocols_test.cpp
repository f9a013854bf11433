// Byte-level checks of the file-server, conversion, chat, question, notice, roll-call and
// bridge records in encoding 1.0.
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include "EncodingFixture.h"

#include <ice/Control/IM.h>
#include <ice/Control/MeetBridge.h>
#include <ice/Control/Notice.h>
#include <ice/Control/Question.h>
#include <ice/Control/rollcall.h>
#include <ice/FileServer/FSClient.h>
#include <ice/FileServer/FSSync.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<Ice::Byte> Bytes;
typedef EncodingFixture FileProtocols;

Bytes longBytes(Ice::Long v)
{
    Bytes b;
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<Ice::Byte>(static_cast<unsigned long long>(v) >> (8 * i)));
    return b;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(FileProtocols, RecordsTravelFieldByFieldInTheirOwnOrder)
{
    const Bytes hiAll = {0xff, 0x7f, 0x03, 'A', 'l', 'l',  0x00, 0x00, 0x00,
                         0xff, 0x0a, 0x02, 'h', 'i', 0x00, 0x4e, 0x72, 0x53};
    Conference::InIMMsgInfo hi{32767, "All", {static_cast<Ice::Int>(0xFF000000), 10}, "hi", 1400000000};
    Conference::OutIMMsgInfo delivered{57, 5, "Guest", hi};
    const Ice::Long fiveGiB = 5LL << 30;
    struct Case {
        const char* name;
        Bytes encoded;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"DelRequest: owner, kind, name",
         encode(FileServer::DelRequest{0x0102, FileServer::FT_CONTENT_FILE, "a"}),
         Bytes{0x02, 0x01, 0x01, 0x01, 'a'}},
        {"PullDataRequest: owner, name, md5, kind, start, length",
         encode(FileServer::PullDataRequest{3, "a", "m", FileServer::FT_CONTENT_FILE, fiveGiB, 40960}),
         Bytes{0x03, 0x00, 0x01, 'a', 0x01, 'm', 0x01} + longBytes(fiveGiB) + longBytes(40960)},
        {"BeginPushRequest: owner, name, kind, md5, time, size, source size",
         encode(FileServer::BeginPushRequest{3, "a", FileServer::FT_SHARE_FILE, "m", "t", fiveGiB, -1}),
         Bytes{0x03, 0x00, 0x01, 'a', 0x00, 0x01, 'm', 0x01, 't'} + longBytes(fiveGiB) + longBytes(-1)},
        {"LoginRequest: a negative meeting id widened with its sign",
         encode(FileServer::LoginRequest{-2, 7, {"c", ""}}),
         longBytes(-2) + Bytes{0x07, 0x00, 0x01, 'c', 0x00}},
        {"chat message as sent", encode(hi), hiAll},
        {"chat message as delivered", encode(delivered),
         Bytes{0x39, 0x00, 0x00, 0x00, 0x05, 0x00, 0x05, 'G', 'u', 'e', 's', 't'} + hiAll},
        {"empty notice", encode(Conference::NoticeInfo{0, Conference::FONT_SMALL, false, 0, 0, ""}),
         Bytes(15, 0)},
        {"roll call 513 / 65", encode(Conference::RollCallInfo{false, 513, 65}), Bytes{0, 1, 2, 65, 0}},
        {"bridge table", encode(Conference::BridgeInfoMap{{3, {4, true}}}), Bytes{1, 3, 0, 4, 0, 0, 0, 1}},
        {"online bridge", encode(Conference::OnlineBridgeInfo{1001, "ab", 0, "", ""}),
         Bytes{0xE9, 0x03, 0, 0, 2, 'a', 'b', 0, 0, 0, 0, 0, 0}},
        {"invited bridges", encode(Ice::IntSeq{5, 9}), Bytes{2, 5, 0, 0, 0, 9, 0, 0, 0}},
        {"empty options", encode(FileServer::OptField()), Bytes{0}},
        {"empty chat list", encode(Conference::outMsgList()), Bytes{0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.encoded, c.expected);
    }
    EXPECT_EQ(encode(hi).size(), 18u);
    EXPECT_EQ(encode(delivered).size(), 30u);
    const Conference::OutIMMsgInfo back = decode<Conference::OutIMMsgInfo>(encode(delivered));
    EXPECT_EQ(back.msg.font.color, static_cast<Ice::Int>(0xFF000000));
    EXPECT_EQ(back.senderName, "Guest");
    // Sizes beyond 32 bits survive.
    EXPECT_EQ(decode<FileServer::PullDataRequest>(cases[1].encoded).startPos, fiveGiB);
}

TEST_F(FileProtocols, NoticeTextSizeTakesFiveBytesFrom255)
{
    for (size_t length : {size_t(254), size_t(255)}) {
        SCOPED_TRACE(length);
        Conference::NoticeInfo n{1, Conference::FONT_BIG, true, 2, 3, std::string(length, 'x')};
        const Bytes bytes = encode(n);
        const size_t sizeBytes = length < 255 ? 1 : 5;
        ASSERT_EQ(bytes.size(), 14 + sizeBytes + length);
        EXPECT_EQ(bytes[14], length < 255 ? Ice::Byte(length) : Ice::Byte(0xFF));
        EXPECT_EQ(decode<Conference::NoticeInfo>(bytes).content, n.content);
    }
}

TEST_F(FileProtocols, CountsThatCannotFitAreRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        std::function<size_t(const Bytes&)> read;
        size_t minimum;
    };
    const std::vector<Case> cases = {
        {"outMsgList", [this](const Bytes& b) { return decode<Conference::outMsgList>(b).size(); }, 20},
        {"QuesList", [this](const Bytes& b) { return decode<Conference::QuesList>(b).size(); }, 32},
        {"QuesTypeList", [this](const Bytes& b) { return decode<Conference::QuesTypeList>(b).size(); }, 3},
        {"OnlineBridgeSeq", [this](const Bytes& b) { return decode<Conference::OnlineBridgeSeq>(b).size(); },
         11},
        {"UserFileSeq", [this](const Bytes& b) { return decode<FileServer::UserFileSeq>(b).size(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.read(announce(5, 5 * c.minimum - 1)), Ice::UnmarshalOutOfBoundsException);
        EXPECT_THROW(c.read(announce(100000, 64)), Ice::UnmarshalOutOfBoundsException);
        // Five empty elements in exactly their minimum bytes read back.
        EXPECT_EQ(c.read(announce(5, 5 * c.minimum)), 5u);
    }
}

TEST_F(FileProtocols, EnumerationsRefuseTheirCountBothWays)
{
    expectEnumBounds({
        enumBound("FileType", 2, FileServer::FT_SHARE_FILE),
        enumBound("FileStatus", 2, FileServer::FILE_FINISHED),
        enumBound("ConferenceType", 3, FileServer::CONF_TYPE_NORMAL),
        enumBound("FSError", 25, FileServer::FS_OK),
        enumBound("SyncOp", 4, FileServer::SYNC_ADD),
        enumBound("TaskState", 5, DocConverter::TaskIdle),
        enumBound("FONT_SIZE_TYPE", 3, Conference::FONT_SMALL),
        enumBound("QuesState", 5, Conference::QS_NOT_REPLIED),
        enumBound("BRIDGE_OUTPUT_TYPE", 6, Conference::BOT_MEETING),
    });
}

} // namespace
