// Office documents that would cost the office more than any document should, or come out
// of it with pages it could not draw: packages that inflate past the bound are refused
// before the office opens them, a part the office would leave out fails the conversion
// instead of giving an empty page, an empty slide of the document itself stays a page, and
// the office runs under its memory cap.
#include "docconv/office/OfficeArchive.h"
#include "docconv/office/OfficeInstance.h"
#include "docconv/service/CovDoc2EmfThread.h"
#include "docconv/support/ConversionEnv.h"
#include "docconv/support/OfficeDocuments.h"
#include "docconv/support/OfficeWorkerSuite.h"
#include "docconv/support/ZipPackages.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

const ConversionEnv& g_boundsEnv = ConversionEnv::instance();

class OfficeBoundsTest : public OfficeWorkerSuite {
  protected:
    // The package at path made again with each part passed through change (which may drop
    // it by returning false); false when it cannot be read or written.
    static bool
    rewrite(const QString& path, const QString& target,
            const std::function<bool(const QByteArray& name, QByteArray* bytes, zippkg::Part*)>& change)
    {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        QList<zippkg::Part> parts;
        for (const QString& name : OfficeArchive::partNames(&source)) {
            QByteArray bytes;
            if (!OfficeArchive::readPart(&source, name, 64 << 20, &bytes))
                return false;
            zippkg::Part part = zippkg::deflated(name.toUtf8(), bytes);
            if (change(name.toUtf8(), &bytes, &part))
                parts.append(part);
        }
        QFile out(target);
        return !parts.isEmpty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               out.write(zippkg::package(parts)) > 0;
    }
};

officedocs::DeckSlide squareSlide()
{
    officedocs::DeckSlide slide;
    slide.shapes.append({100, 100, 200, 200, "#2040c0"});
    return slide;
}

TEST_F(OfficeBoundsTest, PackagesThatInflatePastTheBoundAreRefusedBeforeTheOfficeOpensThem)
{
    struct Case {
        const char* name;
        QString xml;
        const char* flatSuffix;
        const char* filter;
        const char* part;
        const char* startedLine;
    };
    const Case cases[] = {
        {"bomb.docx", officedocs::textXml({"one page"}), "fodt", "MS Word 2007 XML", "word/document.xml",
         "msword pid="},
        {"bomb.pptx", officedocs::deckXml({squareSlide()}), "fodp", "Impress MS PowerPoint 2007 XML",
         "ppt/slides/slide1.xml", "PPT pid="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString plain = input(QString("plain-") + c.name);
        QString error;
        ASSERT_TRUE(officedocs::store(c.xml, c.flatSuffix, plain, c.filter, QString(), &error))
            << error.toStdString();
        // The part keeps its markup, with 1.1 GB of blanks after its declaration: a
        // document the office would open (and take gigabytes for).
        ASSERT_TRUE(
            rewrite(plain, input(c.name), [&](const QByteArray& name, QByteArray* bytes, zippkg::Part* part) {
                if (name == c.part) {
                    const int declaration = bytes->indexOf("?>") + 2;
                    *part =
                        zippkg::inflating(name, bytes->left(declaration), ' ', 1100, bytes->mid(declaration));
                }
                return true;
            }));
        EXPECT_LT(QFileInfo(input(c.name)).size(), 8 << 20);
        LogCapture log(ConversionEnv::programPath());
        EXPECT_EQ(run(input(c.name)), PagemillRslt::ERR_OPEN_DOC);
        EXPECT_EQ(log.count(QString("the document inflates past 1024 MiB (part %1)").arg(c.part)), 1)
            << log.lines().join('\n').toStdString();
        // Refused before the office was asked for anything.
        EXPECT_EQ(log.count(c.startedLine), 0);
        // The same document without the blanks converts.
        EXPECT_EQ(run(plain), 0);
        EXPECT_EQ(lastRslt.pageFiles.size(), 1);
    }
}

TEST_F(OfficeBoundsTest, SlidesTheOfficeWouldLeaveEmptyFailTheConversionAndEmptySlidesOfTheDeckStay)
{
    // Slide 2 of the deck is empty in the document itself.
    const QString deck = input("three.pptx");
    QString error;
    ASSERT_TRUE(
        officedocs::store(officedocs::deckXml({squareSlide(), officedocs::DeckSlide(), squareSlide()}),
                          "fodp", deck, "Impress MS PowerPoint 2007 XML", QString(), &error))
        << error.toStdString();
    ASSERT_EQ(run(deck), 0);
    ASSERT_EQ(lastRslt.pageFiles.size(), 3);
    const QImage empty(lastRslt.pageFiles.at(1));
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), QColor(Qt::white));
    const QImage first(lastRslt.pageFiles.at(0));
    EXPECT_NE(first.pixelColor(first.width() / 4, first.height() / 3), QColor(Qt::white));

    // The office leaves out a slide part it cannot parse, or one that is missing, and
    // shows an empty page in its place: the conversion fails instead.
    struct Case {
        const char* name;
        std::function<bool(const QByteArray&, QByteArray*, zippkg::Part*)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"cut.pptx",
         [](const QByteArray& name, QByteArray* bytes, zippkg::Part* part) {
             if (name == "ppt/slides/slide3.xml")
                 *part = zippkg::deflated(name, bytes->left(bytes->size() / 2));
             return true;
         },
         "part ppt/slides/slide3.xml is damaged"},
        {"missing.pptx",
         [](const QByteArray& name, QByteArray*, zippkg::Part*) { return name != "ppt/slides/slide3.xml"; },
         "slide 3 of the presentation has no part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rewrite(deck, input(c.name), c.change));
        LogCapture log(ConversionEnv::programPath());
        EXPECT_EQ(run(input(c.name)), PagemillRslt::ERR_OPEN_DOC);
        EXPECT_EQ(log.count(c.reason), 1) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(lastRslt.pageFiles.isEmpty());
    }
}

TEST_F(OfficeBoundsTest, TheOfficeRunsUnderItsMemoryCap)
{
    const QString document = input("capped.docx");
    QString error;
    ASSERT_TRUE(officedocs::store(officedocs::textXml({"capped"}), "fodt", document, "MS Word 2007 XML",
                                  QString(), &error))
        << error.toStdString();
    ASSERT_EQ(run(document), 0);
    const pid_t office = OfficeInstance::instance().processId();
    ASSERT_GT(office, 0);
    QFile limits(QString("/proc/%1/limits").arg(office));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(limits.readAll());
    const QString cap = QString::number(OfficeInstance::kAddressSpaceBytes);
    EXPECT_TRUE(text.contains(QRegularExpression("Max address space +" + cap + " +" + cap + " +bytes")))
        << text.toStdString();
}

} // namespace
