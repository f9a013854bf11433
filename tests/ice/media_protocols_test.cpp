// Byte-level checks of the video, screen-share, whiteboard and media records in encoding
// 1.0, and of the parameters the generated proxies put on the wire.
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include "EncodingFixture.h"

#include <ice/Control/Media.h>
#include <ice/Control/ScreenShare.h>
#include <ice/Control/Video.h>
#include <ice/Control/WhiteBoard.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

typedef std::vector<Ice::Byte> Bytes;

typedef EncodingFixture MediaProtocols;

TEST_F(MediaProtocols, EmptyRecordsTakeTheirMinimumBytes)
{
    struct Case {
        const char* name;
        size_t bytes;
        std::function<Bytes()> encoded;
    };
    const std::vector<Case> cases = {
        {"VideoDeviceInfo", 2, [this] { return encode(Conference::VideoDeviceInfo()); }},
        {"VideoDeviceList", 1, [this] { return encode(Conference::VideoDeviceList()); }},
        {"ScreenShareInfo", 9, [this] { return encode(Conference::ScreenShareInfo()); }},
        {"MarkData", 7, [this] { return encode(Conference::MarkData()); }},
        {"MarkDataSeq", 1, [this] { return encode(Conference::MarkDataSeq()); }},
        {"ElementID", 4, [this] { return encode(Conference::ElementID()); }},
        {"ElementPos", 12, [this] { return encode(Conference::ElementPos()); }},
        {"ElementData", 25, [this] { return encode(Conference::ElementData()); }},
        {"IndicatorData", 18, [this] { return encode(Conference::IndicatorData()); }},
        {"PageData", 7, [this] { return encode(Conference::PageData()); }},
        {"WhiteBoardData", 38, [this] { return encode(Conference::WhiteBoardData()); }},
        {"MediaInfo", 4, [this] { return encode(Conference::MediaInfo()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.encoded().size(), c.bytes);
    }
}

TEST_F(MediaProtocols, RecordsTravelFieldByFieldInDeclarationOrder)
{
    Conference::MediaInfo media{7, Conference::MEDIA_PAUSED, "abcde"};
    EXPECT_EQ(encode(media), (Bytes{0x07, 0x00, 0x01, 0x05, 'a', 'b', 'c', 'd', 'e'}));

    Conference::ScreenShareInfo share{"p",    "", true, Conference::SSST_SHARING | Conference::SSST_MARKING,
                                      0x0102, -1, true};
    EXPECT_EQ(encode(share), (Bytes{1, 'p', 0, 1, 3, 0x02, 0x01, 0xFF, 0xFF, 1}));

    Conference::MarkData mark{3, 0x00332211, {9}};
    EXPECT_EQ(encode(mark), (Bytes{3, 0, 0x11, 0x22, 0x33, 0x00, 1, 9}));

    Conference::ElementData e{};
    e.id = {2, 0x0101};
    e.zValue = 5;
    e.x = -1;
    e.y = 0;
    e.textWidth = 0;
    e.reserved = 0;
    const Bytes bytes = encode(e);
    ASSERT_EQ(bytes.size(), 25u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12),
              (Bytes{2, 0, 1, 1, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(encode(decode<Conference::ElementData>(bytes)), bytes);

    Conference::VideoDeviceInfo camera{"Cam", "/dev/video0"};
    const Conference::VideoDeviceInfo back = decode<Conference::VideoDeviceInfo>(encode(camera));
    EXPECT_EQ(back.devName, "Cam");
    EXPECT_EQ(back.devID, "/dev/video0");
}

// A count that the remaining bytes cannot hold fails before any element is read.
TEST_F(MediaProtocols, CountsThatCannotFitAreRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        std::function<void(const Bytes&)> read;
        size_t minimum;
    };
    const std::vector<Case> cases = {
        {"VideoDeviceList", [this](const Bytes& b) { decode<Conference::VideoDeviceList>(b); }, 2},
        {"MarkDataSeq", [this](const Bytes& b) { decode<Conference::MarkDataSeq>(b); }, 7},
        {"ElementIDSeq", [this](const Bytes& b) { decode<Conference::ElementIDSeq>(b); }, 4},
        {"ElementPosSeq", [this](const Bytes& b) { decode<Conference::ElementPosSeq>(b); }, 12},
        {"ElementSeq", [this](const Bytes& b) { decode<Conference::ElementSeq>(b); }, 25},
        {"IndicatorDataSeq", [this](const Bytes& b) { decode<Conference::IndicatorDataSeq>(b); }, 18},
        {"PageDataSeq", [this](const Bytes& b) { decode<Conference::PageDataSeq>(b); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.read(announce(3, 3 * c.minimum - 1)), Ice::UnmarshalOutOfBoundsException);
        EXPECT_THROW(c.read(announce(100000, 64)), Ice::UnmarshalOutOfBoundsException);
    }
    // Three empty elements in exactly their minimum bytes read back.
    Bytes three = {3};
    three.resize(1 + 3 * 25, 0);
    EXPECT_EQ(decode<Conference::ElementSeq>(three).size(), 3u);
}

TEST_F(MediaProtocols, EnumerationsRefuseTheirCountBothWays)
{
    expectEnumBounds({
        enumBound("VSTATUS", 5, Conference::VS_UNDEF),
        enumBound("WINDOW_MODE", 3, Conference::WM_SPEC),
        enumBound("VIDEOLAYOUTMODE", 10, Conference::VLO_NONE),
        enumBound("WB_SCALE_TYPE", 6, Conference::WBS_STEP0),
        enumBound("WB_ROTATE_TYPE", 4, Conference::WBR_0),
        enumBound("WB_BAKIMG_TYPE", 4, Conference::WB_BAKIMG_NONE),
        enumBound("WB_ELEMENT_ZPOS", 2, Conference::WB_ZPOS_TOP),
        enumBound("MEDIA_STATE", 3, Conference::MEDIA_PLAYING),
    });
}

// Keeps the parameter bytes of every request it is sent.
class ParamsRecorder : public Ice::Blobject {
  public:
    bool ice_invoke(const Bytes& inParams, Bytes& outParams, const Ice::Current& current) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The encapsulation header (size and encoding) is six bytes.
        last_[current.operation] = Bytes(inParams.begin() + 6, inParams.end());
        Ice::OutputStream out(current.adapter->getCommunicator(), current.encoding);
        out.startEncapsulation(current.encoding, Ice::DefaultFormat);
        out.endEncapsulation();
        out.finished(outParams);
        return true;
    }
    Bytes params(const std::string& op)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return last_[op];
    }

  private:
    std::mutex mutex_;
    std::map<std::string, Bytes> last_;
};

TEST_F(MediaProtocols, NotificationParametersTakeTheirBytes)
{
    Ice::ObjectAdapterPtr adapter =
        communicator_->createObjectAdapterWithEndpoints("Loop", "tcp -h 127.0.0.1");
    IceUtil::Handle<ParamsRecorder> recorder = new ParamsRecorder();
    adapter->addDefaultServant(recorder, "");
    adapter->activate();
    auto board = Conference::WhiteBoardCallbackPrx::uncheckedCast(
        adapter->createProxy(Ice::stringToIdentity("board"))->ice_collocationOptimized(false));
    const Conference::TabID id{1, 2};

    board->notifyClose(id, 3);
    board->notifyChangeScale(id, Conference::WBS_STEP5, 3);
    board->notifySetHotspot(id, 0, 10, 20, 3);
    board->notifySetMarkTerms(id, false, Ice::ShortSeq());
    EXPECT_EQ(recorder->params("notifyClose"), (Bytes{1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(recorder->params("notifyChangeScale"), (Bytes{1, 0, 2, 0, 5, 3, 0}));
    EXPECT_EQ(recorder->params("notifySetHotspot").size(), 18u);
    EXPECT_EQ(recorder->params("notifySetMarkTerms"), (Bytes{1, 0, 2, 0, 0, 0}));

    // The rotation request is spelled as the servers know it.
    auto ctrl = Conference::WhiteBoardCtrlPrx::uncheckedCast(
        adapter->createProxy(Ice::stringToIdentity("ctrl"))->ice_collocationOptimized(false));
    ctrl->changeRatote(id, Conference::WBR_270);
    EXPECT_EQ(recorder->params("changeRatote"), (Bytes{1, 0, 2, 0, 3}));

    auto video = Conference::VideoCtrlPrx::uncheckedCast(
        adapter->createProxy(Ice::stringToIdentity("video"))->ice_collocationOptimized(false));
    video->batchSubscribeVideo(Ice::ShortSeq(), true);
    EXPECT_EQ(recorder->params("batchSubscribeVideo"), (Bytes{0, 1}));
}

TEST_F(MediaProtocols, TypeIdsAndTwowayOnlyOperations)
{
    EXPECT_EQ(Conference::VideoCtrl::ice_staticId(), "::Conference::VideoCtrl");
    EXPECT_EQ(Conference::VideoCallback::ice_staticId(), "::Conference::VideoCallback");
    EXPECT_EQ(Conference::ScreenShareCtrl::ice_staticId(), "::Conference::ScreenShareCtrl");
    EXPECT_EQ(Conference::ScreenShareClient::ice_staticId(), "::Conference::ScreenShareClient");
    EXPECT_EQ(Conference::WhiteBoardCtrl::ice_staticId(), "::Conference::WhiteBoardCtrl");
    EXPECT_EQ(Conference::WhiteBoardCallback::ice_staticId(), "::Conference::WhiteBoardCallback");
    EXPECT_EQ(Conference::MediaCtrl::ice_staticId(), "::Conference::MediaCtrl");
    EXPECT_EQ(Conference::MediaCallback::ice_staticId(), "::Conference::MediaCallback");

    // Operations that declare an exception refuse a oneway proxy before sending: the
    // asynchronous form the clients use throws at once.
    auto oneway = communicator_->stringToProxy("x:tcp -h 127.0.0.1 -p 1")->ice_oneway();
    EXPECT_THROW(Conference::MediaCtrlPrx::uncheckedCast(oneway)->begin_stopPlayMedia(),
                 IceUtil::IllegalArgumentException);
    EXPECT_THROW(Conference::ScreenShareCtrlPrx::uncheckedCast(oneway)->begin_ctrlMsg(Conference::ByteList()),
                 IceUtil::IllegalArgumentException);
    EXPECT_THROW(Conference::WhiteBoardCtrlPrx::uncheckedCast(oneway)->begin_close(Conference::TabID{1, 1}),
                 IceUtil::IllegalArgumentException);
    EXPECT_THROW(Conference::VideoCtrlPrx::uncheckedCast(oneway)->stopVideo(), Ice::TwowayOnlyException);
}

} // namespace
