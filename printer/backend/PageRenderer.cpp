/*
 * Loads the whole PDF from memory, then draws one page at a time in ascending order and passes its
 * pixels to writeBgraPng. The first failure ends the run with -1 and the cause in error, if the
 * caller gave one. Page files written earlier stay on disk; in runBackend the JobPages object
 * behind pathFor removes them.
 */
#include "printer/backend/PageRenderer.h"

#include "platform/pagelayout/PageLimits.h"
#include "printer/backend/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

namespace printer {

namespace {
constexpr int kMinDpi = 1;
constexpr int kMaxDpi = 600;
} // namespace

int renderPdfPages(const std::vector<char>& pdf, int dpi, int maxPages,
                   const std::function<std::string(int)>& pathFor,
                   const std::function<void(const RenderedPage&)>& onPage, std::string* error)
{
    if (pdf.empty()) {
        if (error)
            *error = "empty job";
        return -1;
    }
    // The document reads from pdf's buffer without copying it, so pdf must stay unchanged while
    // document lives. The size fits an int because runBackend reads at most 1 GiB.
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    if (!document || document->is_locked()) {
        if (error)
            *error = document ? "document is locked" : "not a PDF document";
        return -1;
    }
    dpi = std::clamp(dpi, kMinDpi, kMaxDpi);
    // A negative maxPages counts as 0 and so ends in the failure below; 12 pages with maxPages 5
    // give 5.
    const int pages = std::min(document->pages(), std::max(maxPages, 0));
    // A job without pages is no document: the conversion must hear of a failure, not of
    // a finished job with nothing in it.
    if (pages <= 0) {
        if (error)
            *error = "no page to render";
        return -1;
    }
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    // On a little-endian machine this format lies in memory as blue, green, red, alpha, the order
    // writeBgraPng expects.
    renderer.set_image_format(poppler::image::format_argb32);
    for (int index = 0; index < pages; ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) {
            if (error)
                *error = "cannot read page " + std::to_string(index + 1);
            return -1;
        }
        // The same pixel limit as the conversion library: a huge page is drawn smaller.
        const poppler::rectf box = page->page_rect(poppler::crop_box);
        // PDF sizes are in points, 72 to the inch: 595 x 842 points at 150 dpi want 1240 x 1755
        // pixels.
        const double wantW = std::ceil(box.width() * dpi / 72.0);
        const double wantH = std::ceil(box.height() * dpi / 72.0);
        // Written as a negated test so that a NaN size, which fails every comparison, is refused
        // too.
        if (!(wantW >= 1 && wantH >= 1 && wantW < 1e7 && wantH < 1e7)) {
            if (error)
                *error = "page " + std::to_string(index + 1) + " has no size";
            return -1;
        }
        const double pageDpi = dpi * pagelimits::capFactor(wantW, wantH);
        // The box ignores the page's rotation but the rendered image follows it, so a quarter turn
        // swaps the expected sides.
        const bool turned =
            page->orientation() == poppler::page::landscape || page->orientation() == poppler::page::seascape;
        const double expectW = (turned ? box.height() : box.width()) * pageDpi / 72.0;
        const double expectH = (turned ? box.width() : box.height()) * pageDpi / 72.0;
        const poppler::image image = renderer.render_page(page.get(), pageDpi, pageDpi);
        // A render the library could not make comes back empty or as a dot: no page.
        if (!image.is_valid() || image.format() != poppler::image::format_argb32 ||
            std::abs(image.width() - expectW) > 2 || std::abs(image.height() - expectH) > 2) {
            if (error)
                *error = "cannot render page " + std::to_string(index + 1);
            return -1;
        }
        const int number = index + 1;
        // pathFor runs before the file is created, so runBackend has the page noted as begun even
        // if writing it fails halfway.
        if (!writeBgraPng(pathFor(number), reinterpret_cast<const unsigned char*>(image.const_data()),
                          image.width(), image.height(), image.bytes_per_row(), error))
            return -1;
        if (onPage)
            onPage(RenderedPage{number, image.width(), image.height()});
    }
    return pages;
}

} // namespace printer
