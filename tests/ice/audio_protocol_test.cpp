// The audio protocol unit: its records on the wire in encoding 1.0, and its call-back
// interface served over a real loopback connection.
#include <Ice/Ice.h>
#include <Ice/SliceChecksums.h>
#include <gtest/gtest.h>

#include <ice/Control/Audio.h>

#include "EncodingFixture.h"
#include "support/WaitUntil.h"

#include <mutex>

namespace {

// Proxies made from strings take this default encoding, so typed calls travel in 1.0 like the
// bytes the tests write by hand.
Ice::CommunicatorPtr makeCommunicator()
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    return Ice::initialize(init);
}

// TEST_F names the suite after its fixture, so the alias gives these tests a suite name of their
// own.
typedef EncodingFixture AudioWire;

} // namespace

TEST_F(AudioWire, EmptyRecordsHaveTheirMinimumSizes)
{
    EXPECT_EQ(encode(Conference::TerminalEnergy()), std::vector<Ice::Byte>{0});
    EXPECT_EQ(encode(Conference::MusicList()), std::vector<Ice::Byte>{0});
    EXPECT_EQ(encode(Conference::deviceLst()), std::vector<Ice::Byte>{0});
    EXPECT_TRUE(decode<Conference::TerminalEnergy>({0}).empty());
    // Two empty names at 1 byte each, the flag at 1 and five 4-byte integers: 2 + 1 + 20 = 23. The
    // record below adds two empty device lists of 1 byte each, which makes 25.
    EXPECT_EQ(encode(Conference::remoteAudio()).size(), 23u);
    EXPECT_EQ(encode(Conference::remoteAudioInf()).size(), 25u);
}

TEST_F(AudioWire, RecordsKeepTheirMembersInOrder)
{
    // A negative key and value show the sign carried in little-endian two's complement: -2 is FE
    // FF and -7 is F9 FF FF FF. 300 is 0x12C, so it goes out as 2C 01 00 00.
    Conference::TerminalEnergy energies{{-2, -7}, {5, 300}};
    const std::vector<Ice::Byte> bytes = encode(energies);
    // Count, then each key (2 bytes) and value (4 bytes), ascending keys.
    EXPECT_EQ(bytes, (std::vector<Ice::Byte>{2, 0xFE, 0xFF, 0xF9, 0xFF, 0xFF, 0xFF, 5, 0, 0x2C, 1, 0, 0}));
    EXPECT_EQ(decode<Conference::TerminalEnergy>(bytes), energies);

    Conference::remoteAudio order{};
    order.inputDevice = "Mic";
    order.outputDevice = "";
    order.bMicBoost = true;
    order.echoCancel = 1;
    order.outputDType = 5;
    order.echoDelay = 120;
    order.volume = 255;
    order.reserved = 0;
    const std::vector<Ice::Byte> orderBytes = encode(order);
    // "Mic" adds three bytes to the empty record's 23. It fills bytes 0 to 3 with its length
    // first, the empty name is byte 4, the flag byte 5, and echoCancel takes 6 to 9, which puts
    // outputDType at 10.
    ASSERT_EQ(orderBytes.size(), 26u);
    EXPECT_EQ(orderBytes[0], 3);
    EXPECT_EQ(orderBytes[5], 1) << "the boost flag follows both names";
    EXPECT_EQ(orderBytes[10], 5) << "outputDType after echoCancel";
    EXPECT_EQ(decode<Conference::remoteAudio>(orderBytes), order);

    Conference::remoteAudioInf info{};
    info.inputDevices = {"Mic"};
    info.outputDevices = {"Spk", "Phones"};
    info.setting = order;
    const Conference::remoteAudioInf back = decode<Conference::remoteAudioInf>(encode(info));
    EXPECT_EQ(back.inputDevices, info.inputDevices);
    EXPECT_EQ(back.outputDevices, info.outputDevices);
    EXPECT_EQ(back.setting, info.setting);

    // A cut record fails as a whole.
    std::vector<Ice::Byte> cut = orderBytes;
    // With one byte gone the names and the flag still read well; the reader runs out only at the
    // end of the record, and the exception leaves the caller no half-filled value.
    cut.pop_back();
    EXPECT_THROW(decode<Conference::remoteAudio>(cut), Ice::UnmarshalOutOfBoundsException);
}

