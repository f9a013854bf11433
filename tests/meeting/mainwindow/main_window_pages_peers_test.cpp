// The information page, the status answers and the problem report end to end through the
// real router, the test control server and the test log server: a host and an attendee,
// each with the program's member module.
#include "meeting/core/report/LogRWTF.h"
#include "meeting/mainwindow/ExeCmdHandler.h"
#include "meeting/mainwindow/StatusReport.h"
#include "meeting/mainwindow/ui/ConfInfoPage.h"
#include "meeting/mainwindow/ui/HelpErrReportDlag.h"
#include "meeting/members/MemberLib.h"
#include "support/LocalPeersSuite.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/RecordingMember.h"
#include "ui/PageTestSupport.h"

#include <tests/peers/slice/PeerScript.h>

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

namespace mainwindowpagespeers_test {

constexpr int kMeeting = 5160;

// One client: a router session with the member module's call-back published.
struct Client {
    Client(peers::PeerProcesses& processes, int memberId, const char* nickname)
        : member(
              std::make_unique<peers::RecordingMember>(processes.value("ROUTER_PROXY"), memberId, nickname))
    {
        MemberPeers p;
        p.loginState = [] { return 2; };
        p.sessionProxy = [this] { return member->session("ConferenceSession"); };
        p.callbackCategory = [] { return std::string(); };
        p.isWifi = [] { return false; };
        p.netState = [] { return 8; };
        p.updateTermNum = [](int) {};
        members = std::make_unique<MemberLib>(p);
    }
    void login()
    {
        const Ice::ObjectPrx servant = member->publish(members->getCallbackServant(), "ConferenceCallback");
        ASSERT_TRUE(members->reInit(member->login(kMeeting, {{"ConferenceCallback", servant}})));
        ConfInfoPage::Services s = ConfInfoPage::Services::program();
        s.members = [this] { return members.get(); };
        s.properties = [this] { return members->getMeetingProperties(); };
        s.login = [] { return nullptr; };
        s.loginState = [] { return 2; };
        s.sync = [] { return nullptr; };
        page = std::make_unique<ConfInfoPage>(nullptr, s);
        page->initFinishSlot();
    }
    QTextBrowser* agendaBox() const
    {
        const auto found = page->findChildren<QTextBrowser*>(QRegularExpression("^meetingStep"));
        return found.isEmpty() ? nullptr : found.first();
    }

    std::unique_ptr<peers::RecordingMember> member;
    std::unique_ptr<MemberLib> members;
    std::unique_ptr<ConfInfoPage> page;
};

class MainWindowPeers : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        LocalPeersSuite::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        communicator_ = Ice::initialize(init);
    }
    static void TearDownTestSuite()
    {
        communicator_->destroy();
        communicator_ = nullptr;
        LocalPeersSuite::TearDownTestSuite();
        delete dir_;
    }
    void SetUp() override
    {
        ASSERT_NE(peers_, nullptr);
        fullMeetUi::setInstance(&ui_);
        script_ =
            ZtPeers::ScriptPrx::uncheckedCast(communicator_->stringToProxy(peers_->value("SCRIPT_PROXY")));
        script_->reset();
        script_->configure({{"Login.Actor", "2"}, {"Login.Property.subject", "Weekly"}});
        host_ = std::make_unique<Client>(*peers_, 31, "Hana");
        host_->login();
        script_->configure({{"Login.Actor", "0"}});
        attendee_ = std::make_unique<Client>(*peers_, 32, "Ari");
        attendee_->login();
    }
    void TearDown() override
    {
        attendee_.reset();
        host_.reset();
        fullMeetUi::setInstance(nullptr);
    }
    bool requested(const std::string& prefix)
    {
        return waitUntil(
            [&] {
                for (const std::string& r : script_->requests())
                    if (r.rfind(prefix, 0) == 0)
                        return true;
                return false;
            },
            30000, 20);
    }

    static TempProgramDir* dir_;
    static Ice::CommunicatorPtr communicator_;
    FakeUi ui_;
    ZtPeers::ScriptPrx script_;
    std::unique_ptr<Client> host_;
    std::unique_ptr<Client> attendee_;
};
TempProgramDir* MainWindowPeers::dir_ = nullptr;
Ice::CommunicatorPtr MainWindowPeers::communicator_;

