// Byte-level checks of the protocol records in encoding 1.0, the form every peer speaks.
#include <Ice/Ice.h>
#include <Ice/SliceChecksums.h>
#include <gtest/gtest.h>

#include "EncodingFixture.h"

#include <ice/Common/Exception.h>
#include <ice/Control/Conference.h>
#include <ice/Logger/client_log.h>
#include <ice/MS/MS.h>
#include <ice/Resm/resm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef EncodingFixture WireEncoding;

TEST_F(WireEncoding, EmptyRecordsHaveTheirMinimumSizes)
{
    EXPECT_EQ(encode(Conference::Member()).size(), 18u);
    EXPECT_EQ(encode(Conference::Contact()).size(), 9u);
    EXPECT_EQ(encode(Conference::ContactIdType()).size(), 5u);
    EXPECT_EQ(encode(Conference::TabID()).size(), 4u);
    EXPECT_EQ(encode(Conference::WhiteBoardDescribe()).size(), 37u);
    EXPECT_EQ(encode(Conference::VideoQuality()).size(), 9u);
    EXPECT_EQ(encode(Conference::ChangedRights()).size(), 4u);
    EXPECT_EQ(encode(Conference::InvitedMember()).size(), 14u);
    EXPECT_EQ(encode(Conference::FileServerInfo()).size(), 2u);
    EXPECT_EQ(encode(MS::LanTerm()).size(), 3u);
}

TEST_F(WireEncoding, BuiltInTabIsAllOnesOwnerThenKind)
{
    Conference::TabID tab{};
    tab.ownerID = -1;
    tab.index = 3;
    EXPECT_EQ(encode(tab), (std::vector<Ice::Byte>{0xFF, 0xFF, 0x03, 0x00}));
}

TEST_F(WireEncoding, MemberFieldsTravelInDeclarationOrder)
{
    Conference::Member m{};
    m.termID = 0x0102;
    m.bindID = 0x0304;
    m.termType = Conference::TERM_PHONE;
    m.nickname = "Al";
    m.actor = Conference::HOST_AT | Conference::DEMO_AT;
    m.audioStatus = Conference::AS_OPENED;
    m.videoStatus = Conference::VS_CLOSED;
    m.enableVideo = true;
    m.rights = {1, 5};
    m.contactId.id = 7;
    m.contactId.type = Conference::CT_CLIENT;
    m.phoneNumber = "9";
    m.properties[Conference::MINFO_CAMERACOUNT] = "2";
    std::vector<Ice::Byte> expected = {0x02, 0x01, 0x04, 0x03, 2, 2, 'A', 'l', 3, 3,   2, 1,
                                       2,    1,    5,    7,    0, 0, 0,   6,   1, '9', 1, 11};
    const std::string key = "cameraCount";
    expected.insert(expected.end(), key.begin(), key.end());
    expected.push_back(1);
    expected.push_back('2');
    EXPECT_EQ(encode(m), expected);
    EXPECT_EQ(encode(decode<Conference::Member>(expected)), expected);
}

