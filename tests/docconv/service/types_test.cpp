// Document kinds by extension and the user message of every result code.
#include "docconv/service/PagemillTypes.h"

#include <gtest/gtest.h>

namespace {

// Checks two lookups against tables: a path to its document kind number, and a result code to its
// user message. Both loops use EXPECT rather than ASSERT, so a wrong row is reported with its path
// or code and the remaining rows still run.
TEST(DocType, KindsByTheLastExtensionOfTheName)
{
    struct Case {
        const char* path;
        int kind;
    };
    // The later rows fix the edges: a dot in a folder name does not count, a name that is just
    // .pdf still gives 5, and a trailing space turns docx into 7. The literal with two UTF-8 bytes
    // is split because the hex escape would otherwise take the following c as one more digit.
    const Case cases[] = {
        {"/d/a.doc", 0},
        {"/d/a.Docx", 0},
        {"/d/a.dot", 0},
        {"/d/a.dotx", 0},
        {"/d/a.rtf", 0},
        {"/d/a.odt", 0},
        {"/d/a.ppt", 1},
        {"/d/a.PPTX", 1},
        {"/d/a.pps", 1},
        {"/d/a.ppsx", 1},
        {"/d/a.ODP", 1},
        {"/d/a.xls", 2},
        {"/d/a.xlsx", 2},
        {"/d/a.xlt", 2},
        {"/d/a.xltx", 2},
        {"/d/a.xlw", 2},
        {"/d/a.xlwx", 2},
        {"/d/a.ods", 2},
        {"/d/a.et", 3},
        {"/d/a.ett", 3},
        {"/d/a.wps", 3},
        {"/d/a.wpt", 3},
        {"/d/a.dps", 3},
        {"/d/a.dpt", 3},
        {"/d/a.txt", 4},
        {"/d/a.log", 4},
        {"/d/a.INI", 4},
        {"/d/a.PDF", 5},
        {"/d/a.bmp", 6},
        {"/d/a.png", 6},
        {"/d/a.jpg", 6},
        {"/d/a.JPEG", 6},
        {"/d/a.gif", 7},
        {"/d/a.tar.gz", 7},
        {"/d/v1.2/readme", 7},
        {"/d/noext", 7},
        {"", 7},
        {"/d/a.", 7},
        {"/d/.pdf", 5},
        {"/d/a.pdf.exe", 7},
        {"a.docx ", 7},
        {"/d/a.d\xc3\xb6"
         "c",
         7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(docType(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(PagemillErrToStrTest, MessagesOfEveryCode)
{
    // Shared by the codes that have no message of their own, which include 0, 42 and -1.
    const char* generic = "Document conversion exception!";
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, generic},
        {1, generic},
        {2, "Document conversion module is not installed!"},
        {3, "Unable to find a program to convert this document!"},
        {4, "Unable to start LibreOffice to convert this document (Maybe it is not installed completely)!"},
        {5, generic},
        {6, "Document conversion timeout!"},
        {7, generic},
        {8, "Failed to get document conversion results!"},
        {9, generic},
        {10,
         "Failed to open document, please check whether the file is corrupted, or the file is encrypted!"},
        {11, generic},
        {42, generic},
        {-1, generic},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagemillErrToStr(PagemillRslt::COVER_ERR_DEF(c.code)), QString(c.text)) << c.code;
}

} // namespace