TEST_F(AudioWire, AudioStatusFiveIsRefusedBothWays)
{
    EXPECT_EQ(encode(Conference::AS_APPLYING), std::vector<Ice::Byte>{4});
    // AS_APPLYING, 4, is the last valid value. Five values need three bits, so the type can hold 5
    // and the cast reaches the writer's range check.
    EXPECT_THROW(encode(static_cast<Conference::ASTATUS>(5)), Ice::MarshalException);
    EXPECT_THROW(decode<Conference::ASTATUS>({5}), Ice::MarshalException);
}

TEST(AudioUnit, RegistersTheChecksumsOfItsTenTypes)
{
    // The dictionary is keyed by full type id. Only the presence of the ids is checked, so a
    // changed definition does not fail here, but a renamed type or one generated without checksums
    // does.
    const Ice::SliceChecksumDict checksums = Ice::sliceChecksums();
    for (const char* type :
         {"::Conference::AudioCallback", "::Conference::AudioCtrl", "::Conference::MusicList",
          "::Conference::NoResourceForMIC", "::Conference::PlayBackGroundMusicFail",
          "::Conference::StartRecordError", "::Conference::TerminalEnergy", "::Conference::deviceLst",
          "::Conference::remoteAudio", "::Conference::remoteAudioInf"})
        EXPECT_TRUE(checksums.count(type)) << type;
}

namespace {

// Servant that notes a few of its calls as text for the tests to compare. Ice dispatches on the
// server's threads while the test reads from its own, so the notes and the kept answer object are
// touched only under the mutex.
class CallbackI : public Conference::AudioCallback {
  public:
    void updateStatus(Ice::Short, Ice::Short, Conference::ASTATUS status, const Ice::Current&) override
    {
        add("updateStatus " + std::to_string(int(status)));
    }
    void updateVoiceEnergy(const Conference::TerminalEnergy& energies, const Ice::Current&) override
    {
        add("updateVoiceEnergy " + std::to_string(energies.size()));
    }
    void updateSpeaker(Ice::Short, const Ice::Current&) override {}
    void closeAll(Ice::Short, const Ice::Current&) override {}
    void playBackgroundMusic(Ice::Short, bool, const Ice::Current&) override {}
    void notifyVoiceHowling(Ice::Short, bool, const Ice::Current&) override {}
    void notifyVoiceNoise(Ice::Short, bool, const Ice::Current&) override {}
    void getRemoteAudioInfNotify_async(const Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr& cb,
                                       Ice::Short, const Ice::Current&) override
    {
        // Returning without an answer leaves the caller waiting: the reply goes out when the test
        // calls ice_response on the kept object. A second request would replace the first one
        // here.
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = cb;
    }
    void remoteAudioSetNotify(Ice::Short, const Conference::remoteAudio&, const Ice::Current&) override
    {
        throw Conference::NoResourceForMIC(4, "no");
    }
    void notifyLanLessMicOpen(const Ice::Current&) override { add("notifyLanLessMicOpen"); }

    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr pending()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_;
    }
    // The answer object holds the servant in turn: let go at the end, or both stay.
    void forgetPending()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = nullptr;
    }

  private:
    // Takes the mutex itself, which is not recursive, so a caller must not already hold it.
    void add(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    std::mutex mutex_;
    std::vector<std::string> calls_;
    Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr pending_;
};

// Client and server have a communicator each, because within a single one Ice could call the
// servant directly and skip the connection.
class AudioCallbackLoopback : public ::testing::Test {
  protected:
    void SetUp() override
    {
        server_ = makeCommunicator();
        client_ = makeCommunicator();
        Ice::ObjectAdapterPtr adapter =
            server_->createObjectAdapterWithEndpoints("Audio", "tcp -h 127.0.0.1 -p 0");
        // The servant is added before the adapter is activated, so no request can arrive and find
        // no object.
        servant_ = new CallbackI();
        adapter->add(servant_, Ice::stringToIdentity("AudioCallback"));
        adapter->activate();
        // Port 0 lets the system pick a free port, so the address has to be read back from the
        // adapter. The unchecked cast asks the server nothing; the type is tested separately with
        // ice_isA.
        proxy_ = Conference::AudioCallbackPrx::uncheckedCast(
            client_->stringToProxy("AudioCallback:" + adapter->getEndpoints().front()->toString()));
    }
    void TearDown() override
    {
        // Both communicators go first: once the server is destroyed no dispatch can store a new
        // answer object, and letting go of the kept one then breaks the reference cycle for good.
        client_->destroy();
        server_->destroy();
        servant_->forgetPending();
    }

