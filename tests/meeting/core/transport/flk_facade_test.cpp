// The media-transport facade: log routing into the program log, the scope trace, the
// formatter and the client-report proxy slot.
#include "meeting/core/transport/FlkFacade.h"

#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <Ice/Ice.h>

#include <stdexcept>

namespace flkfacade_test {

class FlkFacade : public ProgramDirTest {
  protected:
    // The library's own log reaches the program log only once FLKInit registered it.
    static void SetUpTestSuite() { ASSERT_TRUE(FLKInit(false)); }
    static void TearDownTestSuite()
    {
        FLKStop();
        FLKClean();
    }

    LogCapture log{programDir.path()};
};

TEST(FormatText, KeepsUpTo1499CharactersAndDropsLongerOrEmptyResults)
{
    struct Row {
        size_t length;
        size_t expected;
    };
    for (const Row& row : {Row{1, 1}, Row{1498, 1498}, Row{1499, 1499}, Row{1500, 0}, Row{4000, 0}}) {
        const std::string text(row.length, 'a');
        EXPECT_EQ(formatText("%s", text.c_str()).size(), row.expected) << row.length;
    }
    EXPECT_EQ(formatText("%s", ""), "");
    EXPECT_EQ(formatText("selfTermID: %d", -2), "selfTermID: -2");
}

TEST_F(FlkFacade, TraceWritesInAndOutToBothLogsAndCutsTheKeptName)
{
    ASSERT_TRUE(log.isOpen());
    const std::string longName(300, 'n');
    {
        FlkTrace trace(longName.c_str(), "detail text");
        EXPECT_STREQ(trace.name, longName.substr(0, 255).c_str());
    }
    const QString full = QString::fromStdString(longName);
    const QString cut = QString::fromStdString(longName.substr(0, 255));
    EXPECT_EQ(log.count("INF [Ferrylink] " + full + " in"), 1);
    EXPECT_EQ(log.count("INF [Ferrylink] detail text"), 1);
    EXPECT_EQ(log.count("INF [Ferrylink] " + cut + " out"), 1);
    EXPECT_EQ(log.count(full + " out"), 0);
    // The library's copies arrive through its log call-back at its level 4.
    EXPECT_EQ(log.count("KEY [MS] " + full + " in"), 1);
    EXPECT_EQ(log.count("KEY [MS] detail text"), 1);
    EXPECT_EQ(log.count("KEY [MS] " + cut + " out"), 1);
}

TEST_F(FlkFacade, TraceWithoutDetailWritesOneLineEachWayAndClosesOnException)
{
    try {
        FlkTrace trace("Traced::op", nullptr);
        EXPECT_EQ(log.count("[Ferrylink]"), 1);
        EXPECT_EQ(log.count("[MS]"), 1);
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(log.count("[Ferrylink] Traced::op out"), 1);
    EXPECT_EQ(log.count("[MS] Traced::op out"), 1);
}

TEST_F(FlkFacade, LibraryLinesKeepTheirModuleTagLevelAndText)
{
    OutLogCallback out;
    out.Log(4, "flkmod", "50% done %s");
    out.Log(2, "other", "warned");
    out.Assert("x > 0", "C:\\build\\src\\stream.cpp", 12);
    out.Assert("y", "plain.cpp", 7);
    EXPECT_EQ(log.count("KEY [flkmod] 50% done %s"), 1);
    EXPECT_EQ(log.count("WRN [other] warned"), 1);
    EXPECT_EQ(log.count("ERR [x > 0] assertion failed: stream.cpp(12)"), 1);
    EXPECT_EQ(log.count("ERR [y] assertion failed: plain.cpp(7)"), 1);
}

TEST_F(FlkFacade, ClientReportProxyIsReplacedOnlyWhenItDiffers)
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    Ice::CommunicatorHolder ich(init);
    const MS::ClientReportPrx first =
        MS::ClientReportPrx::uncheckedCast(ich->stringToProxy("report:tcp -h 127.0.0.1 -p 9"));
    const MS::ClientReportPrx second =
        MS::ClientReportPrx::uncheckedCast(ich->stringToProxy("other:tcp -h 127.0.0.1 -p 9"));
    const int base = first->__getRef();

    FLKSetClientReportProxy(first, 3);
    EXPECT_EQ(first->__getRef(), base + 1);
    FLKSetClientReportProxy(first, 3);
    EXPECT_EQ(first->__getRef(), base + 1);
    EXPECT_EQ(flkClientReportProxy(), first);
    FLKSetClientReportProxy(second, -1);
    EXPECT_EQ(first->__getRef(), base);
    EXPECT_EQ(flkClientReportProxy(), second);
    EXPECT_EQ(log.count("[Ferrylink] FLKSetClientReportProxy in"), 3);
    EXPECT_EQ(log.count("[Ferrylink] selfTermID: -1"), 1);
    FLKSetClientReportProxy(MS::ClientReportPrx(), 0);
}

} // namespace flkfacade_test
