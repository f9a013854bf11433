// The member dialogs against the test control server: a real member module logged in
// there carries their requests, and the server's call-backs drive them.
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/members/MemberLib.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/members/ui/OptionCfgDlg.h"
#include "meeting/members/ui/applyDemoDlg.h"
#include "meeting/members/ui/pstnCallDlg.h"
#include "meeting/members/ui/pstnInfoPage.h"

#include "ServerLogin.h"
#include "support/LocalPeersSuite.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"

#include <Ice/Ice.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <tests/peers/slice/PeerScript.h>

namespace memberdialogspeers_test {

// Drives the telephone, option and presenter dialogs by clicking their real widgets and checks
// both what the server was asked and what the user then sees. The suite shares one set of peer
// processes and one Ice adapter, while each test gets a fresh member module whose call-back
// servant is registered on that adapter. A click travels from dialog to module to server, and the
// server's call-back returns through the servant as a module signal that moves the dialog on. A
// test logs in first, since that supplies the session proxy the requests go through.
constexpr int kMeetId = 4322;
const char* const kCategory = "dlgcat";

// Takes the place of the main window: there is no parent widget, the meeting cannot be stopped or
// left, and system messages are kept so that a test can count them.
class NoMainUi : public fullMeetUi {
  public:
    QWidget* getMainWidget() override { return nullptr; }
    void showSysMsg(const QString& message, uint16_t) override { messages << message; }
    void stopMeeting() override {}
    void leaveMeeting() override {}
    QStringList messages;
};

class MemberDialogsPeers : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    static void SetUpTestSuite()
    {
        // The directory is made before anything else and deleted last, so it exists for the whole
        // life of the peers and the communicator.
        dir_ = new TempProgramDir();
        LocalPeersSuite::SetUpTestSuite();
        // A failed assertion in the base set-up returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        init.properties->setProperty("Ice.Warn.Connections", "0");
        ic_ = Ice::initialize(init);
        // Without a port in the endpoint the system picks a free one, so parallel runs do not
        // collide.
        adapter_ = ic_->createObjectAdapterWithEndpoints("DialogCallbacks", "tcp -h 127.0.0.1");
        adapter_->activate();
    }
    static void TearDownTestSuite()
    {
        ic_->destroy();
        ic_ = nullptr;
        LocalPeersSuite::TearDownTestSuite();
        delete dir_;
    }

    void SetUp() override
    {
        // The unchecked cast makes no remote call; reset() is the first one to reach the script
        // object.
        script_ = ZtPeers::ScriptPrx::uncheckedCast(ic_->stringToProxy(peers_->value("SCRIPT_PROXY")));
        script_->reset();
        MemberPeers p;
        p.loginState = [] { return int(CLoginMgr::LoggedIn); };
        // Read at each call, so the module can be built now although session_ is filled only by
        // loginAtServer().
        p.sessionProxy = [this] { return session_; };
        p.callbackCategory = [] { return std::string(kCategory); };
        p.isWifi = [] { return false; };
        p.netState = [] { return 7; };
        p.updateTermNum = [](int) {};
        lib_ = std::make_unique<MemberLib>(p);
        callbackProxy_ =
            adapter_->add(lib_->getCallbackServant(), Ice::Identity{"ConferenceCallback", kCategory});
        memberdlg::TestModules modules;
        modules.members = lib_.get();
        memberdlg::setModulesForTest(modules);
        fullMeetUi::setInstance(&mainUi_);
        // What the member panel does when a telephone enters bound to a computer.
        QObject::connect(lib_.get(), &CMemberMgr::s_entered, lib_.get(), [this](short id, bool) {
            MemberInfo* m = lib_->getMemberInfo(id);
            if (m && m->member.termType == Conference::TERM_PHONE && m->member.bindID != 0) {
                // The computer's record learns of the telephone first, then the two members are
                // joined; the arguments change places between the two calls.
                lib_->setBindID(m->member.bindID, id);
                lib_->bindMembers(id, m->member.bindID);
            }
        });
    }
    void TearDown() override
    {
        // The dialogs go before the module they use. Posted deferred deletions are carried out
        // here too, as no event loop will run between this and lib_.reset().
        delete pstnCallDlg::current();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fullMeetUi::setInstance(nullptr);
        memberdlg::setModulesForTest({});
        // Ice refuses to add an identity twice, so the next SetUp() needs this one to be free
        // again.
        adapter_->remove(Ice::Identity{"ConferenceCallback", kCategory});
        lib_.reset();
    }

