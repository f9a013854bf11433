#include "printer/backend/PageRenderer.h"

#include "printer/backend/PngWriter.h"

#include <algorithm>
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
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    if (!document || document->is_locked()) {
        if (error)
            *error = document ? "document is locked" : "not a PDF document";
        return -1;
    }
    dpi = std::clamp(dpi, kMinDpi, kMaxDpi);
    const int pages = std::min(document->pages(), std::max(maxPages, 0));
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_argb32);
    for (int index = 0; index < pages; ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) {
            if (error)
                *error = "cannot read page " + std::to_string(index + 1);
            return -1;
        }
        const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
        if (!image.is_valid() || image.format() != poppler::image::format_argb32) {
            if (error)
                *error = "cannot render page " + std::to_string(index + 1);
            return -1;
        }
        const int number = index + 1;
        if (!writeBgraPng(pathFor(number), reinterpret_cast<const unsigned char*>(image.const_data()),
                          image.width(), image.height(), image.bytes_per_row(), error))
            return -1;
        if (onPage)
            onPage(RenderedPage{number, image.width(), image.height()});
    }
    return pages;
}

} // namespace printer
