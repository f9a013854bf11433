// The package survey that runs before the office opens a document: bounds on what its
// parts inflate to whatever the headers say, damaged directories and parts, and the
// slides a presentation lists with the shapes each draws.
#include "docconv/office/OfficeArchive.h"
#include "docconv/support/ZipPackages.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using zippkg::Part;

// Builds zip packages in memory and checks what `OfficeArchive` says about them, without an
// office. `deck()` gives a sound presentation of seven parts; the damaged and oversized ones are
// made from it by swapping, adding or removing a part, or by changing the finished bytes. Each
// package is read through a `QBuffer`, either for a survey under given limits or for single parts.
// This first constant is the root relationship that leads to the main document.
const QByteArray kRootRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="ppt/presentation.xml"/></Relationships>)";
// The slide list gives only relationship ids; their order here is the slide order, and the parts
// are found through the relationships below.
const QByteArray kPresentation =
    R"(<?xml version="1.0"?><p:presentation xmlns:p="p" xmlns:r="r"><p:sldMasterIdLst/>)"
    R"(<p:sldIdLst><p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId3"/></p:sldIdLst></p:presentation>)";
// The two targets are written differently on purpose of coverage: the first is relative to ppt/,
// the second starts at the package root. Both must resolve, to ppt/slides/slide1.xml and
// ppt/slides/slide2.xml.
const QByteArray kPresentationRels =
    R"(<Relationships><Relationship Id="rId2" Type="slide" Target="slides/slide1.xml"/>)"
    R"(<Relationship Id="rId3" Type="slide" Target="/ppt/slides/slide2.xml"/></Relationships>)";
// A title placeholder, which draws nothing of its own, and a picture.
const QByteArray kSlideWithShapes =
    R"(<p:sld xmlns:p="p"><p:cSld><p:spTree><p:nvGrpSpPr/><p:grpSpPr/>)"
    R"(<p:sp><p:nvSpPr><p:cNvPr id="2"/><p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr></p:sp>)"
    R"(<p:pic><p:nvPicPr/></p:pic></p:spTree></p:cSld></p:sld>)";
// The shape tree holds only its own group properties, so the slide counts as having 0 shapes.
const QByteArray kEmptySlide =
    R"(<p:sld xmlns:p="p"><p:cSld><p:spTree><p:nvGrpSpPr/></p:spTree></p:cSld></p:sld>)";

// Tests depend on the number and order of these parts: seven entries, with slide 2 at index 5.
// Deflated and stored parts are mixed so that both kinds are read.
QList<Part> deck()
{
    return {zippkg::deflated("[Content_Types].xml", "<Types/>"),
            zippkg::deflated("_rels/.rels", kRootRels),
            zippkg::deflated("ppt/presentation.xml", kPresentation),
            zippkg::deflated("ppt/_rels/presentation.xml.rels", kPresentationRels),
            zippkg::deflated("ppt/slides/slide1.xml", kSlideWithShapes),
            zippkg::stored("ppt/slides/slide2.xml", kEmptySlide),
            zippkg::stored("ppt/media/image1.png", QByteArray(3000, 'x'))};
}

// Swaps the part called `name` for the replacement, or appends the replacement if the deck has no
// such part.
QList<Part> deckWith(const QByteArray& name, const Part& replacement)
{
    QList<Part> parts = deck();
    for (Part& part : parts) {
        if (part.name == name)
            part = replacement;
    }
    // After a swap the name is found, so the part is not added twice. The first condition covers a
    // replacement with another name: the search would then miss it and append a second copy.
    if (replacement.name == name &&
        !std::any_of(parts.begin(), parts.end(), [&](const Part& p) { return p.name == name; }))
        parts.append(replacement);
    return parts;
}

OfficeArchive::Survey surveyOf(const QByteArray& bytes, const OfficeArchive::Limits& limits)
{
    QBuffer buffer;
    // `QBuffer` does not take new data while open, so the bytes go in first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return OfficeArchive::survey(&buffer, limits);
}

