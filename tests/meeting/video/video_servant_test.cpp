// The video call-back servant behind a real adapter: every call becomes its signal with
// the values in the signal's order, key-frame requests do nothing, and the camera-list
// request is answered by the module on the GUI thread, once.
#include "VideoModuleTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <thread>

using namespace videomodtest;

TEST(VideoServant, CallsBecomeSignalsWithTheirValues)
{
    LogCapture log(programDir());
    VideoRig rig;
    rig.cameras.set({{"A", "Cam A"}, {"B", "Cam B"}});
    rig.build();
    rig.login();
    Ice::ObjectAdapterPtr adapter =
        rig.communicator->createObjectAdapterWithEndpoints("Cb", "tcp -h 127.0.0.1 -p 0");
    auto* servant = dynamic_cast<KVideoCallbackI*>(rig.module->getCallbackServant().get());
    ASSERT_NE(servant, nullptr) << "the servant exists from construction on";
    auto proxy = Conference::VideoCallbackPrx::uncheckedCast(
        adapter->add(rig.module->getCallbackServant(), Ice::stringToIdentity("VideoCallback")));
    adapter->activate();

    QSignalSpy polling(servant, &KVideoCallbackI::s_notifyVideoPolling);
    QSignalSpy polled(servant, &KVideoCallbackI::s_notifyPollingVideo);
    QSignalSpy multi(servant, &KVideoCallbackI::s_notifyMultiCamera);
    QSignalSpy anything(servant, &KVideoCallbackI::s_updateStatus);
    std::thread caller([&] {
        proxy->notifyVideoPolling(7, true, 30);
        proxy->notifyPollingVideo(7, {});
        proxy->notifyMultiCameras(false, 5);
        proxy->generateIFrame();
    });
    caller.join();
    ASSERT_TRUE(waitUntil([&] { return polling.count() == 1 && polled.count() == 1 && multi.count() == 1; }));
    EXPECT_EQ(polling[0][0].toBool(), true);
    EXPECT_EQ(polling[0][1].toInt(), 30);
    EXPECT_EQ(polling[0][2].toInt(), 7);
    EXPECT_TRUE(polled[0][0].toStringList().isEmpty());
    EXPECT_EQ(log.count("notifyMultiCameras: dev count 0, termid 5"), 1);
    EXPECT_EQ(anything.count(), 0) << "a key-frame request emits nothing";

    // The camera list: the current camera first, answered after the GUI thread ran.
    std::atomic<bool> answered{false};
    Conference::VideoDeviceList list;
    std::thread asker([&] {
        list = proxy->getVideoDeviceList();
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered.load(); }));
    asker.join();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].devID, "A");
    EXPECT_EQ(list[1].devName, "Cam B");
    EXPECT_EQ(log.count("callbackI: getVideoDeviceList_async"), 1);

    // Without a camera the list is empty.
    rig.cameras.set({});
    rig.module->deviceWatch()->slot_getDevs();
    rig.module->setCurrentDev(QString());
    answered = false;
    std::thread again([&] {
        list = proxy->getVideoDeviceList();
        answered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return answered.load(); }));
    again.join();
    EXPECT_TRUE(list.empty());
    adapter->destroy();
}
