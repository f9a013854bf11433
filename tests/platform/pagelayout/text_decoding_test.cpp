// The text of plain-text documents: byte-order marks, UTF-8, and Chinese texts saved
// without a mark in GB18030 or GBK.
#include "platform/pagelayout/TextDecoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainText, DecodedByMarkThenUtf8ThenGb18030)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const QString chinese = QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87\xe6\x96\x87\xe6\x9c\xac");
    const Case cases[] = {
        {"ascii", "plain text\n", "plain text\n"},
        {"utf-8 without mark", "\xe4\xb8\xad\xe6\x96\x87\xe6\x96\x87\xe6\x9c\xac", chinese},
        {"utf-8 with mark", "\xef\xbb\xbf\xe4\xb8\xad\xe6\x96\x87\xe6\x96\x87\xe6\x9c\xac", chinese},
        {"utf-16le with mark", QByteArray("\xff\xfe\x2d\x4e\x87\x65\x87\x65\x2c\x67", 10), chinese},
        {"utf-16be with the mark three times", QByteArray("\xfe\xff\xfe\xff\xfe\xff\x00\x41", 8), "A"},
        {"utf-8 with the mark twice",
         "\xef\xbb\xbf\xef\xbb\xbf"
         "A",
         "A"},
        {"gbk without mark", "\xd6\xd0\xce\xc4\xce\xc4\xb1\xbe", chinese},
        // Four-byte sequences and the euro sign exist only in GB18030, not in GBK.
        {"gb18030 four-byte", "\xa2\xe3\x95\x32\x82\x36", QString::fromUtf8("\xe2\x82\xac\xf0\xa0\x80\x80")},
        {"gbk with ascii lines", "line 1\r\n\xb5\xda\xd2\xbb\xd2\xb3\r\n",
         QString::fromUtf8("line 1\r\n\xe7\xac\xac\xe4\xb8\x80\xe9\xa1\xb5\r\n")},
        // Cut at the size limit inside a character: still UTF-8, the tail is dropped.
        {"utf-8 cut inside a character", "ok \xe4\xb8\xad\xe6\x96", QString::fromUtf8("ok \xe4\xb8\xad")},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodePlainText(c.bytes), c.text) << c.name;
}

} // namespace
