// The progress window: its painting, spinner, start checks, stall check, close question
// and result texts, with the message boxes, the free-space query and the process end
// recorded instead of carried out.
#include "UpdateStub.h"
#include "launcher/CmdParamList.h"
#include "launcher/ui/LangText.h"
#include "launcher/ui/LayerDraw.h"
#include "launcher/ui/MainDlg.h"
#include "launcher/ui/RoundTopRegion.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace progresswindow_test {

struct Shown {
    CMainDlg::MessageKind kind;
    QString caption;
    QString text;
};

class ProgressWindowTest : public ProgramDirTest {
  protected:
    void SetUp() override
    {
        CCmdParamList::instance().clear();
        CLangText::instance().SetLanguage("en_US");
    }
    void TearDown() override { CLangText::instance().SetLanguage("en_US"); }

    std::unique_ptr<CMainDlg> makeWindow(bool answerYes = false)
    {
        auto window = std::make_unique<CMainDlg>(programDir.path().toStdString());
        window->messageBox = [this, answerYes](CMainDlg::MessageKind kind, const QString& caption,
                                               const QString& text) {
            shown.push_back({kind, caption, text});
            return answerYes;
        };
        window->exitProcess = [this](int code) { exitCode = code; };
        return window;
    }

    std::vector<Shown> shown;
    int exitCode = -1000;
};

TEST_F(ProgressWindowTest, PaintsTheBandTheBodyAndTheBorder)
{
    auto window = makeWindow();
    window->OnInitDialog();
    EXPECT_EQ(window->windowTitle(), "Preparing meeting environment");
    const QImage image = window->grab().toImage();
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    // The band runs from (83,138,216) at the top to (99,147,247) at its foot.
    const QColor top = at(100, 3);
    const QColor foot = at(100, 38);
    EXPECT_NEAR(top.blue(), 216, 4);
    EXPECT_NEAR(foot.blue(), 247, 4);
    EXPECT_LT(top.red(), foot.red());
    EXPECT_EQ(at(window->width() / 2, window->height() - 8), QColor(225, 233, 236));
    EXPECT_EQ(at(0, 60), QColor(97, 152, 225));
    EXPECT_EQ(at(window->width() - 1, 60), QColor(97, 152, 225));
    EXPECT_EQ(at(window->width() / 2, window->height() - 1), QColor(97, 152, 225));
    // The outline: rounded at the top corners only.
    const QRegion outline = roundTopRegion(window->width(), window->height());
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_TRUE(outline.contains(QPoint(window->width() / 2, 0)));
    EXPECT_TRUE(outline.contains(QPoint(0, 12)));
    EXPECT_TRUE(outline.contains(QPoint(0, window->height() - 1)));
    // The update thread runs without a web server: parameters refused.
    ASSERT_TRUE(waitUntil([&] { return exitCode != -1000; }));
    EXPECT_EQ(exitCode, 2);
}

TEST_F(ProgressWindowTest, SpinnerTurnsAfterTheStatusText)
{
    EXPECT_EQ(std::string({CMainDlg::GetSpinChar(0), CMainDlg::GetSpinChar(1), CMainDlg::GetSpinChar(2),
                           CMainDlg::GetSpinChar(3), CMainDlg::GetSpinChar(7)}),
              "|/-\\\\");
    CCmdParamList::instance().load("-CMDVER=0\n");
    auto window = makeWindow();
    window->OnInitDialog();
    EXPECT_EQ(window->statusLine(), "Querying meeting Information...|");
    std::string seen;
    ASSERT_TRUE(waitUntil([&] {
        const char last = window->statusLine().back().toLatin1();
        if (seen.empty() || seen.back() != last)
            seen += last;
        return seen.size() >= 5;
    }));
    EXPECT_EQ(seen.substr(0, 5), "|/-\\|");
}