    Ice::CommunicatorPtr server_;
    Ice::CommunicatorPtr client_;
    IceUtil::Handle<CallbackI> servant_;
    Conference::AudioCallbackPrx proxy_;
};

} // namespace

TEST_F(AudioCallbackLoopback, CallsReachTheServantAndStatusFiveNeverDoes)
{
    // These calls are two-way and return only after the servant has run, so their order is fixed
    // and the list can be read below without waiting.
    proxy_->updateVoiceEnergy(Conference::TerminalEnergy());
    proxy_->notifyLanLessMicOpen();
    proxy_->updateStatus(1, 2, Conference::AS_APPLYING);

    // A status byte of 5, written by hand as a peer with another definition would.
    Ice::OutputStream out(client_, Ice::Encoding_1_0);
    // ice_invoke takes the parameters as a finished encapsulation. The generated proxy could not
    // send this one, since writing status 5 throws on the client before anything leaves.
    out.startEncapsulation(Ice::Encoding_1_0, Ice::DefaultFormat);
    out.write(Ice::Short(1));
    out.write(Ice::Short(2));
    out.write(Ice::Byte(5));
    out.endEncapsulation();
    std::vector<Ice::Byte> in;
    std::vector<Ice::Byte> result;
    out.finished(in);
    // The server fails while reading the parameters, before the servant is called, and its local
    // exception reaches the client as UnknownLocalException. That is why the list below holds a
    // single updateStatus.
    EXPECT_THROW(proxy_->ice_invoke("updateStatus", Ice::Normal, in, result), Ice::UnknownLocalException);

    EXPECT_EQ(servant_->calls(),
              (std::vector<std::string>{"updateVoiceEnergy 0", "notifyLanLessMicOpen", "updateStatus 4"}));
    EXPECT_TRUE(proxy_->ice_isA("::Conference::AudioCallback"));
    EXPECT_FALSE(proxy_->ice_isA("::Conference::AudioCtrl"));
}

TEST_F(AudioCallbackLoopback, RemoteInfoIsAnsweredOnlyWhenTheModuleAnswersAndOnlyOnce)
{
    Ice::AsyncResultPtr call = proxy_->begin_getRemoteAudioInfNotify(3);
    // The request arrives on a server thread, so the test waits until the servant has stored the
    // answer object before using it.
    ASSERT_TRUE(waitUntil([&] { return servant_->pending().get() != nullptr; }));
    EXPECT_FALSE(call->isCompleted()) << "no reply before the answer";

    Conference::remoteAudioInf info{};
    info.inputDevices = {"Mic"};
    servant_->pending()->ice_response(info);
    EXPECT_EQ(proxy_->end_getRemoteAudioInfNotify(call).inputDevices, info.inputDevices);
    // The servant still holds the object after the reply, so a second answer can be tried on it
    // and must be refused.
    EXPECT_THROW(servant_->pending()->ice_response(info), Ice::ResponseSentException);
}

TEST_F(AudioCallbackLoopback, RefusalOfAnOrderArrivesAsItsOwnClassAndAsTheBase)
{
    try {
        proxy_->remoteAudioSetNotify(1, Conference::remoteAudio());
        FAIL() << "the order was taken";
    } catch (const Common::ConferenceError& ex) {
        // Caught by reference to the base, the exception keeps its real class: ice_id and the cast
        // both see NoResourceForMIC, and the code 4 given by the servant has crossed the wire. An
        // exception the operation did not declare would arrive as UnknownUserException and miss
        // this handler.
        EXPECT_EQ(std::string(ex.ice_id()), "::Conference::NoResourceForMIC");
        EXPECT_NE(dynamic_cast<const Conference::NoResourceForMIC*>(&ex), nullptr);
        EXPECT_EQ(ex.code, 4);
    }
}
