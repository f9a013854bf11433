// Office documents for tests, written as flat XML and stored in the wanted format by the
// office instance the conversion library starts (the same one the routes then use).
#pragma once

#include "docconv/office/OfficeInstance.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

namespace officedocs {

// Builds office documents as text and turns them into files of a chosen format. The XML builders
// only assemble strings: each starts from a flat OpenDocument skeleton, puts these namespace
// attributes into its root element and fills in the body. The result goes to store(), which writes
// it to a temporary file and asks the shared office instance to convert that file to the target.
// The attribute text begins with a space because it is placed directly behind the element's name.
inline const char* namespaces()
{
    return R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 xmlns:smil="urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0"
 xmlns:anim="urn:oasis:names:tc:opendocument:xmlns:animation:1.0"
 xmlns:script="urn:oasis:names:tc:opendocument:xmlns:script:1.0"
 xmlns:ooo="http://openoffice.org/2004/office"
 xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.3")";
}

// Writes the flat XML next to target and has the instance store it with filter.
inline bool store(const QString& xml, const QString& flatSuffix, const QString& target, const QString& filter,
                  const QString& password = QString(), QString* error = nullptr)
{
    // The suffix is added to the whole target name, so /t/a.docx with fodt gives /t/a.docx.fodt,
    // which cannot collide with the target.
    const QString flat = target + "." + flatSuffix;
    QFile file(flat);
    // On this early return the caller's error text is left as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(xml.toUtf8());
    // Closing flushes the buffered bytes; the office instance would otherwise read an incomplete
    // document.
    file.close();
    QString reason;
    OfficeInstance& office = OfficeInstance::instance();
    // The backend is only used once the instance is known to run, and whichever step fails can put
    // its explanation into the same reason.
    const bool ok =
        office.ensureRunning(&reason) && office.backend()->convert(flat, target, filter, password, &reason);
    // Removed after success and failure alike, so only the target can remain.
    QFile::remove(flat);
    if (error)
        *error = reason;
    return ok;
}

// A text document of the given pages, each holding its line of text.
inline QString textXml(const QStringList& pages)
{
    // The first paragraph uses P and the later ones PB, which breaks the page before itself. Three
    // strings thus give three pages, as long as each fits on one, and no blank page comes first.
    QString body;
    for (int i = 0; i < pages.size(); ++i)
        body += QString("<text:p text:style-name=\"%1\">%2</text:p>")
                    .arg(i == 0 ? "P" : "PB", pages.at(i).toHtmlEscaped());
    // Both values go into a single arg call, which replaces them in one pass. With two chained
    // calls, a page text containing %2 would be taken for a placeholder.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document%1 office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="P" style:family="paragraph"><style:text-properties fo:font-size="28pt"/></style:style>
 <style:style style:name="PB" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/><style:text-properties fo:font-size="28pt"/></style:style>
</office:automatic-styles>
<office:body><office:text>%2</office:text></office:body></office:document>)")
        .arg(namespaces(), body);
}

// A text document whose Basic macro, bound to the document's load event, writes marker.
inline QString macroTextXml(const QString& marker)
{
    // Escaping comes last, after the marker path is in place, so the quotes of the Basic code and
    // any special characters of the path survive as XML text. The path stands inside a Basic
    // string and must not contain a double quote.
    const QString code =
        QString("Sub Main\n  Open \"%1\" For Output As #1\n  Print #1, \"ran\"\n  Close #1\nEnd Sub\n")
            .arg(marker)
            .toHtmlEscaped();
    // The macro leaves a file only if it really ran, so a test can tell from the marker's
    // existence whether loading the document executed it.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document%1 office:mimetype="application/vnd.oasis.opendocument.text">
<office:scripts>
 <office:script script:language="ooo:Basic"><ooo:libraries><ooo:library-embedded ooo:name="Standard"><ooo:module ooo:name="Module1"><ooo:source-code>%2</ooo:source-code></ooo:module></ooo:library-embedded></ooo:libraries></office:script>
 <office:event-listeners><script:event-listener script:language="ooo:script" script:event-name="dom:load" xlink:href="vnd.sun.star.script:Standard.Module1.Main?language=Basic&amp;location=document"/></office:event-listeners>
</office:scripts>
<office:body><office:text><text:p>macro document</text:p></office:text></office:body></office:document>)")
        .arg(namespaces(), code);
}

