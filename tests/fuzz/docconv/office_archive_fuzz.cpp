// Office packages as they arrive, before the office opens them: the directory, the
// 64-bit end records, the parts inflated and bounded whatever their headers claim, the
// markup check, and the slide list with each slide's shapes.
#include "FuzzHarness.h"
#include "docconv/office/OfficeArchive.h"
#include "docconv/support/ZipPackages.h"

#include <QBuffer>
#include <cstdlib>

// Hostile bytes are expected to be refused, so a refusal is no failure; the run aborts only when a
// result breaks a bound that the limits or the survey itself promise.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    // The cap of 1,048,576 bytes is applied before the cast, so a larger size_t never reaches int.
    buffer.setData(reinterpret_cast<const char*>(data), int(std::min<size_t>(size, 1 << 20)));
    buffer.open(QIODevice::ReadOnly);
    OfficeArchive::Limits limits;
    limits.maxInflatedBytes = 1 << 20;
    limits.maxEntries = 2000;
    const OfficeArchive::Survey survey = OfficeArchive::survey(&buffer, limits);
    // One byte over the limit is tolerated in a survey that gives up: 1,048,577 passes there, but
    // an accepted archive must stay at or below 1,048,576.
    if (survey.inflatedBytes > limits.maxInflatedBytes + 1 ||
        (survey.acceptable && survey.isArchive && survey.inflatedBytes > limits.maxInflatedBytes))
        std::abort();
    // A negative slide count skips this check; otherwise an accepted package with three listed
    // slides needs three shape entries.
    if (survey.listedSlides >= 0 && survey.acceptable && survey.slideShapes.size() != survey.listedSlides)
        std::abort();
    QByteArray part;
    // The result is ignored because a missing part leaves the array empty, which also meets the
    // 65,536-byte bound.
    OfficeArchive::readPart(&buffer, "_rels/.rels", 1 << 16, &part);
    if (part.size() > (1 << 16))
        std::abort();
    OfficeArchive::partNames(&buffer);
    return 0;
}

std::vector<QByteArray> fuzzSeeds()
{
    // The seeds' links must agree: this part leads to ppt/presentation.xml, whose rId2 resolves
    // through the slide relationships to slides/slide1.xml.
    const QByteArray rels = "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" "
                            "Target=\"ppt/presentation.xml\"/></Relationships>";
    const QByteArray presentation = "<p:presentation xmlns:p=\"p\" xmlns:r=\"r\"><p:sldIdLst><p:sldId "
                                    "r:id=\"rId2\"/></p:sldIdLst></p:presentation>";
    const QByteArray slideRels =
        "<Relationships><Relationship Id=\"rId2\" Target=\"slides/slide1.xml\"/></Relationships>";
    const QByteArray slide = "<p:sld xmlns:p=\"p\"><p:cSld><p:spTree><p:sp><p:nvSpPr><p:nvPr><p:ph/></p:nvPr>"
                             "</p:nvSpPr></p:sp><p:pic/></p:spTree></p:cSld></p:sld>";
    const QList<zippkg::Part> deck = {zippkg::deflated("_rels/.rels", rels),
                                      zippkg::deflated("ppt/presentation.xml", presentation),
                                      zippkg::stored("ppt/_rels/presentation.xml.rels", slideRels),
                                      zippkg::deflated("ppt/slides/slide1.xml", slide)};
    QList<zippkg::Part> inflating = deck;
    inflating.append(zippkg::inflating("word/document.xml", "<w:document>", ' ', 2, "</w:document>"));
    return {zippkg::package(deck), zippkg::package(deck, true), zippkg::package(inflating)};
}