TEST_F(MainWindowPeers, TheHostsAgendaReachesTheOtherClient)
{
    ASSERT_TRUE(host_->members->isHost());
    ASSERT_FALSE(attendee_->members->isHost());
    QTextBrowser* hostBox = host_->agendaBox();
    ASSERT_NE(hostBox, nullptr);
    hostBox->setPlainText("1. Budget\n2. <Plan> & more");
    host_->page->findChild<QToolButton*>("commitModify")->click();
    ASSERT_TRUE(requested("setAgenda"));
    ASSERT_TRUE(waitUntil([&] { return attendee_->page->getInfoValue(9) == "1. Budget\n2. <Plan> & more"; }));
    EXPECT_TRUE(attendee_->agendaBox()->toPlainText().startsWith("1. Budget\n2. <Plan> & more"));
    EXPECT_TRUE(ui_.messages.contains("The Host updated Meeting agenda!"));
}

TEST_F(MainWindowPeers, TheServersStatusRequestAndShowCommandGetFullAnswers)
{
    StatusReportResponder responder;
    responder.connectMembers(attendee_->members.get());

    // The host asks for the attendee's status; the server relays the request.
    QSignalSpy status(host_->members.get(), &CMemberMgr::s_getUserStatusRsp);
    host_->members->getUserStatus(attendee_->member->termID(), 0);
    ASSERT_TRUE(waitUntil([&] { return status.count() == 1; }));
    const auto report = status.at(0).at(0).value<Conference::StringStringMap>();
    EXPECT_EQ(report.size(), 14u);
    for (const char* key :
         {"sysInfo", "networkType", "delayInfo", "cpuNuclear", "totalMemory", "availMemory"})
        EXPECT_EQ(report.count(key), 1u) << key;
    EXPECT_EQ(report.at("valueTime"), "0");
    EXPECT_EQ(report.at("delayInfo"), "[]");

    Ice::AsyncResultPtr call =
        script_->begin_conferenceCallback(attendee_->member->termID(), "exeCmd", {"show"});
    ASSERT_TRUE(waitUntil([&] { return call->isCompleted(); }));
    const std::string answer = script_->end_conferenceCallback(call);
    EXPECT_EQ(QString::fromStdString(answer), ExeCmdHandler::instance().execute("show"));
    EXPECT_NE(answer.find("[getec]"), std::string::npos) << answer;
}

TEST_F(MainWindowPeers, AProblemReportReachesTheControlServerAndTheLogServer)
{
    logRWTF::Hooks hooks;
    hooks.logDir = dir_->path() + "reportlog";
    hooks.ownThread = false;
    hooks.meetId = [] { return kMeeting; };
    logRWTF store(hooks);
    store.setLogServer("127.0.0.1:" + QByteArray::fromStdString(peers_->value("LOG_PORT")));

    HelpErrReportDlag::Services s = HelpErrReportDlag::Services::program();
    s.members = [this] { return attendee_->members.get(); };
    s.meetId = [] { return kMeeting; };
    s.capture = [](QWidget*) {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    };
    s.submit = [&store](logRsp::userReport* report) { emit store.s_userRsp(report); };
    s.confirmSent = [](QWidget*) {};
    auto* dialog = new HelpErrReportDlag(nullptr, s);
    dialog->show();
    auto* box = dialog->findChild<QTextBrowser*>("inputInformation");
    box->setPlainText("The sound breaks up");
    dialog->findChild<QToolButton*>("getPicButton")->click();
    dialog->findChild<QLineEdit*>("lineEdit")->setText("ari@example.com");
    dialog->subMitSlot();

    EXPECT_TRUE(requested("sendFeedback \"The sound breaks up"));
    const QString received = QString::fromStdString(peers_->value("LOG_DIR")) + "/received.log";
    EXPECT_TRUE(waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents();
            QFile file(received);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("usrReport");
        },
        60000, 50))
        << "no user report at the log server";
}

} // namespace mainwindowpagespeers_test