TEST_F(WireEncoding, EnumerationsRefuseValuesAtOrAboveTheirCount)
{
    struct Case {
        const char* name;
        int count;
        std::function<void(const std::vector<Ice::Byte>&)> read;
    };
    auto reader = [this](auto sample) {
        return [this, sample](const std::vector<Ice::Byte>& b) { decode<decltype(sample)>(b); };
    };
    const std::vector<Case> cases = {
        {"ASTATUS", 5, reader(Conference::AS_NONE)},
        {"VSTATUS", 5, reader(Conference::VS_UNDEF)},
        {"WINDOW_MODE", 3, reader(Conference::WM_SPEC)},
        {"VIDEOLEVEL", 7, reader(Conference::VL_LEVEL0)},
        {"VIDEOLAYOUTMODE", 10, reader(Conference::VLO_NONE)},
        {"SYNCMODE", 2, reader(Conference::SYNC_MODE_SYNC)},
        {"WBBOARD_TYPE", 2, reader(Conference::WBT_WHITEBOARD)},
        {"WBBOARD_DOCTYPE", 2, reader(Conference::WBDT_TYPE0)},
        {"WB_SCALE_TYPE", 6, reader(Conference::WBS_STEP0)},
        {"WB_ROTATE_TYPE", 4, reader(Conference::WBR_0)},
        {"INVITE_TYPE", 3, reader(Conference::INV_TYPE_PSTN)},
        {"AudioCodecType", 16, reader(MS::Codec0)},
        {"AudioTransType", 3, reader(MS::TransMode0)},
        {"MediaStreamIOMode", 4, reader(MS::IONone)},
        {"VideoContentType", 3, reader(MS::ContentCamera)},
        {"LogLevel", 4, reader(LogSpace::LevelDebug)},
        {"NetworkProperty", 4, reader(Resm::NetProperty0)},
        {"RouteType", 3, reader(Resm::RouteKind0)},
        {"RouteScore", 4, reader(Resm::RouteGrade0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NO_THROW(c.read({static_cast<Ice::Byte>(c.count - 1)}));
        EXPECT_THROW(c.read({static_cast<Ice::Byte>(c.count)}), Ice::MarshalException);
    }
}

TEST_F(WireEncoding, OutOfRangeEnumerationIsNotWritten)
{
    Ice::OutputStream out(communicator_, Ice::Encoding_1_0);
    EXPECT_THROW(out.write(static_cast<Conference::INVITE_TYPE>(3)), Ice::MarshalException);
    EXPECT_THROW(out.write(static_cast<Conference::ASTATUS>(5)), Ice::MarshalException);
}

TEST_F(WireEncoding, StreamParamWithCodecSixteenIsRefused)
{
    MS::AudioStreamParam param{};
    param.codecType = MS::Codec15;
    param.transType = MS::TransMode0;
    param.ioMode = MS::IOSendRecv;
    param.value = 0;
    param.flag = false;
    std::vector<Ice::Byte> bytes = encode(param);
    EXPECT_EQ(decode<MS::AudioStreamParam>(bytes).codecType, MS::Codec15);
    bytes[0] = 16;
    EXPECT_THROW(decode<MS::AudioStreamParam>(bytes), Ice::MarshalException);
}

// A count that the remaining bytes cannot hold must fail before the vector is sized.
TEST_F(WireEncoding, OversizedSequenceCountFailsBeforeAllocating)
{
    EXPECT_THROW(decode<Conference::MemberSeq>(announce(1000, 1000)), Ice::UnmarshalOutOfBoundsException);
    EXPECT_THROW(decode<Conference::WhiteBoardDescribeSeq>(announce(100, 36 * 100)),
                 Ice::UnmarshalOutOfBoundsException);
    EXPECT_THROW(decode<Conference::ContactSeq>(announce(1000, 8999)), Ice::UnmarshalOutOfBoundsException);
    EXPECT_THROW(decode<MS::TermSeq>(announce(1000, 2999)), Ice::UnmarshalOutOfBoundsException);
    EXPECT_THROW(decode<Conference::InvitedMembers>(announce(10, 139)), Ice::UnmarshalOutOfBoundsException);
    // Exactly enough bytes for the minimum-size elements is accepted.
    std::vector<Ice::Byte> ids = {2};
    ids.resize(1 + 2 * 5, 0);
    EXPECT_EQ(decode<Conference::ContactIdSeq>(ids).size(), 2u);
}

TEST_F(WireEncoding, DuplicateDictionaryKeyKeepsTheLastValue)
{
    std::vector<Ice::Byte> bytes = {2};
    for (const char* value : {"0", "2"}) {
        const std::string key = Conference::CLINET_PRODUCTTYPE;
        bytes.push_back(static_cast<Ice::Byte>(key.size()));
        bytes.insert(bytes.end(), key.begin(), key.end());
        bytes.push_back(1);
        bytes.push_back(static_cast<Ice::Byte>(value[0]));
    }
    Conference::StringStringMap map = decode<Conference::StringStringMap>(bytes);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map["client_pdType"], "2");
}

TEST_F(WireEncoding, ExceptionWritesDerivedSliceThenBase)
{
    Conference::FieldDuplicatedError ex(7, "abc", "", "");
    Ice::OutputStream out(communicator_, Ice::Encoding_1_0);
    out.writeException(ex);
    std::vector<Ice::Byte> bytes;
    out.finished(bytes);

    std::vector<Ice::Byte> expected = {0}; // no class instances follow
    auto str = [&](const std::string& s) {
        expected.push_back(static_cast<Ice::Byte>(s.size()));
        expected.insert(expected.end(), s.begin(), s.end());
    };
    str("::Conference::FieldDuplicatedError");
    expected.insert(expected.end(), {6, 0, 0, 0, 0, 0}); // slice size, empty name and value
    str("::Common::ConferenceError");
    expected.insert(expected.end(), {12, 0, 0, 0, 7, 0, 0, 0});
    str("abc");
    EXPECT_EQ(bytes, expected);

    Ice::InputStream in(communicator_, Ice::Encoding_1_0, bytes);
    try {
        in.throwException();
        FAIL() << "nothing thrown";
    } catch (const Conference::FieldDuplicatedError& read) {
        EXPECT_EQ(read.code, 7);
        EXPECT_EQ(read.description, "abc");
        EXPECT_TRUE(read.name.empty());
    }
}

TEST_F(WireEncoding, NamesDropTheLeadingColonsOfTheTypeId)
{
    Conference::RoomLockedError locked;
    EXPECT_EQ(locked.ice_id(), "::Conference::RoomLockedError");
    Common::ConferenceError base(7, "abc");
    std::unique_ptr<Common::ConferenceError> copy(base.ice_clone());
    EXPECT_EQ(copy->code, 7);
    EXPECT_EQ(copy->description, "abc");
    EXPECT_THROW(locked.ice_throw(), Conference::RoomLockedError);
    EXPECT_EQ(Resm::NoServerAvailable().ice_id(), "::Resm::NoServerAvailable");
    EXPECT_EQ(Conference::ConferenceRoom::ice_staticId(), "::Conference::ConferenceRoom");
    EXPECT_EQ(Conference::ConferenceCallback::ice_staticId(), "::Conference::ConferenceCallback");
    EXPECT_EQ(LogSpace::ClientLogServer::ice_staticId(), "::LogSpace::ClientLogServer");
    EXPECT_EQ(MS::Ferrylink::ice_staticId(), "::MS::Ferrylink");
}

TEST_F(WireEncoding, EveryGroupRegistersItsChecksums)
{
    const Ice::SliceChecksumDict sums = Ice::sliceChecksums();
    for (const char* id :
         {"::Common::ConferenceError", "::Conference::ConferenceRoom", "::Conference::ConferenceSession",
          "::Conference::ConferenceCallback", "::Conference::Member", "::Conference::Contact",
          "::Conference::TabID", "::Resm::AccessM", "::Resm::ResmError", "::LogSpace::ClientLogServer",
          "::MS::Ferrylink", "::MS::ClientReport"}) {
        SCOPED_TRACE(id);
        auto it = sums.find(id);
        ASSERT_NE(it, sums.end());
        EXPECT_FALSE(it->second.empty());
    }
}

} // namespace
