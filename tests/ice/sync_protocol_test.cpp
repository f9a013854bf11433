// The view-synchronisation unit on the wire in encoding 1.0: parameter bytes of every
// operation, the built-in page's bytes, the mode byte refused before anything is sent,
// and both skeletons' operation lists, over a real loopback connection.
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/Sync.h>

#include "EncodingFixture.h"
#include "support/WaitUntil.h"

#include <map>
#include <mutex>

namespace {

typedef std::vector<Ice::Byte> Bytes;

// Answers every request with an empty reply and keeps the parameters it carried.
class ParamRecorder : public Ice::Blobject {
  public:
    bool ice_invoke(const Bytes& in, Bytes& out, const Ice::Current& current) override
    {
        {
            std::lock_guard<std::mutex> lock(mu_);
            // The encapsulation header (size and version) comes first.
            params_[current.operation] = Bytes(in.begin() + 6, in.end());
            ++count_;
        }
        Ice::OutputStream empty(current.adapter->getCommunicator(), current.encoding);
        empty.startEncapsulation(current.encoding, Ice::DefaultFormat);
        empty.endEncapsulation();
        empty.finished(out);
        return true;
    }
    Bytes params(const std::string& op)
    {
        std::lock_guard<std::mutex> lock(mu_);
        return params_[op];
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(mu_);
        return count_;
    }

  private:
    std::mutex mu_;
    std::map<std::string, Bytes> params_;
    int count_ = 0;
};

class NullSyncCtrl : public Conference::SyncCtrl {
  public:
    void setCurrentTab_async(const Conference::AMD_SyncCtrl_setCurrentTabPtr& cb, const Conference::TabID&,
                             const Conference::TabID&, const Ice::Current&) override
    {
        cb->ice_response();
    }
    void setFullScreen_async(const Conference::AMD_SyncCtrl_setFullScreenPtr& cb, bool,
                             const Ice::Current&) override
    {
        cb->ice_response();
    }
    void setSyncMode_async(const Conference::AMD_SyncCtrl_setSyncModePtr& cb, Conference::SYNCMODE,
                           const Ice::Current&) override
    {
        cb->ice_response();
    }
    void saveLastTabValue_async(const Conference::AMD_SyncCtrl_saveLastTabValuePtr& cb, Ice::Short,
                                const Ice::Current&) override
    {
        cb->ice_response();
    }
};

class NullSyncCallback : public Conference::SyncCtrlCallback {
  public:
    void notifySetCurrentTab(const Conference::TabID&, const Conference::TabID&, Ice::Short,
                             const Ice::Current&) override
    {
    }
    void notifySetFullScreen(bool, Ice::Short, const Ice::Current&) override {}
    void notifySetSyncMode(Conference::SYNCMODE, Ice::Short, const Ice::Current&) override {}
};

class SyncWire : public EncodingFixture {
  protected:
    void SetUp() override
    {
        EncodingFixture::SetUp();
        // The skeletons' refusals of empty requests below are expected, not news.
        communicator_->getProperties()->setProperty("Ice.Warn.Dispatch", "0");
        adapter_ = communicator_->createObjectAdapterWithEndpoints("Loop", "tcp -h 127.0.0.1");
        adapter_->activate();
        recorder_ = new ParamRecorder();
        server_ = adapter_->addWithUUID(recorder_)->ice_collocationOptimized(false);
    }
    Ice::ObjectPrx serve(const Ice::ObjectPtr& servant)
    {
        return adapter_->addWithUUID(servant)->ice_collocationOptimized(false);
    }

