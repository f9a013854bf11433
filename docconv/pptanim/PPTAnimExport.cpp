/*
 * Builds animation pages from a presentation held by the office backend. init() has to come first,
 * since it fixes the document handle, the pixel scale and the temporary folder; each ExportSlide()
 * then adds one page, and saveToFile() writes the pages gathered so far. In fillPage() the effects
 * name the animated shapes, shapeRuns() turns these into ranges, and the backend renders the
 * background and then each range through the same temporary file. A page is stored only if all its
 * pictures succeed.
 */
#include "docconv/pptanim/PPTAnimExport.h"

#include "docconv/office/OfficeBackend.h"
#include "docconv/office/OfficeInstance.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <algorithm>

namespace {

constexpr int kJpegQuality = 85;

struct PresetCode {
    const char* presetId;
    quint16 effectType;
};

// The replay draws every entrance and exit alike; the codes only travel with the page.
const PresetCode kPresetCodes[] = {
    {"ooo-entrance-appear", 1},
    {"ooo-entrance-fly-in", 2},
    {"ooo-entrance-venetian-blinds", 3},
    {"ooo-entrance-box", 4},
    {"ooo-entrance-checkerboard", 5},
    {"ooo-entrance-circle", 6},
    {"ooo-entrance-diamond", 8},
    {"ooo-entrance-dissolve-in", 9},
    {"ooo-entrance-fade-in", 10},
    {"ooo-entrance-peek-in", 12},
    {"ooo-entrance-plus", 13},
    {"ooo-entrance-random-bars", 14},
    {"ooo-entrance-spiral-in", 15},
    {"ooo-entrance-split", 16},
    {"ooo-entrance-stretchy", 17},
    {"ooo-entrance-swivel", 19},
    {"ooo-entrance-wedge", 20},
    {"ooo-entrance-wheel", 21},
    {"ooo-entrance-wipe", 22},
    {"ooo-entrance-zoom", 23},
    {"ooo-exit-disappear", 1},
    {"ooo-exit-fly-out", 2},
    {"ooo-exit-venetian-blinds", 3},
    {"ooo-exit-box", 4},
    {"ooo-exit-checkerboard", 5},
    {"ooo-exit-circle", 6},
    {"ooo-exit-diamond", 8},
    {"ooo-exit-dissolve", 9},
    {"ooo-exit-fade-out", 10},
    {"ooo-exit-random-bars", 14},
    {"ooo-exit-split", 16},
    {"ooo-exit-wipe", 22},
    {"ooo-exit-zoom", 23},
};

// Gives 0 for an id not in the table. Entrances and exits share codes, 2 being both fly-in and
// fly-out, so the direction is carried by the record's exit flag instead.
quint16 effectTypeOf(const QString& presetId)
{
    for (const PresetCode& code : kPresetCodes) {
        if (presetId == QLatin1String(code.presetId))
            return code.effectType;
    }
    return 0;
}

int wholePixels(double value)
{
    return int(value + 0.5);
}

} // namespace

bool imageHasTransparency(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    // Brings every format with alpha to one 32-bit value per pixel, so that the rows can be read
    // as QRgb. An image that has an alpha channel but only opaque pixels still ends in false.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) < 255)
                return true;
        }
    }
    return false;
}

PPTAnimExportBase* CreatePPTAnimExportor()
{
    return new PPTAnimExport;
}

// With 8 shapes and 5, 2, 5 animated, the runs are 2-2, 3-4, 5-5 and 6-7; shapes 0 and 1 get none.
QList<QPair<int, int>> PPTAnimExport::shapeRuns(int shapeCount, const QList<int>& animatedShapes)
{
    QList<int> animated;
    for (int shape : animatedShapes) {
        // A shape with several effects appears several times in the list; a repeat left in would
        // give it a second picture.
        if (shape >= 0 && shape < shapeCount && !animated.contains(shape))
            animated.append(shape);
    }
    std::sort(animated.begin(), animated.end());
    QList<QPair<int, int>> runs;
    for (int k = 0; k < animated.size(); ++k) {
        const int shape = animated.at(k);
        runs.append({shape, shape});
        const int next = k + 1 < animated.size() ? animated.at(k + 1) : shapeCount;
        // Fails for neighbouring animated shapes and for an animated topmost shape, where no
        // static run lies between.
        if (shape + 1 < next)
            runs.append({shape + 1, next - 1});
    }
    return runs;
}

bool PPTAnimExport::effectRecord(const OfficeEffect& effect, int position, PPT_Effect* record)
{
    if (effect.shape < 0)
        return false;
    // The position also counts effects that were skipped, so indexes can have gaps, but they keep
    // rising in playing order, which the player relies on when it compares them.
    record->index = quint16(position);
    record->shape = quint16(effect.shape);
    record->effectType = effectTypeOf(effect.presetId);
    record->exit = effect.presetClass == 2 ? -1 : 0;
    record->timing.triggerType = qint8(effect.triggerType);
    record->timing.duration = float(effect.durationS);
    record->timing.triggerDelayTime = float(effect.delayS);
    record->timing.speed = float(effect.durationS);
    return true;
}

