// Control handed over on the sharer as the server tells it, without a server: the
// call-back's grants and releases gate the controller's messages in the order they came,
// straight from the call-back's thread, and only the sharer's own grants give control.
#include "RecordingCtrlPorts.h"
#include "ScreenTestSupport.h"
#include "meeting/screenshare/ScreenCtrlMsg.h"
#include "meeting/screenshare/ScreenShareLib.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "platform/input/RecordingInjector.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace sharercontrol_test {

constexpr short kSharer = 3, kHost = 4, kA = 5, kB = 6, kC = 8;

class SharerControl : public ::testing::Test {
  protected:
    SharerControl() : input(std::make_shared<RecordingInjector::Shared>())
    {
        executor = std::make_unique<ScreenShareLocCtrl>(
            recordingCtrlPorts(input, QRect(0, 0, 1024, 768), [] { return int64_t(1000000); }));
        ScreenSharePeers peers;
        peers.ownTermId = [] { return kSharer; };
        peers.isHost = [] { return false; };
        peers.loginState = [] { return 2; };
        module = std::make_unique<ScreenShareLib>(peers, net.ports(), executor.get(), false);
        module->slot_notifyStartScreenShare(
            Conference::ScreenShareInfo{"", "", false, Conference::SSST_SHARING, kSharer, 0, false});
    }
    ~SharerControl() override
    {
        module.reset();
        executor->stop();
    }
    Conference::ScreenShareClient* servant()
    {
        return dynamic_cast<Conference::ScreenShareClient*>(module->getCallbackServant().get());
    }
    QStringList injected()
    {
        std::lock_guard<std::mutex> lock(input->mutex);
        return input->events;
    }
    static Conference::ByteList moveTo(int x)
    {
        const QByteArray msg = ScreenCtrlMsg::mouse(0, 0, x, 10);
        return Conference::ByteList(msg.begin(), msg.end());
    }
    static QString moved(int x) { return QString("move %1,10").arg(x); }

    std::shared_ptr<RecordingInjector::Shared> input;
    ScriptedTransport net;
    std::unique_ptr<ScreenShareLocCtrl> executor;
    std::unique_ptr<ScreenShareLib> module;
};

// The server sends a release and then a message it still relays from the former
// controller: the GUI thread, busy or not, plays no part in refusing it.
TEST_F(SharerControl, TheCallBacksGrantsAndReleasesGateTheMessagesWithoutTheGuiThread)
{
    Conference::ScreenShareClient* client = servant();
    ASSERT_TRUE(client);
    bool handled = false;
    // The server's thread; this one runs no events until it is done.
    std::thread server([&] {
        const Ice::Current current{};
        client->notifyGiveCtrlRight(kSharer, kA, current);
        client->notifyCtrlMsg(kA, moveTo(1), current);
        client->notifyReleaseCtrlRight(kA, current);
        client->notifyCtrlMsg(kA, moveTo(2), current);
        client->notifyGiveCtrlRight(kHost, kB, current); // not the sharer's grant
        client->notifyCtrlMsg(kB, moveTo(3), current);
        client->notifyCtrlMsg(kA, moveTo(4), current);
        client->notifyGiveCtrlRight(kSharer, kC, current);
        client->notifyCtrlMsg(kC, moveTo(5), current);
        handled = waitUntil([&] { return injected().contains(moved(5)); });
    });
    server.join();
    ASSERT_TRUE(handled);
    EXPECT_EQ(injected(), (QStringList{moved(1), moved(5)}));

    // The module learns of the same changes afterwards; its copies of them change nothing.
    ASSERT_TRUE(waitUntil([&] { return module->getCtrlerID() == kC; }));
    client->notifyCtrlMsg(kA, moveTo(6), Ice::Current());
    client->notifyCtrlMsg(kC, moveTo(7), Ice::Current());
    ASSERT_TRUE(waitUntil([&] { return injected().contains(moved(7)); }));
    EXPECT_EQ(injected(), (QStringList{moved(1), moved(5), moved(7)}));
}

// The server tells the share's end and still relays what the controller sent: before the
// GUI thread stops the executor, nothing of it runs, not even after a late grant, and what
// the controller held down comes up.
TEST_F(SharerControl, NothingTheServerRelaysAfterTheShareEndsRunsBeforeTheExecutorStops)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LogCapture log(dir.path() + "/");
    Conference::ScreenShareClient* client = servant();
    ASSERT_TRUE(client);
    const QByteArray press = ScreenCtrlMsg::mouse(1, 1, 10, 10);
    const QString dropped = QString("ScreenShareLocCtrl operid:%1, controller:0!").arg(kA);
    bool handled = false;
    std::thread server([&] {
        const Ice::Current current{};
        client->notifyGiveCtrlRight(kSharer, kA, current);
        client->notifyCtrlMsg(kA, Conference::ByteList(press.begin(), press.end()), current);
        client->notifyStopScreenShare(kSharer, current);
        client->notifyCtrlMsg(kA, moveTo(2), current);
        client->notifyGiveCtrlRight(kSharer, kA, current);
        client->notifyCtrlMsg(kA, moveTo(3), current);
        handled = waitUntil([&] { return log.count(dropped) == 2; });
    });
    server.join();
    ASSERT_TRUE(handled) << log.count(dropped);
    EXPECT_EQ(injected(), (QStringList{"move 10,10", "button 1 down", "button 1 up"}));
}

TEST_F(SharerControl, AGrantTheSharerDidNotMakeTurnsRemoteInputOff)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LogCapture log(dir.path() + "/");
    auto send = [&](short from, int x) {
        emit executor->s_HandCtlMsg(from, ScreenCtrlMsg::mouse(0, 0, x, 10));
    };
    module->slot_notifyGiveCtrlRight(kSharer, kA);
    send(kA, 1);
    ASSERT_TRUE(waitUntil([&] { return injected().contains(moved(1)); }));
    module->slot_notifyGiveCtrlRight(kHost, kB);
    EXPECT_EQ(module->getCtrlerID(), kB) << "everyone's state says B controls";
    send(kA, 2);
    send(kB, 3);
    module->slot_notifyGiveCtrlRight(kSharer, kC);
    send(kC, 4);
    ASSERT_TRUE(waitUntil([&] { return injected().contains(moved(4)); }));
    EXPECT_EQ(injected(), (QStringList{moved(1), moved(4)}));
    EXPECT_EQ(log.count(QString("giveCtrlRight by %1, not by the sharer: remote input off").arg(kHost)), 1);
}

} // namespace sharercontrol_test
