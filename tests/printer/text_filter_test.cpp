// The queue's text filter run as the print service runs it: plain text in, PDF out, laid
// out as the conversion lays out text, Chinese kept whatever the text's encoding.
#include "printer/PrinterTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <poppler-document.h>
#include <poppler-page.h>

using namespace printertest;

namespace {

// Move-only because it owns the document, which is null when the bytes did not parse as a PDF;
// text is empty then too.
struct Pdf {
    std::unique_ptr<poppler::document> document;
    std::string text; // of every page, in order
};

// The document reads from the caller's buffer instead of a copy, so `bytes` must outlive the
// returned Pdf. Both tests declare their RunResult first, so it is destroyed last.
Pdf readPdf(const std::string& bytes)
{
    Pdf pdf;
    pdf.document.reset(poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!pdf.document)
        return pdf;
    for (int i = 0; i < pdf.document->pages(); ++i) {
        std::unique_ptr<poppler::page> page(pdf.document->create_page(i));
        const poppler::byte_array utf8 = page->text().to_utf8();
        // Pages are joined without a separator, so positions in the text follow page order.
        pdf.text.append(utf8.begin(), utf8.end());
    }
    return pdf;
}

std::string filterPath()
{
    return driverBuildDir() + "/ztprinter-text";
}

TEST(TextFilter, ChineseTextBecomesA4PdfWithItsCharacters)
{
    ScratchDir scratch;
    const struct {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"gb18030 without mark", "Page one \xb5\xda\xd2\xbb\xd2\xb3\xa3\xba\xc4\xe3\xba\xc3\n"},
        {"utf-8 without mark",
         "Page one \xe7\xac\xac\xe4\xb8\x80\xe9\xa1\xb5\xef\xbc\x9a\xe4\xbd\xa0\xe5\xa5\xbd\n"},
    };
    // Both encodings are checked against the same UTF-8 strings, so the GB18030 bytes pass only if
    // the filter converted them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string file = scratch.path() + "text.txt";
        ASSERT_TRUE(writeFile(file, c.bytes));
        // Arguments follow the CUPS filter order: job id, user, title, copies, options, and a
        // sixth naming the input file.
        const RunResult result = run(filterPath(), {"5", jobUser(), "{1-2}~title", "1", "", file});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const Pdf pdf = readPdf(result.out);
        ASSERT_TRUE(pdf.document) << "no PDF on standard output";
        ASSERT_EQ(pdf.document->pages(), 1);
        std::unique_ptr<poppler::page> page(pdf.document->create_page(0));
        const poppler::rectf box = page->page_rect(poppler::media_box);
        // A4 is 210 x 297 mm, and 210 / 25.4 * 72 gives 595.3 points; one point of rounding is
        // allowed.
        EXPECT_NEAR(box.width(), 595.3, 1.0);
        EXPECT_NEAR(box.height(), 841.9, 1.0);
        EXPECT_NE(pdf.text.find("Page one"), std::string::npos) << pdf.text;
        // The Chinese characters are text in the PDF, not boxes.
        EXPECT_NE(pdf.text.find("\xe7\xac\xac\xe4\xb8\x80\xe9\xa1\xb5"), std::string::npos) << pdf.text;
        EXPECT_NE(pdf.text.find("\xe4\xbd\xa0\xe5\xa5\xbd"), std::string::npos) << pdf.text;
        // CUPS reads page accounting from standard error: page 1, one copy.
        EXPECT_NE(result.err.find("PAGE: 1 1"), std::string::npos);
    }
}

TEST(TextFilter, LongTextFromStandardInputFillsPagesInOrder)
{
    ScratchDir scratch;
    std::string text;
    for (int line = 1; line <= 120; ++line)
        text += "line " + std::to_string(line) + "\n";
    // The shell takes the filter's path as $0 and this file as $1. The filter itself gets five
    // arguments and no file name, which makes it read standard input.
    const std::string file = scratch.path() + "long.txt";
    ASSERT_TRUE(writeFile(file, text));
    // The print service hands the text on standard input when a filter comes first.
    const RunResult result =
        run("/bin/sh", {"-c", "exec \"$0\" 6 user title 1 '' < \"$1\"", filterPath(), file});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Pdf pdf = readPdf(result.out);
    ASSERT_TRUE(pdf.document);
    EXPECT_GE(pdf.document->pages(), 2);
    const size_t first = pdf.text.find("line 1");
    const size_t last = pdf.text.find("line 120");
    EXPECT_NE(first, std::string::npos) << pdf.text;
    EXPECT_NE(last, std::string::npos);
    // npos is the largest size_t, so a lost last line would satisfy this comparison alone; the
    // check above it catches that.
    EXPECT_LT(first, last);
}

} // namespace