void PPTAnimExport::shrinkPicture(QByteArray& bytes)
{
    QImage image;
    // Bytes that cannot be decoded stay as they are. JPEG has no alpha, so a picture with
    // transparency must not reach the code below.
    if (!image.loadFromData(bytes) || imageHasTransparency(image))
        return;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, "JPG", kJpegQuality) && jpeg.size() < bytes.size())
        bytes = jpeg;
}

bool PPTAnimExport::init(int presentation, const QString& temporaryFolder, int dpi)
{
    m_presentation = presentation;
    // Drops the pages of an earlier export, even if this call then fails.
    m_data.clear();
    m_tmpFolder = temporaryFolder;
    if (!m_tmpFolder.endsWith('/'))
        m_tmpFolder += '/';
    OfficeBackend* office = OfficeInstance::instance().backend();
    if (!office || presentation == 0)
        return false;
    const QSizeF points = office->slideSizePt(presentation);
    if (points.isEmpty())
        return false;
    m_data.head.dpi = float(dpi);
    // Slide sizes come in points of 1/72 inch: 720 pt at 96 dpi gives 960 pixels. fillPage()
    // applies the same scale to the shape bounds.
    m_scale = dpi / 72.0;
    m_data.head.width = float(points.width() * m_scale);
    m_data.head.height = float(points.height() * m_scale);
    return true;
}

bool PPTAnimExport::ExportSlide(int index)
{
    if (index < 0 || m_presentation == 0 || !OfficeInstance::instance().backend())
        return false;
    // Filled outside m_data, so a failed export leaves the pages already there untouched.
    // Exporting an index again replaces its page.
    auto page = std::make_unique<PPT_Page>();
    page->index = quint16(index);
    if (!fillPage(index, page.get()))
        return false;
    m_data.pages[quint16(index)] = std::move(page);
    return true;
}

bool PPTAnimExport::saveToFile(const QString& path)
{
    return savePtaFile(m_data, path);
}

bool PPTAnimExport::readPicture(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    const bool read = file.open(QIODevice::ReadOnly);
    if (read)
        bytes = file.readAll();
    file.close();
    // Removed even when reading failed: the name is used again for the next picture, and a
    // leftover must not be taken for it.
    QFile::remove(path);
    if (!read || bytes.isEmpty())
        return false;
    shrinkPicture(bytes);
    return true;
}

bool PPTAnimExport::fillPage(int index, PPT_Page* page)
{
    OfficeBackend* office = OfficeInstance::instance().backend();
    OfficeSlide slide;
    if (!office->readSlide(m_presentation, index, &slide, nullptr))
        return false;
    // The page stores its flags as -1 for true and 0 for false.
    page->transition.advanceOnClick = slide.transition.advanceOnClick ? -1 : 0;
    page->transition.advanceOnTime = slide.transition.advanceOnTime ? -1 : 0;
    page->transition.advanceTime = float(slide.transition.advanceTimeS);
    page->transition.entryEffect = quint16(slide.transition.transitionType);
    page->transition.hidden = slide.transition.hidden ? -1 : 0;
    page->transition.speed = qint8(slide.transition.speed);

    QList<int> animated;
    for (int k = 0; k < slide.effects.size(); ++k) {
        auto* record = new PPT_Effect;
        // An effect without a top-level shape is left out; its record has not been added to the
        // page yet, so it is freed here.
        if (!effectRecord(slide.effects.at(k), k, record)) {
            delete record;
            continue;
        }
        page->effects.append(record);
        animated.append(record->shape);
    }
    const QString tmpPath = m_tmpFolder + "pptanimtmpout";
    const QSize slidePx(wholePixels(m_data.head.width), wholePixels(m_data.head.height));
    const int shapeCount = slide.shapeBounds.size();
    const QList<QPair<int, int>> runs = shapeRuns(shapeCount, animated);
    // The runs are sorted, so the first one starts at the lowest animated shape; -1 stands for a
    // slide with nothing animated.
    const int hideFrom = runs.isEmpty() ? -1 : runs.first().first;
    if (!office->renderSlide(m_presentation, index, hideFrom, slidePx, tmpPath) ||
        !readPicture(tmpPath, page->background))
        return false;
    for (const auto& run : runs) {
        QRectF united;
        for (int k = run.first; k <= run.second; ++k) {
            const QRectF& bounds = slide.shapeBounds.at(k);
            // A horizontal or vertical line has one side of 0 and still counts; only bounds with
            // no extent at all are passed over, so that they do not stretch the union.
            if (bounds.width() > 0 || bounds.height() > 0)
                united = united.isNull() ? bounds : united.united(bounds);
        }
        auto* shape = new PPT_Shape;
        page->shapes.append(shape);
        // For an animated shape the run starts at the shape itself, so this id equals the shape
        // number in its effects, by which the player matches the two.
        shape->id = quint16(run.first);
        shape->left = float(united.left() * m_scale);
        shape->top = float(united.top() * m_scale);
        shape->width = float(united.width() * m_scale);
        shape->height = float(united.height() * m_scale);
        if (!office->renderShapes(m_presentation, index, run.first, run.second, slidePx.width(), tmpPath) ||
            !readPicture(tmpPath, shape->picture))
            return false;
    }
    return true;
}
