/*
 * Lays a plain text out once as a paged QTextDocument and paints single pages of it. The
 * constructor fixes font, wrapping and page size before the text goes in; counting and painting
 * then share that one layout.
 */
#include "platform/pagelayout/TextPages.h"

#include <QFont>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

TextPages::TextPages(const QString& text)
    : m_content(kPageWidthPx - 2 * kMarginPx, kPageHeightPx - 2 * kMarginPx)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(kFontPx);
    m_document.setDefaultFont(font);
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    m_document.setDocumentMargin(0);
    m_document.setPageSize(m_content);
    m_document.setPlainText(text);
}

int TextPages::pageCount() const
{
    return std::max(1, m_document.pageCount());
}

void TextPages::paintPage(QPainter* painter, int page) const
{
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The document is one tall strip: page 2 starts at 1403 - 2 * 96 = 1211, so the painter moves
    // by 96 - 1211 = -1115 and that slice lands at the margin.
    const qreal top = (page - 1) * m_content.height();
    painter->translate(kMarginPx, kMarginPx - top);
    // drawContents is not const, but it only paints.
    const_cast<QTextDocument&>(m_document).drawContents(painter, QRectF(QPointF(0, top), m_content));
    painter->restore();
}