    void loginAtServer(const Conference::StringStringMap& settings)
    {
        Conference::LoginResponse rsp = membertest::loginAtTestServer(
            ic_, script_, peers_->value("CONTROL_PORT"), kMeetId, callbackProxy_, settings);
        // The session is stored before reInit(), so requests the module sends while it initialises
        // already find a proxy.
        session_ = rsp.sessions["ConferenceSession"];
        ASSERT_TRUE(lib_->reInit(rsp));
    }

    // Waits until at least that many logged requests start with prefix. Earlier requests count as
    // well, so a repeated one needs a higher times.
    bool requested(const std::string& prefix, int times = 1)
    {
        return waitUntil(
            [&] {
                int n = 0;
                for (const std::string& r : script_->requests())
                    n += r.rfind(prefix, 0) == 0 ? 1 : 0;
                return n >= times;
            },
            30000, 10);
    }

    static TempProgramDir* dir_;
    static Ice::CommunicatorPtr ic_;
    static Ice::ObjectAdapterPtr adapter_;

    ZtPeers::ScriptPrx script_;
    std::unique_ptr<MemberLib> lib_;
    Ice::ObjectPrx callbackProxy_;
    Ice::ObjectPrx session_;
    NoMainUi mainUi_;
};
TempProgramDir* MemberDialogsPeers::dir_ = nullptr;
Ice::CommunicatorPtr MemberDialogsPeers::ic_;
Ice::ObjectAdapterPtr MemberDialogsPeers::adapter_;

TEST_F(MemberDialogsPeers, CallInWithABindingCodeEndsInTheResultPage)
{
    loginAtServer({{"Op.generatePIN.Result", "4711"}});
    QPointer<pstnCallDlg> d = pstnCallDlg::instance(nullptr, lib_->getMyTermID());
    d->show();
    d->findChild<QRadioButton*>("radioButton_callin")->setChecked(true);
    d->findChild<QRadioButton*>("radioButton_other")->setChecked(true);
    d->findChild<QPushButton*>("start_callIn2")->click();
    auto* desc = d->infoPage()->findChild<QLabel*>("label_desc");
    ASSERT_TRUE(waitUntil([&] { return desc->text().contains("please input:4711"); }));
    ASSERT_TRUE(requested("generatePIN"));

    // Back gives the code up at the server; starting again asks for a fresh one.
    auto* back = d->findChild<QPushButton*>("prev_btn");
    // click() on a disabled button does nothing, and the wait for cancelPIN would then fail
    // without showing why.
    ASSERT_TRUE(back->isEnabled());
    back->click();
    ASSERT_TRUE(requested("cancelPIN"));
    d->findChild<QPushButton*>("start_callIn2")->click();
    // The first generatePIN is still in the request list, so only a count of two proves the fresh
    // one.
    ASSERT_TRUE(requested("generatePIN", 2));
    ASSERT_TRUE(waitUntil([&] { return desc->text().contains("please input:4711"); }));

    // The user dials in with the code: the server enters his telephone bound to this
    // computer.
    ASSERT_NE(script_->dialIn("008613812345678", "4711"), 0);
    auto* result = d->successPage()->findChild<QLabel*>("pstnInfoState");
    // The telephone's entry comes in as s_entered, where the handler from SetUp() binds it to this
    // computer. The page then names the number without its 0086 prefix.
    ASSERT_TRUE(waitUntil([&] { return d->pages()->currentWidget() == d->successPage(); }));
    EXPECT_EQ(result->text().toStdString(), "Voice switched to 13812345678!");
}

TEST_F(MemberDialogsPeers, HostOptionsAndPresenterAnswerReachTheServer)
{
    // Actor 2 makes this client the host, and option bit 1 is already set before the dialog opens.
    loginAtServer({{"Login.Actor", "2"}, {"Login.Options", "1"}});
    ASSERT_TRUE(lib_->isHost());
    OptionCfgDlg::showInstance(nullptr);
    OptionCfgDlg* d = OptionCfgDlg::current();
    d->findChild<QCheckBox*>("ckBox_Invisible")->setChecked(true);
    d->findChild<QPushButton*>("ok_pushButton")->click();
    // Ticking the box must add its bit and keep the one already there: 1 | 0x200 = 513.
    ASSERT_TRUE(requested("changeOption " + std::to_string(1 | 0x200)));

    applyDemoDlg* ask = applyDemoDlg::instance(2, nullptr);
    ask->show();
    ask->findChild<QPushButton*>("giveRight")->click();
    ASSERT_TRUE(requested("allowDemoActor 2 true"));
    // The two dialogs together produce exactly one system message.
    EXPECT_EQ(mainUi_.messages.size(), 1);
}

} // namespace memberdialogspeers_test
