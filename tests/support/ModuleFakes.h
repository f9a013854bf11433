// What the module tests share around a module under test: one program directory for the
// whole test program (the settings store keeps the folder it first saw), a member table
// that answers the own terminal and actor (and one that holds members too), a control server's servant on a
// loopback adapter that records each request and answers or refuses it, and that adapter.
#pragma once

#include "meeting/members/MemberLib.h"

#include <Ice/Ice.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The program directory of this test program, made before the settings store exists.
inline QString sharedProgramDir()
{
    static QTemporaryDir* dir = [] {
        auto* made = new QTemporaryDir();
        qputenv("ZENTOR_PROGRAM_DIR", made->path().toUtf8());
        // Removed at the exit, after the settings store (made later, so ended first)
        // wrote its last.
        std::atexit([] { delete dir; });
        return made;
    }();
    return dir->path() + "/";
}

// The member module without a server: the own terminal and actor bits set by the test.
class FakeMemberBase : public MemberLib {
  public:
    explicit FakeMemberBase(short ownTermId = 1) : MemberLib(MemberPeers()), myTermId(ownTermId) {}

    short myTermId;
    unsigned char myActor = 0;

    int getModuleId() override { return 1; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    short getMyTermID() override { return myTermId; }
    unsigned char getMyActor() override { return myActor; }
    bool isNormalActor() override { return myActor == 0; }
};

// The same with a member table the test fills: lookups by terminal id, the whole table
// and the nicknames answer from it.
class FakeMemberTable : public FakeMemberBase {
  public:
    using FakeMemberBase::FakeMemberBase;

    std::map<short, MemberInfo> table;

    MemberInfo* getMemberInfo(short termId) override
    {
        auto it = table.find(termId);
        return it == table.end() ? nullptr : &it->second;
    }
    MembersMap getMembers(bool) override
    {
        MembersMap all;
        for (auto& [id, info] : table)
            all.insert(id, &info);
        return all;
    }
    QString getNickname(short termId) override
    {
        auto it = table.find(termId);
        return it == table.end() ? QString() : QString::fromStdString(it->second.member.nickname);
    }
};

// A control server's interface: records each request as the operation and what
// describe makes of its arguments, then answers with what answer writes, or refuses it
// with the exception set for its operation.
class RecordingCtrl : public Ice::BlobjectAsync {
  public:
    void ice_invoke_async(const Ice::AMD_Object_ice_invokePtr& cb, const std::vector<Ice::Byte>& in,
                          const Ice::Current& current) override
    {
        Ice::InputStream args(current.adapter->getCommunicator(), Ice::Encoding_1_0, in);
        args.startEncapsulation();
        const std::string text = current.operation + describe(current.operation, args);
        Ice::OutputStream out(current.adapter->getCommunicator(), Ice::Encoding_1_0);
        out.startEncapsulation(Ice::Encoding_1_0, Ice::DefaultFormat);
        std::unique_ptr<Ice::UserException> refusal;
        {
            std::lock_guard<std::mutex> lock(mu_);
            requests_.push_back(text);
            auto it = refusals_.find(current.operation);
            if (it != refusals_.end())
                refusal.reset(it->second->ice_clone());
        }
        if (refusal)
            out.writeException(*refusal);
        else
            answer(current.operation, out);
        out.endEncapsulation();
        std::vector<Ice::Byte> bytes;
        out.finished(bytes);
        cb->ice_response(!refusal, bytes);
    }
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(mu_);
        return requests_;
    }
    bool saw(const std::string& request)
    {
        const auto all = requests();
        return std::find(all.begin(), all.end(), request) != all.end();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mu_);
        requests_.clear();
    }
    void refuse(const std::string& operation, const Ice::UserException& ex)
    {
        std::lock_guard<std::mutex> lock(mu_);
        refusals_[operation].reset(ex.ice_clone());
    }

  protected:
    // The arguments of a request as logged after the operation (" a b"); none by default.
    virtual std::string describe(const std::string&, Ice::InputStream&) { return {}; }
    // Writes the results of an accepted request; nothing by default.
    virtual void answer(const std::string&, Ice::OutputStream&) {}

  private:
    std::mutex mu_;
    std::vector<std::string> requests_;
    std::map<std::string, std::unique_ptr<Ice::UserException>> refusals_;
};

// A communicator (encoding 1.0) with one servant on a loopback adapter.
struct LoopbackServant {
    LoopbackServant(const std::string& adapterName, const Ice::ObjectPtr& servant,
                    const std::string& identity)
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        communicator = Ice::initialize(init);
        Ice::ObjectAdapterPtr adapter =
            communicator->createObjectAdapterWithEndpoints(adapterName, "tcp -h 127.0.0.1 -p 0");
        proxy = adapter->add(servant, Ice::stringToIdentity(identity));
        adapter->activate();
    }

    Ice::CommunicatorPtr communicator;
    Ice::ObjectPrx proxy;
};