TEST(OfficeArchive, SurveysBoundsAndDamageBeforeTheOfficeSeesThePackage)
{
    OfficeArchive::Limits small;
    // A bound of 4 MiB lets parts of 5 MiB go past it, which keeps the packages small. The plain
    // deck stays well within both limits.
    small.maxInflatedBytes = 4 << 20;
    small.maxEntries = 20;
    const QByteArray deckBytes = zippkg::package(deck());
    QList<Part> wide = deck();
    // 20 extra parts on top of the deck's 7 make the 27 named in the refusal.
    for (int i = 0; i < 20; ++i)
        wide.append(zippkg::deflated("ppt/media/extra" + QByteArray::number(i) + ".bin", "x"));
    Part liar = zippkg::inflating("ppt/media/fill.bin", "", ' ', 5, "");
    // Only the claimed size changes; the data still inflates to 5 MiB. The survey must count what
    // really comes out.
    liar.size = 100;
    Part boastful = zippkg::stored("ppt/media/claims.bin", "ten bytes.");
    // The reverse: ten real bytes with a claim of 8 MiB, refused for the claim alone.
    boastful.size = 8 << 20;
    QByteArray moved = deckBytes;
    // The end record closes the package with the directory's 4-byte offset and a 2-byte comment
    // length, so the offset starts 6 bytes from the end. It now points 100 bytes past the file.
    // `data()` detaches the copy, so `deckBytes` stays as it was.
    qToLittleEndian<quint32>(quint32(deckBytes.size() + 100), moved.data() + moved.size() - 6);
    QList<Part> noSlidePart = deck();
    // Index 5 is slide 2, which the presentation still lists.
    noSlidePart.removeAt(5);

    struct Case {
        const char* what;
        QByteArray bytes;
        bool archive;
        // Empty: accepted; else a text of the refusal.
        const char* refusal;
    };
    const Case cases[] = {
        {"a deck as written", deckBytes, true, ""},
        {"with 64-bit end records", zippkg::package(deck(), true), true, ""},
        {"a part past the bound, its headers true",
         zippkg::package(deckWith("ppt/media/fill.bin", zippkg::inflating("ppt/media/fill.bin", "", ' ', 5, ""))),
         true, "inflates past 4 MiB (part ppt/media/fill.bin)"},
        {"the same part, its headers claiming 100 bytes", zippkg::package(deckWith(liar.name, liar)), true,
         "inflates past 4 MiB"},
        {"a header claiming more than the bound", zippkg::package(deckWith(boastful.name, boastful)), true,
         "inflates past 4 MiB"},
        {"a stored part past the bound",
         zippkg::package(deckWith("ppt/media/big.bin", zippkg::stored("ppt/media/big.bin", QByteArray(5 << 20, 'b')))),
         true, "inflates past 4 MiB"},
        {"more parts than allowed", zippkg::package(wide), true, "holds 27 parts, more than 20"},
        {"cut before its directory", deckBytes.left(deckBytes.size() / 2), true, "no end of the package's directory"},
        {"a directory outside the file", moved, true, "outside the file"},
        {"a listed slide without its part", zippkg::package(noSlidePart), true, "slide 2 of the presentation has no part"},
        {"a slide cut short",
         zippkg::package(deckWith("ppt/slides/slide1.xml",
                                  zippkg::deflated("ppt/slides/slide1.xml", kSlideWithShapes.left(120)))),
         true, "part ppt/slides/slide1.xml is damaged"},
        {"a slide whose stream ends early",
         [] {
             Part cut = zippkg::deflated("ppt/slides/slide1.xml", kSlideWithShapes);
             // Cuts the compressed stream itself. In the case before, the stream is whole and the
             // markup inside it breaks off.
             cut.data.chop(4);
             return zippkg::package(deckWith(cut.name, cut));
         }(),
         true, "part ppt/slides/slide1.xml is damaged"},
        {"a PDF", QByteArray("%PDF-1.4\n%%EOF\n"), false, ""},
        {"nothing", QByteArray(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OfficeArchive::Survey survey = surveyOf(c.bytes, small);
        // Being an archive and being acceptable are separate answers: the PDF and the empty input
        // are no archives, yet they are not refused.
        EXPECT_EQ(survey.isArchive, c.archive);
        EXPECT_EQ(survey.acceptable, !*c.refusal) << survey.refusal.toStdString();
        EXPECT_TRUE(survey.refusal.contains(QString::fromUtf8(c.refusal))) << survey.refusal.toStdString();
    }
}

TEST(OfficeArchive, ListsTheSlidesAndTheShapesEachDrawsItself)
{
    const OfficeArchive::Survey survey = surveyOf(zippkg::package(deck()), OfficeArchive::Limits());
    ASSERT_TRUE(survey.acceptable) << survey.refusal.toStdString();
    EXPECT_EQ(survey.entries, 7);
    qint64 total = 0;
    for (const Part& part : deck())
        total += qint64(part.size);
    // The sum covers all seven parts, media included, and not just the markup that the survey
    // parses.
    EXPECT_EQ(survey.inflatedBytes, total);
    EXPECT_EQ(survey.listedSlides, 2);
    // The placeholder of slide 1 is left out; slide 2 is empty in the document itself.
    EXPECT_EQ(survey.slideShapes, (QList<int>{1, 0}));

    // A text document lists no slides.
    QList<Part> text = {
        zippkg::deflated("_rels/.rels",
                         QByteArray(kRootRels).replace("ppt/presentation.xml", "word/document.xml")),
        zippkg::deflated("word/document.xml", "<w:document xmlns:w=\"w\"><w:body/></w:document>")};
    // The root relationship now leads to word/document.xml, so there is no slide list to read: the
    // count is -1, not 0.
    const OfficeArchive::Survey document = surveyOf(zippkg::package(text), OfficeArchive::Limits());
    EXPECT_TRUE(document.acceptable);
    EXPECT_EQ(document.listedSlides, -1);
    EXPECT_TRUE(document.slideShapes.isEmpty());
}

// One open buffer serves all the calls in turn, so none may depend on where the last one left the
// read position.
TEST(OfficeArchive, ReadsPartsWithinTheirBound)
{
    QBuffer buffer;
    buffer.setData(zippkg::package(deck()));
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(OfficeArchive::partNames(&buffer).size(), 7);
    QByteArray part;
    ASSERT_TRUE(OfficeArchive::readPart(&buffer, "ppt/presentation.xml", 1 << 20, &part));
    EXPECT_EQ(part, kPresentation);
    // A part longer than the bound is no failure: the call succeeds with the first 10 bytes, which
    // replace what `part` held before. Only a part that is not in the package gives false.
    ASSERT_TRUE(OfficeArchive::readPart(&buffer, "ppt/slides/slide2.xml", 10, &part));
    EXPECT_EQ(part, kEmptySlide.left(10));
    EXPECT_FALSE(OfficeArchive::readPart(&buffer, "ppt/slides/slide9.xml", 10, &part));
}

} // namespace
