// The server-side conversion client against the local test file server: a real PDF is
// uploaded by the transfer engine, converted by the server and its pages listed; a
// document the server cannot convert ends with the server's error number.
#include "FileServerPeers.h"

#include "meeting/files/FileSvrCoverLib.h"
#include "tests/support/PdfBytes.h"
#include "tests/support/TempProgramDir.h"
#include "tests/support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace serverconversionpeers_test {

class ServerConversionPeers : public FileServerPeersTest<1, false> {
  protected:
    TempProgramDir m_dir;
};

TEST_F(ServerConversionPeers, PdfIsConvertedOnTheServerThatStoredIt)
{
    FileEngineOptions options;
    options.termId = 7;
    const auto alice = s_peers->member(options);
    ASSERT_TRUE(alice->start());
    ShareFile* engine = &alice->engine();
    FileSvrCoverLib cover(
        FileSvrCoverPeers::over([engine] { return engine; }, [options] { return int(options.meetId); }));
    QSignalSpy done(&cover, &FileSvrCover::s_coverSuccess);
    QSignalSpy failedText(&cover, qOverload<QString>(&FileSvrCover::s_coverfailed));
    QSignalSpy failedNumber(&cover, qOverload<int>(&FileSvrCover::s_coverfailed));
    QSignalSpy stages(&cover, &FileSvrCover::s_coverStateChange);
    auto ended = [&] { return !done.isEmpty() || !failedText.isEmpty() || !failedNumber.isEmpty(); };

    const TransFileID pdf(7, "{6a1b}.pdf", 1, 0);
    cover.coverFile(pdf, writeFileIn(m_dir, "three.pdf", QByteArray::fromStdString(makePdf(3, 288, 144))),
                    {});
    ASSERT_TRUE(waitUntil(ended, 120000));
    ASSERT_EQ(done.size(), 1) << (failedText.isEmpty() ? "" : failedText.at(0).at(0).toString().toStdString())
                              << (failedNumber.isEmpty() ? -2 : failedNumber.at(0).at(0).toInt());
    const auto result = done.at(0).at(0).value<DocConverter::DocConvertResponse>();
    ASSERT_EQ(result.fileList.size(), 3u);
    EXPECT_EQ(result.fileList[0], "{6a1b}.pdf.1.png");
    EXPECT_EQ(result.pageWidth, 288);
    EXPECT_EQ(result.pageHeight, 144);
    std::vector<int> seen;
    for (const QList<QVariant>& s : stages)
        seen.push_back(s.at(0).value<FileSvrCover::COVER_INFO>().state);
    EXPECT_NE(std::find(seen.begin(), seen.end(), FileSvrCover::CoverRequested), seen.end());
    EXPECT_FALSE(cover.isFollowing(pdf));

    // A text is no PDF to this server: its conversion error ends the conversion.
    const TransFileID text(7, "{6a1c}.pdf", 1, 0);
    cover.coverFile(text, writeFileIn(m_dir, "plain.pdf", QByteArray(4000, 'x')), {});
    ASSERT_TRUE(waitUntil([&] { return !failedNumber.isEmpty() || !failedText.isEmpty(); }, 120000));
    ASSERT_EQ(failedNumber.size(), 1);
    EXPECT_EQ(failedNumber.at(0).at(0).toInt(), int(FileServer::FS_CONVERSION_FAILED));
    EXPECT_EQ(done.size(), 1);
}

} // namespace serverconversionpeers_test
