/*
 * Opens a PDF through poppler and writes single pages out as picture files. open() builds the
 * document and the renderer as locals and moves them into the members only when both exist, so the
 * other calls can test the members to see whether a file is open. renderPage() works out the
 * resolution from page one on each call, lowers it if the wanted page is too large, and saves the
 * bitmap. Failures give false and a text in m_lastError, which a later success does not clear.
 */
#include "docconv/pdf/CPdfCtrl.h"

#include "docconv/pages/MetafilePicture.h"
#include "meeting/core/base/ModuleLog.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

namespace {

constexpr double kBaseDpi = 120.0;
constexpr double kA4ShortPt = 595.28;
constexpr double kA4LongPt = 841.89;

void popplerMessage(const std::string& message, void*)
{
    zlog::VPrnt.detail("poppler: %s", message.c_str());
}

} // namespace

CPdfCtrl::CPdfCtrl()
{
    // Poppler's error hook is global to the process, so it is set once however many objects are
    // made, even from several threads.
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(popplerMessage, nullptr); });
}

CPdfCtrl::~CPdfCtrl()
{
    close();
}

double CPdfCtrl::resolutionForFirstPage(double widthPt, double heightPt)
{
    const double shorter = std::min(widthPt, heightPt);
    // Negated so that NaN also ends at the base resolution. A shorter side of 1190.56 pt gives 120
    // * 595.28 / 1190.56 = 60 dpi.
    if (!(shorter > kA4LongPt))
        return kBaseDpi;
    return kBaseDpi * kA4ShortPt / shorter;
}

bool CPdfCtrl::open(const QString& path)
{
    if (m_document || m_renderer)
        close();
    try {
        std::unique_ptr<poppler::document> document(
            poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
        // A locked document does load, but its pages cannot be read without the password, so it
        // counts as a failed open.
        if (!document || document->is_locked()) {
            m_lastError = tr("Open file failed!");
            return false;
        }
        auto renderer = std::make_unique<poppler::page_renderer>();
        // Must stay in step with Format_RGB888 in renderPage(), which reads these bytes directly.
        renderer->set_image_format(poppler::image::format_rgb24);
        renderer->set_paper_color(0xffffffff);
        renderer->set_render_hint(poppler::page_renderer::antialiasing, true);
        renderer->set_render_hint(poppler::page_renderer::text_antialiasing, true);
        m_document = std::move(document);
        m_renderer = std::move(renderer);
        return true;
    } catch (...) {
        close();
        m_lastError = tr("There is a unknown exception during open the file!");
        return false;
    }
}

void CPdfCtrl::close()
{
    m_renderer.reset();
    m_document.reset();
}

int CPdfCtrl::pageCount() const
{
    return m_document ? m_document->pages() : 0;
}

bool CPdfCtrl::renderPage(int page, const QString& path, QSize* size)
{
    if (!m_document || !m_renderer) {
        m_lastError = "The file is not opened!";
        return false;
    }
    if (page <= 0 || page > pageCount()) {
        m_lastError = QString("Err pageid:%1").arg(page);
        return false;
    }
    try {
        std::unique_ptr<poppler::page> first(m_document->create_page(0));
        std::unique_ptr<poppler::page> current(m_document->create_page(page - 1));
        if (!first || !current)
            throw std::runtime_error("page");
        const poppler::rectf firstBox = first->page_rect(poppler::crop_box);
        double dpi = resolutionForFirstPage(firstBox.width(), firstBox.height());
        // The first page fixes the resolution; a much larger later page is still held to
        // the per-page pixel limit.
        const poppler::rectf box = current->page_rect(poppler::crop_box);
        // Points are 1/72 inch: 595.28 pt at 120 dpi is 992.13, rounded up to 993 pixels.
        const double wantW = std::ceil(box.width() * dpi / 72.0);
        const double wantH = std::ceil(box.height() * dpi / 72.0);
        // Written so that NaN fails too; the upper bound keeps the int conversions below in range.
        if (!(wantW >= 1 && wantH >= 1 && wantW < 1e7 && wantH < 1e7))
            throw std::runtime_error("page box");
        const QSize capped = capPageSize(QSize(int(wantW), int(wantH)));
        // The smaller ratio makes both sides fit and keeps the proportions.
        if (capped.width() < int(wantW) || capped.height() < int(wantH))
            dpi = dpi * std::min(double(capped.width()) / wantW, double(capped.height()) / wantH);
        const poppler::image bitmap = m_renderer->render_page(current.get(), dpi, dpi);
        if (!bitmap.is_valid())
            throw std::runtime_error("render");
        // QImage only wraps the bitmap's memory, so bitmap must outlive image.
        const QImage image(reinterpret_cast<const uchar*>(bitmap.const_data()), bitmap.width(),
                           bitmap.height(), bitmap.bytes_per_row(), QImage::Format_RGB888);
        if (image.isNull() || !image.save(path, nullptr, -1))
            throw std::runtime_error("save");
        if (size)
            *size = image.size();
        return true;
    } catch (...) {
        m_lastError = QString("Convert pdf page %1 fails!").arg(page);
        return false;
    }
}