TEST_F(ProgressWindowTest, CommandVersionAndDiskSpaceChecks)
{
    CCmdParamList::instance().load("-CMDVER=1\n");
    {
        auto window = makeWindow();
        window->OnInitDialog();
        ASSERT_TRUE(waitUntil([&] { return exitCode != -1000; }));
        EXPECT_EQ(exitCode, 3);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Error");
        EXPECT_EQ(shown[0].text, QString::fromStdString(CLangText::instance().GetText(10)));
    }
    const struct {
        int64_t freeBytes;
        bool warned;
    } cases[] = {{104857599, true}, {104857600, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        CCmdParamList::instance().clear();
        shown.clear();
        exitCode = -1000;
        auto window = makeWindow();
        window->freeBytes = [&](const std::string&) { return c.freeBytes; };
        window->OnInitDialog();
        ASSERT_TRUE(waitUntil([&] { return exitCode != -1000; }));
        const bool warned = !shown.empty() && shown[0].kind == CMainDlg::MessageWarning;
        EXPECT_EQ(warned, c.warned);
        if (warned) {
            EXPECT_EQ(shown[0].caption, "Warning");
            EXPECT_TRUE(
                shown[0].text.startsWith("Your " + programDir.path().chopped(1) + " free space is less"))
                << shown[0].text.toStdString();
        }
    }
}

TEST_F(ProgressWindowTest, ResultTextsInBothLanguages)
{
    auto window = makeWindow();
    const struct {
        const char* language;
        int code;
        std::string errorText;
        const char* bzType;
        int key;
        std::string expected;
    } cases[] = {
        {"en_US", 7, "The meeting server says no", "0", -1, "The meeting server says no"},
        {"en_US", 7, "", "0", 13, ""},
        {"en_US", 13, "", "1", -1, "The classroom does not exist or has been ended!"},
        {"en_US", 13, "", "0", -1, "The meeting does not exist or has been ended!"},
        {"zh_CN", 13, "", "1", -1, "教室不存在或已经结束!"},
        {"zh_CN", 6, "", "0", 12, ""},
        {"en_US", 2, "", "0", 9, ""},
        {"en_US", 14, "", "0", 2, ""},
        {"en_US", -3, "", "0", 2, ""},
        {"en_US", 5, "", "0", 2, ""},
        {"xx_YY", 11, "", "0", 17, "Failed to start the program!"},
        // The run's own account of a failure wins over the text of its code.
        {"en_US", 6, "The disk is full: app.dat could not be written.", "0", -1,
         "The disk is full: app.dat could not be written."},
        {"en_US", 2, "The server evil.example is not trusted", "0", -1,
         "The server evil.example is not trusted"},
        {"en_US", 13, "over", "0", -1, "The meeting does not exist or has been ended!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.code));
        CLangText::instance().SetLanguage(c.language);
        CCmdParamList::instance().load(std::string("-BZTYPE=") + c.bzType + "\n");
        window->SetErrorText(c.errorText);
        const std::string expected = c.key >= 0 ? CLangText::instance().GetText(c.key) : c.expected;
        if (!c.expected.empty()) {
            EXPECT_EQ(expected, c.expected);
        }
        EXPECT_EQ(window->resultText(c.code).toStdString(), expected);
    }
    // Other spellings of the codes select English.
    CLangText::instance().SetLanguage("zh_cn");
    EXPECT_EQ(CLangText::instance().GetText(23), "meeting");
    CLangText::instance().SetLanguage("zh_CN");
    EXPECT_EQ(CLangText::instance().GetText(23), "会议");
    EXPECT_EQ(CLangText::instance().GetText(27), CLangText::instance().GetText(2));
}

// A web server that does not answer: the meeting-information request hangs.
class StalledServerTest : public ProgressWindowTest {
  protected:
    void SetUp() override
    {
        ProgressWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        stub = std::make_unique<UpdateStub>(dir.path().toStdString(), 1);
        ASSERT_TRUE(stub->isRunning());
        stub->script(QJsonDocument(QJsonObject{{"path", "/servlet/getClientAccKey"}, {"delayMs", 20000}})
                         .toJson(QJsonDocument::Compact)
                         .toStdString());
        // Tests trust their loopback stub through the settings, as a user would.
        QFile cfg(programDir.file("UserCfg.ini"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("[CFG]\nTrustedServers=127.0.0.1\n");
        cfg.close();
        CCmdParamList::instance().load("-WEBSVR=127.0.0.1:" + std::to_string(stub->ports().at(0)) +
                                       "\n-MEET=5;k\n");
    }

    QTemporaryDir dir;
    std::unique_ptr<UpdateStub> stub;
};

TEST_F(StalledServerTest, CloseAsksWhileTheUpdateIsSuspended)
{
    auto window = makeWindow(false);
    bool suspendedWhileAsked = false;
    window->messageBox = [&](CMainDlg::MessageKind kind, const QString& caption, const QString& text) {
        shown.push_back({kind, caption, text});
        suspendedWhileAsked =
            window->updateThread().IsSuspended() && window->updateThread().transfer().IsSuspended();
        return shown.size() > 1;
    };
    window->OnInitDialog();
    ASSERT_TRUE(waitUntil([&] { return window->updateThread().isTransferring(); }));
    window->close();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, CMainDlg::MessageQuestion);
    EXPECT_EQ(shown[0].caption, "Warning");
    EXPECT_TRUE(suspendedWhileAsked);
    // No: the update goes on.
    EXPECT_FALSE(window->updateThread().IsSuspended());
    EXPECT_EQ(exitCode, -1000);
    // Yes: the run ends with -1.
    window->close();
    EXPECT_EQ(exitCode, -1);
}

TEST_F(StalledServerTest, ProgressThatDoesNotMoveEndsWithDownloadFailure)
{
    auto window = makeWindow();
    window->setStallPeriodMs(400);
    window->OnInitDialog();
    ASSERT_TRUE(waitUntil([&] { return exitCode != -1000; }));
    EXPECT_EQ(exitCode, 6);
    ASSERT_EQ(shown.size(), 1u);
    // The box names what was being fetched and why it ended; nothing is asked after it.
    EXPECT_EQ(shown[0].text.toStdString(),
              "The download of meetinfo made no progress for a long time and was stopped. Please check your "
              "network is working and try again.");
    // The request is ended with the run, long before the server would have answered it.
    EXPECT_TRUE(waitUntil([&] { return !window->updateThread().transfer().IsRunning(); }, 10000));
    EXPECT_EQ(window->updateThread().failure().kind, UpdateFailureKind::Stalled);
}

TEST(LayerDraw, GradientPiecesAndScaledText)
{
    CLayerDraw drawer;
    drawer.addGradient(edgesRect(0, 0, 10, 100), QColor(0, 0, 0), QColor(200, 100, 50),
                       CLayerDraw::TopToBottom);
    drawer.addText(edgesRect(0, 0, 10, 20), "x");
    QColor start;
    QColor end;
    // The lower half of the band has the colours of the whole band's lower half.
    CLayerDraw::gradientColorsOf(*drawer.layers()[0], edgesRect(0, 50, 10, 100), start, end);
    EXPECT_EQ(start, QColor(100, 50, 25));
    EXPECT_EQ(end, QColor(200, 100, 50));
    CLayerDraw::gradientColorsOf(*drawer.layers()[0], edgesRect(0, 0, 10, 100), start, end);
    EXPECT_EQ(start, QColor(0, 0, 0));
    // A view twice the target's size halves the layers; text is not drawn scaled.
    QImage image(5, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawer.Draw(painter, QRect(0, 0, 5, 50), QRect(0, 0, 10, 100));
    painter.end();
    EXPECT_NE(image.pixelColor(2, 49), QColor(Qt::white));
    EXPECT_EQ(CLayerDraw::mapEdge(50, 0, 100, 0, 50), 25);
    EXPECT_EQ(CLayerDraw::mapEdge(7, 0, 3, 10, 2), 14);
}

} // namespace progresswindow_test
