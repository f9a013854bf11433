// Plain text laid out on pages, so the conversion's text pages and the virtual printer's
// text jobs look alike: A4 at 120 dpi (992 x 1403 pixels), 96-pixel margins, an 18-pixel
// monospaced font (characters it lacks, such as Chinese, come from the system's fallback
// fonts), lines wrapped at word boundaries or anywhere.
#pragma once

#include <QSizeF>
#include <QString>
#include <QTextDocument>

class QPainter;

class TextPages {
  public:
    static constexpr int kPageWidthPx = 992;
    static constexpr int kPageHeightPx = 1403;
    static constexpr int kMarginPx = 96;
    static constexpr int kFontPx = 18;
    static constexpr int kDpi = 120;
    // Text beyond this is never laid out: 300 pages hold far less.
    static constexpr qint64 kMaxTextBytes = 8 * 1024 * 1024;

    explicit TextPages(const QString& text);
    TextPages(const TextPages&) = delete;
    TextPages& operator=(const TextPages&) = delete;

    // At least 1: an empty text is one blank page.
    int pageCount() const;
    // Paints page (from 1) onto a painter whose unit is the page's pixel; the painter's
    // device is not cleared.
    void paintPage(QPainter* painter, int page) const;

  private:
    QSizeF m_content;
    QTextDocument m_document;
};
