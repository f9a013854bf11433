/*
 * Writes the question export as one HTML stream in a fixed order: head, summary, table heading,
 * one row per question, closing tags. exportToHtml drives that order and owns the file, while
 * writeSummary and writeQuesRow only append to the stream they are given. All of them read the
 * modules from the Sources passed in, and a missing module gives empty texts or zero counts
 * instead of a failed export.
 */
#include "meeting/qa/ansExport.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "platform/TextHelpers.h"

#include <QSaveFile>
#include <QTextStream>

namespace C = Conference;

namespace {

QString exportText(const std::string& utf8)
{
    return escapeRichText(QString::fromStdString(utf8));
}

QString exportNick(const ansExport::Sources& sources, short termId)
{
    // Without a member module the cell stays empty; the row is still written.
    return escapeRichText(sources.members ? sources.members->getNicknameWithHistory(termId) : QString());
}

} // namespace

ansExport::Sources ansExport::Sources::fromRegistry()
{
    Sources sources;
    sources.qa = moduleAs<CNRCMgr>(MODULE_NRTCOMM);
    sources.members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    return sources;
}

void ansExport::writeSummary(QTextStream& out, const Sources& sources)
{
    // Any state but the two answered ones counts as not replied, so notReplied + replied equals
    // all, and published is a part of replied. Three questions in the states not public, published
    // and replying give replied 2, not replied 1, published 1, all 3.
    int notReplied = 0, replied = 0, published = 0, all = 0;
    if (sources.qa) {
        for (const auto& entry : sources.qa->getQuesTable()) {
            const int state = entry.second.deal.state;
            if (state == C::QS_NOT_PUBLIC || state == C::QS_PUBLISHED)
                ++replied;
            else
                ++notReplied;
            if (state == C::QS_PUBLISHED)
                ++published;
            ++all;
        }
    }
    out << QString::fromUtf8("<span style=\" font-family:'宋体'; color:#000000;\">");
    out << tr("The sum of not replyed questions: %1").arg(notReplied) << "<br/>";
    out << tr("The sum of replyed questions: %1").arg(replied) << "<br/>";
    out << tr("The sum of published questions: %1").arg(published) << "<br/>";
    out << tr("The sum of all questions: %1").arg(all) << "<br/>";
    out << "</span>";
}

void ansExport::writeQuesRow(QTextStream& out, const C::QuesInf& ques, const Sources& sources)
{
    // The eight cells must keep the order of the headings %2 to %9 in kHead, or the values stand
    // under the wrong titles.
    static const char* const kRow =
        "<tr><td align=center valign=middle>%1</td><td align=center valign=middle>%2</td><td align=center "
        "valign=middle>%3</td><td align=center valign=middle>%4</td><td align=center "
        "valign=middle>%5</td><td "
        "align=center valign=middle>%6</td><td align=center valign=middle >%7</td><td align=center "
        "valign=middle>%8</td></tr>";
    CNRCMgr* qa = sources.qa;
    const QString type = qa ? qa->getQuesTypeName(QString::fromStdString(ques.ask.typeID)) : QString();
    // One arg() call: a text holding "%2" must not be filled in again.
    out << QString::fromLatin1(kRow).arg(
        escapeRichText(type), exportNick(sources, ques.ask.asker),
        qa ? qa->getQuesTimeText(ques.ask.askTime) : QString(), exportText(ques.ask.content),
        exportNick(sources, ques.deal.dealer), qa ? qa->getQuesTimeText(ques.deal.dealTime) : QString(),
        escapeRichText(qa ? qa->getQuesStateText(ques.deal.state) : QString()),
        exportText(ques.deal.replyContent));
}

bool ansExport::exportToHtml(const QString& path, const Sources& sources)
{
    static const char* const kHead =
        "<TABLE cellspacing=0 cellpadding=10 COLS=8 border=1><tr><td colspan=8  align=center "
        "valign=middle><font "
        "size=8 color=red>%1</td></tr><tr><td align=center valign=middle><font size=4 > %2 </td><td "
        "align=center "
        "valign=middle><font size=4> %3 </td><td align=center valign=middle><font size=4> %4 </td><td "
        "align=center valign=middle><font size=4> %5 </td><td align=center valign=middle><font size=4> %6 "
        "</td><td align=center valign=middle><font size=4> %7 </td><td align=center valign=middle><font "
        "size=4> "
        "%8 </td><td align=center valign=middle><font size=4> %9 </td></tr>";
    // Written beside the target and renamed into place: a failed export leaves the earlier
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        zlog::AnsQues.error("export questions: cannot write %s.", qPrintable(path));
        return false;
    }
    QTextStream out(&file);
    // Must agree with the charset named in the head written next.
    out.setEncoding(QStringConverter::Utf8);
    out << "<HTML><HEAD><meta charset=\"utf-8\"></HEAD><BODY>";
    writeSummary(out, sources);
    out << QString::fromLatin1(kHead).arg(tr("Question export"), tr("Type"), tr("Ask person"), tr("Ask time"),
                                          tr("Ask content"), tr("Deal person"), tr("Deal time"), tr("State"),
                                          tr("Reply content"));
    // Without the module the file still gets zero counts and the heading row, and the export
    // counts as done.
    if (sources.qa)
        for (const auto& entry : sources.qa->getQuesTable())
            writeQuesRow(out, entry.second, sources);
    out << "</TABLE></BODY></HTML>";
    // The stream buffers its text; what is still in the buffer when the file is committed would be
    // missing from it.
    out.flush();
    // QSaveFile remembers a failed write and refuses the commit, so this one check also covers the
    // writes above, which are not tested one by one.
    if (!file.commit()) {
        zlog::AnsQues.error("export questions: writing %s failed.", qPrintable(path));
        return false;
    }
    return true;
}
