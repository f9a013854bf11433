/*
 * Builds the text of question entries as HTML and adds it to the end of a read-only browser.
 * setQuestions clears the document and passes each non-null record to appendQuestion, which gets
 * the markup from entryHtml and inserts it; an empty string from entryHtml means the entry is left
 * out. Nicknames, times and type names come from the callbacks in m_texts, so setTexts has to run
 * before a fill for them to appear.
 */
#include "meeting/qa/ui/quesText.h"

#include "platform/TextHelpers.h"

#include <QTextCursor>

namespace C = Conference;

namespace {

const char* const kGrey = "<p style=\" color:#7c7c7c;margin-top:3px; margin-bottom:0px;margin-left:36px; "
                          "margin-right:0px;text-indent:-36px;\">";
const char* const kBlack = "<p style=\" color:#000000;margin-top:3px; margin-bottom:0px;margin-left:36px; "
                           "margin-right:0px;text-indent:-36px;\">";
const char* const kBlue = "<p style=\" color:#0909c8;margin-top:3px; margin-bottom:0px;margin-left:36px; "
                          "margin-right:0px;text-indent:-36px;\">";
const char* const kSeparator = "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
                               "margin-left:0px; margin-right:0px;\"><br/></p><hr/>";

// A member's text as document text: markup shows literally, line breaks stay.
QString memberText(const std::string& utf8)
{
    // Escaping comes first; in the other order the inserted break tags would be escaped too and
    // show up as text.
    return escapeRichText(QString::fromStdString(utf8)).replace(QLatin1Char('\n'), QLatin1String("<br/>"));
}

} // namespace

quesText::quesText(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    // A click on a link must not make the browser replace the questions with the link's target.
    setOpenLinks(false);
    m_placeholder = tr("None");
    setHtml(QStringLiteral("<p style=\" color:#ff0000;\">") + escapeRichText(m_placeholder) + "</p>");
    // The pages start empty in the page font.
    setHtml(QStringLiteral("<html><body style=\" font-family:'SimSun'; font-size:9pt; font-weight:400; "
                           "font-style:normal;\"></body></html>"));
}

QVariant quesText::loadResource(int type, const QUrl& name)
{
    // Texts of other members must not make the view read files or reach the network.
    if (name.scheme() == QLatin1String("data"))
        return QTextBrowser::loadResource(type, name);
    return QVariant();
}

void quesText::setPlaceholder(const QString& text)
{
    // appendQuestion recognises the placeholder by comparing the document's plain text with this
    // string, so the stored text and the shown text have to match.
    m_placeholder = text;
    clear();
    insertHtml(QStringLiteral("<p style=\" color:#818181;\">") + escapeRichText(text) + "</p>");
}

QString quesText::entryHtml(const C::QuesInf& ques, int mode, bool separator) const
{
    const int state = ques.deal.state;
    // Calling an empty std::function throws, so an unset callback yields empty text instead.
    const auto nick = [this](short t) {
        return m_texts.nickname ? escapeRichText(m_texts.nickname(t)) : QString();
    };
    const auto time = [this](int s) { return m_texts.time ? m_texts.time(s) : QString(); };
    QString html = QLatin1String(kGrey);
    if (separator)
        html += QLatin1String(kSeparator);
    html += nick(ques.ask.asker) + "\t" + time(ques.ask.askTime);
    if (mode == VIEW_PUBLIC) {
        if (state != C::QS_PUBLISHED)
            return QString();
        html += "\t(" + time(ques.deal.dealTime) + " " + tr("publiced") + ")</p>";
        html += kBlack + tr("Question: ") + memberText(ques.ask.content) + "</p>";
        // A question without a type gets no type line; an ID without a typeName callback still
        // gets the line, with an empty name.
        if (!ques.ask.typeID.empty()) {
            const QString name =
                m_texts.typeName ? m_texts.typeName(QString::fromStdString(ques.ask.typeID)) : QString();
            html += kBlack + tr("Type: ") + escapeRichText(name) + "</p>";
        }
        html += kBlue + tr("Answer: ") + memberText(ques.deal.replyContent) + "</p>";
        return html;
    }
    if (mode != VIEW_OWN)
        return QString();
    // A published answer counts in both modes, while one that is not public appears in VIEW_OWN
    // only.
    const bool answered = state == C::QS_NOT_PUBLIC || state == C::QS_PUBLISHED;
    if (!answered && state != C::QS_NOT_REPLIED)
        return QString();
    if (answered)
        html += "\t(" + time(ques.deal.dealTime) + " " + tr("Answered") + ")";
    html += "</p>";
    html += kBlack + tr("Question: ") + memberText(ques.ask.content) + "</p>";
    if (answered)
        html += kBlue + tr("Answer: ") + memberText(ques.deal.replyContent) + "</p>";
    return html;
}

void quesText::appendQuestion(const C::QuesInf& ques, int mode)
{
    if (ques.deal.state == C::QS_DELETED)
        return;
    // The placeholder has to go before the separator is decided: left in place it would count as
    // earlier text, and the first entry would start with a rule.
    if (toPlainText() == m_placeholder)
        clear();
    const QString html = entryHtml(ques, mode, !toPlainText().isEmpty());
    if (html.isEmpty())
        return;
    // A click may have left the text cursor anywhere in the view, so it is moved to the end first.
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    cursor.insertHtml(html);
}

void quesText::setQuestions(const QuesRefs& list, int mode)
{
    clear();
    for (const C::QuesInf* q : list)
        if (q)
            appendQuestion(*q, mode);
    // Reached with an empty list, and also when the records were all null, deleted or in a state
    // the mode leaves out.
    if (toPlainText().isEmpty())
        insertHtml(QStringLiteral("<p style=\" color:#ff0000;\">") + escapeRichText(m_placeholder) + "</p>");
}