// A workbook: sheet "Wide" is landscape at 50 % with a header and a black A1; sheet
// "Empty" has nothing in it.
inline QString workbookXml()
{
    // Page settings reach a sheet in three steps: its table style names a master page, which names
    // the page layout with size, scale and margins. Both sheets use the same style, so they differ
    // in content alone. The percent sign in the scale is no placeholder, as no digit follows it.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document%1 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <style:page-layout style:name="pmWide"><style:page-layout-properties fo:page-width="297mm" fo:page-height="210mm" style:print-orientation="landscape" style:scale-to="50%" fo:margin-top="20mm" fo:margin-left="20mm"/><style:header-style><style:header-footer-properties fo:min-height="15mm"/></style:header-style></style:page-layout>
 <style:style style:name="taWide" style:family="table" style:master-page-name="Wide"><style:table-properties table:display="true"/></style:style>
 <style:style style:name="ceBlack" style:family="table-cell"><style:table-cell-properties fo:background-color="#000000"/></style:style>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Default" style:page-layout-name="pmWide"/>
 <style:master-page style:name="Wide" style:page-layout-name="pmWide"><style:header><text:p>HEADER TEXT</text:p></style:header></style:master-page>
</office:master-styles>
<office:body><office:spreadsheet>
 <table:table table:name="Wide" table:style-name="taWide"><table:table-row><table:table-cell table:style-name="ceBlack" office:value-type="string"><text:p>x</text:p></table:table-cell></table:table-row></table:table>
 <table:table table:name="Empty" table:style-name="taWide"><table:table-row><table:table-cell/></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>)")
        .arg(namespaces());
}

struct DeckShape {
    // Points.
    int x, y, w, h;
    // Written with its leading hash, as in #ff0000. The hash is kept for the fill and dropped for
    // the style name, giving cff0000.
    QString color;
};

struct DeckEffect {
    // Zero-based position in the slide's shapes. It is not checked, so a wrong index yields an
    // effect whose target does not exist.
    int shape;
    // "on-click", "with-previous" or "after-previous".
    QString nodeType;
    // "entrance" or "exit".
    QString presetClass;
    // Copied into the document as a label only: the motion written for an effect is the same
    // whatever the preset.
    QString presetId;
};

struct DeckSlide {
    QList<DeckShape> shapes;
    // Kept in playing order, since an effect that is not on-click joins the click step of the one
    // before it.
    QList<DeckEffect> effects;
    bool hidden = false;
    // Draws shape 0 and 1 inside one group.
    bool groupFirstTwo = false;
};