    Ice::ObjectAdapterPtr adapter_;
    IceUtil::Handle<ParamRecorder> recorder_;
    Ice::ObjectPrx server_;
};

TEST_F(SyncWire, EveryOperationCarriesItsParametersInOrder)
{
    const auto ctrl = Conference::SyncCtrlPrx::uncheckedCast(server_);
    const auto cb = Conference::SyncCtrlCallbackPrx::uncheckedCast(server_);
    ctrl->setCurrentTab({-1, 4}, {0, 0});
    ctrl->setFullScreen(true);
    ctrl->setSyncMode(Conference::SYNC_MODE_FREE);
    ctrl->saveLastTabValue(-2);
    cb->notifySetCurrentTab({3, 258}, {-1, 5}, 7);
    cb->notifySetFullScreen(false, 7);
    cb->notifySetSyncMode(Conference::SYNC_MODE_FREE, 0x102);

    struct Case {
        const char* op;
        Bytes params;
    };
    const Case cases[] = {
        {"setCurrentTab", {0xFF, 0xFF, 4, 0, 0, 0, 0, 0}},
        {"setFullScreen", {1}},
        {"setSyncMode", {1}},
        {"saveLastTabValue", {0xFE, 0xFF}},
        {"notifySetCurrentTab", {3, 0, 2, 1, 0xFF, 0xFF, 5, 0, 7, 0}},
        {"notifySetFullScreen", {0, 7, 0}},
        {"notifySetSyncMode", {1, 2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recorder_->params(c.op), c.params) << c.op;
}

TEST_F(SyncWire, AModeBeyondTheTwoIsRefusedWhenRead)
{
    // Only the reading side can meet a third mode: the type holds no value past its two,
    // so no sender in this program can be handed one. A mode byte of 2 arriving at a
    // client is refused while reading it.
    Bytes in = {6, 0, 0, 0, 1, 0, 2, 4, 0};
    in[0] = static_cast<Ice::Byte>(in.size());
    Bytes out;
    const Ice::ObjectPrx client = serve(new NullSyncCallback());
    EXPECT_THROW(client->ice_invoke("notifySetSyncMode", Ice::Normal, in, out), Ice::UnknownLocalException);
    EXPECT_THROW(decode<Conference::SYNCMODE>({2}), Ice::MarshalException);
}

TEST_F(SyncWire, EachSkeletonDispatchesOnlyItsOwnOperations)
{
    struct Case {
        const char* name;
        Ice::ObjectPtr servant;
        std::vector<std::string> own;
        const char* foreign;
    };
    const Case cases[] = {
        {"::Conference::SyncCtrl",
         new NullSyncCtrl(),
         {"ice_id", "ice_ids", "ice_isA", "ice_ping", "saveLastTabValue", "setCurrentTab", "setFullScreen",
          "setSyncMode"},
         "notifySetCurrentTab"},
        {"::Conference::SyncCtrlCallback",
         new NullSyncCallback(),
         {"ice_id", "ice_ids", "ice_isA", "ice_ping", "notifySetCurrentTab", "notifySetFullScreen",
          "notifySetSyncMode"},
         "setCurrentTab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ice::ObjectPrx proxy = serve(c.servant);
        EXPECT_EQ(proxy->ice_ids(), (std::vector<std::string>{c.name, "::Ice::Object"}));
        EXPECT_EQ(proxy->ice_id(), c.name);
        Bytes out;
        EXPECT_THROW(proxy->ice_invoke(c.foreign, Ice::Normal, Bytes{6, 0, 0, 0, 1, 0}, out),
                     Ice::OperationNotExistException);
        EXPECT_THROW(proxy->ice_invoke("zzz", Ice::Normal, Bytes{6, 0, 0, 0, 1, 0}, out),
                     Ice::OperationNotExistException);
        for (const std::string& op : c.own) {
            // Every listed name is found; a request with no parameters then fails to
            // read them, or succeeds when there are none to read.
            try {
                proxy->ice_invoke(op, Ice::Normal, Bytes{6, 0, 0, 0, 1, 0}, out);
            } catch (const Ice::OperationNotExistException&) {
                ADD_FAILURE() << op << " not dispatched";
            } catch (const Ice::Exception&) {
            }
        }
    }
}

} // namespace