// A deck (of the suite's default slide size) of filled rectangles, with main-sequence effects.
inline QString deckXml(const QList<DeckSlide>& slides)
{
    QString styles;
    QString pages;
    // A set, so a colour used by many shapes still defines its style once.
    QSet<QString> colors;
    for (int s = 0; s < slides.size(); ++s) {
        const DeckSlide& slide = slides.at(s);
        QString shapes;
        for (int k = 0; k < slide.shapes.size(); ++k) {
            const DeckShape& shape = slide.shapes.at(k);
            colors.insert(shape.color);
            // The id joins slide and shape index, so shape 0 of the second slide is s1k0. Effects
            // find their shape by this text, and both places must build it alike.
            const QString rect =
                QString("<draw:rect draw:style-name=\"c%1\" xml:id=\"s%2k%3\" draw:id=\"s%2k%3\" "
                        "svg:x=\"%4pt\" svg:y=\"%5pt\" svg:width=\"%6pt\" svg:height=\"%7pt\"/>")
                    .arg(QString(shape.color).remove('#'))
                    .arg(s)
                    .arg(k)
                    .arg(shape.x)
                    .arg(shape.y)
                    .arg(shape.w)
                    .arg(shape.h);
            // The group is opened by shape 0 and closed by shape 1, so the flag needs a slide with
            // at least two shapes; with one, the element would stay open and the XML would be
            // malformed.
            if (slide.groupFirstTwo && k == 0)
                shapes += "<draw:g>" + rect;
            else if (slide.groupFirstTwo && k == 1)
                shapes += rect + "</draw:g>";
            else
                shapes += rect;
        }
        QString clicks;
        for (const DeckEffect& effect : slide.effects) {
            // An entrance makes its shape visible at once, so the movement can be seen. An exit
            // hides it only at 0.5 s, when the equally long movement has ended.
            const bool entrance = effect.presetClass == "entrance";
            const QString target = QString("s%1k%2").arg(s).arg(effect.shape);
            const QString node =
                QString("<anim:par smil:begin=\"0s\" smil:fill=\"hold\" presentation:node-type=\"%1\" "
                        "presentation:preset-class=\"%2\" presentation:preset-id=\"%3\">"
                        "<anim:set smil:begin=\"%4\" smil:dur=\"0.001s\" smil:fill=\"hold\" "
                        "smil:targetElement=\"%5\" "
                        "smil:attributeName=\"visibility\" smil:to=\"%6\"/>"
                        "<anim:animate smil:dur=\"0.5s\" smil:fill=\"hold\" smil:targetElement=\"%5\" "
                        "smil:attributeName=\"y\" smil:values=\"1+height/2;y\" smil:keyTimes=\"0;1\" "
                        "presentation:additive=\"base\"/></anim:par>")
                    .arg(effect.nodeType, effect.presetClass, effect.presetId, entrance ? "0s" : "0.5s",
                         target, entrance ? "visible" : "hidden");
            // An on-click effect opens a new step of two nested elements; another effect is
            // inserted just before the closing tags of the last step. Effects A on-click, B
            // with-previous and C on-click give one step with A and B and a second with C. The
            // first effect opens a step whatever its type, as there is none to join yet.
            if (effect.nodeType == "on-click" || clicks.isEmpty())
                clicks += "<anim:par smil:begin=\"next\"><anim:par smil:begin=\"0s\">" + node +
                          "</anim:par></anim:par>";
            else
                clicks.insert(clicks.size() - QString("</anim:par></anim:par>").size(), node);
        }
        // Stays empty for a slide without effects, which then carries no timing tree at all.
        QString timing;
        if (!clicks.isEmpty())
            timing = "<anim:par presentation:node-type=\"timing-root\"><anim:seq "
                     "presentation:node-type=\"main-sequence\">" +
                     clicks + "</anim:seq></anim:par>";
        // Slide names count from 1 while the ids inside count from 0: the page named slide1 holds
        // s0k0.
        pages += QString("<draw:page draw:name=\"slide%1\" draw:master-page-name=\"M\" "
                         "draw:style-name=\"%2\">%3%4</draw:page>")
                     .arg(s + 1)
                     .arg(slide.hidden ? "dpHidden" : "dp")
                     .arg(shapes, timing);
    }
    // The styles can only be written now that the slides have been walked and their colours
    // collected. The set has no fixed order, which does no harm because shapes refer to styles by
    // name.
    for (const QString& color : colors)
        styles +=
            QString("<style:style style:name=\"c%1\" style:family=\"graphic\"><style:graphic-properties "
                    "draw:fill=\"solid\" draw:fill-color=\"%2\" draw:stroke=\"none\"/></style:style>")
                .arg(QString(color).remove('#'), color);
    // The slide measures 720 by 540 points without margins, the same unit as the shapes, so a
    // shape at x 360 starts in the middle of the width.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document%1 office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:automatic-styles>
 <style:page-layout style:name="PM"><style:page-layout-properties fo:page-width="720pt" fo:page-height="540pt" fo:margin-top="0" fo:margin-bottom="0" fo:margin-left="0" fo:margin-right="0" style:print-orientation="landscape"/></style:page-layout>
 <style:style style:name="dp" style:family="drawing-page"><style:drawing-page-properties presentation:visibility="visible" draw:fill="solid" draw:fill-color="#ffffff"/></style:style>
 <style:style style:name="dpHidden" style:family="drawing-page"><style:drawing-page-properties presentation:visibility="hidden" draw:fill="solid" draw:fill-color="#ffffff"/></style:style>
 %2
</office:automatic-styles>
<office:master-styles><style:master-page style:name="M" style:page-layout-name="PM"/></office:master-styles>
<office:body><office:presentation>%3</office:presentation></office:body></office:document>)")
        .arg(namespaces(), styles, pages);
}

} // namespace officedocs
