/*
 * Replays the animation of one slide. load() parses the data, sorts the effects into click steps
 * and makes one state per shape; from then on the position is the pair m_step and m_stepTime,
 * moved by the navigation calls or by the timer through advance(). paint() derives the shape
 * states from that position each time before drawing, so a move shows in drawnRect() only after
 * the next paint. Steps and states hold raw pointers into m_fileData, so reset() drops them
 * together with it.
 */
#include "docconv/pptanim/PPTAnimDisplay.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QPainter>
#include <climits>
#include <cmath>

namespace {

// Reals from the file are held to these before they become pixels or milliseconds.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxSlideSide = 16384;
constexpr double kMaxEffectSeconds = 3600;
constexpr int kMaxDrawnSide = 16384;
constexpr qint64 kMaxDrawnPixels = 64LL * 1024 * 1024;
constexpr qint8 kTriggerOnClick = 1;
constexpr qint8 kTriggerAfterPrevious = 3;

// std::clamp would let a NaN through, so callers replace it here before clamping.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// value + 0.5 truncated, after clamping.
double roundHalfUp(double value, double limit)
{
    // Truncation cuts toward zero: 2.5 becomes 3.0 and gives 3, while -2.7 becomes -2.2 and gives
    // -2.
    return std::trunc(std::clamp(finiteOr(value, 0), -limit, limit) + 0.5);
}

int clampToInt(double value)
{
    // The bound of 2^28 keeps the conversion defined and leaves room to add a position and a size
    // in int without overflow.
    return int(std::clamp(value, double(-(1 << 28)), double(1 << 28)));
}

quint32 saturatingAdd(quint32 a, quint32 b)
{
    // Tested before adding, because the unsigned sum would wrap to a small number and make a very
    // long step look short.
    return b > UINT_MAX - a ? UINT_MAX : a + b;
}

// Only -1 marks an exit; every other value, and a null effect, is treated as not an exit.
bool isExit(const PPT_Effect* effect)
{
    return effect && effect->exit == -1;
}

} // namespace

PPTAnimDisplayBase* CreatePPTAnimDisplay()
{
    return new PPTAnimDisplay();
}

PPTAnimDisplay::PPTAnimDisplay(Clock clock) : m_clock(std::move(clock))
{
    connect(&m_timer, &QTimer::timeout, this, &PPTAnimDisplay::slot_AnimTimeout);
    reset();
}

PPTAnimDisplay::~PPTAnimDisplay()
{
    reset();
}

qint64 PPTAnimDisplay::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

quint32 PPTAnimDisplay::effectLengthMs(const PPT_Effect& effect)
{
    // NaN, infinite and negative durations become 0, and an hour is the most. 1.25 s gives 1250
    // ms; fractions of a millisecond are cut off.
    const double seconds = std::clamp(finiteOr(effect.timing.duration, 0), 0.0, kMaxEffectSeconds);
    return quint32(seconds * 1000);
}

void PPTAnimDisplay::reset()
{
    // 1x1 rather than empty, because setViewSize() divides by the slide size.
    m_slideSize = QSize(1, 1);
    m_viewSize = QSize(1, 1);
    m_scale = QSizeF(1, 1);
    m_steps.clear();
    m_states.clear();
    m_fileData.clear();
    m_pageIndex = -1;
    m_page = nullptr;
    m_step = 0;
    m_stepTime = 0;
    m_timer.stop();
    // load() passes through here, so caching has to be switched on again after each load.
    m_keepCache = false;
    // The keys are addresses inside the file data just freed; a later load could reuse an address
    // and be given the wrong picture.
    m_imageCache.clear();
}

bool PPTAnimDisplay::load(int page, const QByteArray& data, int fps)
{
    reset();
    QDataStream stream(data);
    preparePtaStream(stream);
    if (!m_fileData.read(stream))
        return false;
    m_page = m_fileData.findPage(quint16(page));
    if (!m_page) {
        m_fileData.clear();
        return false;
    }
    m_pageIndex = page;
    const double width = std::clamp(finiteOr(m_fileData.head.width, 1), 1.0, kMaxSlideSide);
    const double height = std::clamp(finiteOr(m_fileData.head.height, 1), 1.0, kMaxSlideSide);
    m_slideSize = QSize(int(width + 0.5), int(height + 0.5));
    // Needs m_slideSize set first, since the scale is computed from it. The view starts at slide
    // size, which is a scale of 1.
    setViewSize(m_slideSize);
    buildSteps();
    buildShapeStates();
    // 25 fps gives 40 ms. Zero or negative fps counts as 1, which avoids a division by zero.
    m_timer.setInterval(1000 / std::max(fps, 1));
    gotoStep(0);
    return true;
}

// A click trigger closes both the open group and the step; an after-previous trigger closes only
// the group; other effects join the open group. Triggers 1, 2, 3 lasting 500, 800 and 300 ms give
// one step with two groups of 800 and 300 ms, 1100 ms long.
void PPTAnimDisplay::buildSteps()
{
    m_steps.clear();
    if (!m_page || m_page->effects.isEmpty())
        return;
    AnimStep step;
    AnimGroup group;
    const int count = m_page->effects.size();
    // Runs one turn past the last effect: the null effect there flushes the last group and step.
    for (int i = 0; i <= count; ++i) {
        const PPT_Effect* effect = i < count ? m_page->effects.at(i) : nullptr;
        const qint8 trigger = effect ? effect->timing.triggerType : 0;
        if ((!effect || trigger == kTriggerOnClick || trigger == kTriggerAfterPrevious) &&
            !group.effects.isEmpty()) {
            step.groups.append(group);
            step.length = saturatingAdd(step.length, group.length);
            step.trigger = group.effects.first()->timing.triggerType;
            group = AnimGroup();
        }
        if ((!effect || trigger == kTriggerOnClick) && !step.groups.isEmpty()) {
            // Steps count from 1; step 0 is the position before the first of them.
            step.index = quint32(m_steps.size()) + 1;
            m_steps[step.index] = step;
            step = AnimStep();
        }
        if (!effect)
            break;
        group.effects.append(effect);
        group.length = std::max(group.length, effectLengthMs(*effect));
    }
}

void PPTAnimDisplay::buildShapeStates()
{
    m_states.clear();
    if (!m_page)
        return;
    for (const PPT_Shape* shape : qAsConst(m_page->shapes)) {
        ShapeState state;
        state.shape = shape;
        // A shape that no effect touches keeps the Static mode and is drawn at each paint. With
        // duplicate ids the last shape wins.
        m_states[shape->id] = state;
    }
}

void PPTAnimDisplay::setViewSize(const QSize& size)
{
    if (size == m_viewSize)
        return;
    m_viewSize = size;
    // Each axis has its own scale, so a view of other proportions stretches the slide.
    m_scale = QSizeF(double(m_viewSize.width()) / m_slideSize.width(),
                     double(m_viewSize.height()) / m_slideSize.height());
}

void PPTAnimDisplay::setKeepCache(bool keep)
{
    m_keepCache = keep;
    if (keep)
        preloadCache();
    else
        m_imageCache.clear();
}

bool PPTAnimDisplay::atStart()
{
    return m_step == 0 && m_stepTime == 0;
}

bool PPTAnimDisplay::atEnd()
{
    // Without steps, position (0, 0) is both start and end.
    return m_step >= quint32(m_steps.size()) && m_stepTime >= stepLength(int(m_step));
}

void PPTAnimDisplay::gotoStart()
{
    gotoStep(0);
}

void PPTAnimDisplay::gotoEnd()
{
    gotoStep(unsigned(m_steps.size()));
    // setStepTime() cuts this down to the length of the last step.
    setStepTime(UINT_MAX);
}

void PPTAnimDisplay::gotoStep(unsigned step)
{
    m_step = std::min(step, unsigned(m_steps.size()));
    m_stepTime = 0;
    // Any jump ends playback; play() has to be called again.
    stop();
}

void PPTAnimDisplay::setStepTime(unsigned timeMs)
{
    m_stepTime = std::min(timeMs, stepLength(int(m_step)));
}

unsigned PPTAnimDisplay::stepLength(int step)
{
    if (step <= 0)
        return 0;
    const auto found = m_steps.find(quint32(step));
    return found == m_steps.end() ? 0 : found->second.length;
}

bool PPTAnimDisplay::nextStep()
{
    const unsigned length = stepLength(int(m_step));
    // The first call only finishes the running step, the next one enters the following step: in a
    // 1000 ms step, (1, 300) goes to (1, 1000) and then to (2, 0).
    if (m_stepTime < length) {
        m_stepTime = length;
        return true;
    }
    if (m_step >= quint32(m_steps.size()))
        return false;
    gotoStep(m_step + 1);
    return true;
}

bool PPTAnimDisplay::prevStep()
{
    if (m_step == 0)
        return false;
    --m_step;
    // Lands at the end of the previous step, with its effects finished, not at its start.
    m_stepTime = stepLength(int(m_step));
    stop();
    return true;
}

bool PPTAnimDisplay::advance(int ms)
{
    if (m_step == 0) {
        const auto first = m_steps.find(1);
        if (first != m_steps.end() && first->second.trigger != kTriggerOnClick)
            m_step = 1;
    }
    // Time does not run on into the next step; false tells the timer slot that this one is over.
    if (m_stepTime >= stepLength(int(m_step)))
        return false;
    // A negative span counts as 0, so a clock set back does not rewind. The time may pass the end
    // of the step, 990 + 40 giving 1030 in a 1000 ms step, and computeStates() takes that as
    // finished.
    m_stepTime = saturatingAdd(m_stepTime, quint32(std::max(ms, 0)));
    return true;
}

bool PPTAnimDisplay::rewind(unsigned ms)
{
    if (m_stepTime == 0)
        return false;
    // Stops at the start of the step and never goes back into the one before.
    m_stepTime = ms >= m_stepTime ? 0 : m_stepTime - ms;
    return true;
}

void PPTAnimDisplay::play()
{
    // Set before the timer starts, so that the first tick measures from here and not from an
    // earlier run.
    m_lastTick = now();
    m_timer.start();
    if (m_stepTime == 0)
        m_stepTime = 1;
}

void PPTAnimDisplay::stop()
{
    m_timer.stop();
}

void PPTAnimDisplay::slot_AnimTimeout()
{
    const qint64 tick = now();
    // Subtracting the low 32 bits as unsigned stays right when they wrap between two ticks; a
    // clock set back gives a negative result.
    const qint32 elapsed = qint32(quint32(quint64(tick)) - quint32(quint64(m_lastTick)));
    m_lastTick = tick;
    // Sent before advance(), so the position reached on the previous tick is still announced when
    // this tick finds the step finished.
    emit s_AnimUpdate();
    if (!advance(elapsed)) {
        stop();
        emit s_AnimFnished();
    }
}

void PPTAnimDisplay::computeStates()
{
    // Effects are visited in playing order, so for a shape with several effects the later one that
    // has begun overrides the earlier. With groups of 800 and 300 ms at time 900, the first group
    // is finished and the second is 100 ms into its run.
    for (const auto& [index, step] : m_steps) {
        quint32 groupStart = 0;
        for (const AnimGroup& group : step.groups) {
            for (const PPT_Effect* effect : group.effects) {
                // An effect may name a shape the page lacks; this then creates a state with a null
                // shape, which the drawing code skips.
                ShapeState& state = m_states[effect->shape];
                int phase = 0;
                if (index < m_step) {
                    phase = 2;
                } else if (index > m_step) {
                    phase = 0;
                } else if (m_stepTime > saturatingAdd(groupStart, group.length)) {
                    phase = 2;
                } else if (m_stepTime < groupStart) {
                    phase = 0;
                } else {
                    state.effectLength = effectLengthMs(*effect);
                    state.elapsed = m_stepTime - groupStart;
                    // Effects of a group start together, so one of 500 ms in an 800 ms group
                    // finishes early. One of length 0 is never Moving, so animatedRect() does not
                    // divide by zero.
                    phase = state.elapsed < state.effectLength ? 1 : 2;
                }
                setShapeState(state, effect, phase);
            }
            groupStart = saturatingAdd(groupStart, group.length);
        }
    }
}

void PPTAnimDisplay::setShapeState(ShapeState& state, const PPT_Effect* effect, int phase)
{
    switch (phase) {
    case 0:
        // An effect still to come must not undo an earlier one: if effect 0 brought the shape in
        // and effect 3 will take it out, the shape stays as effect 0 left it.
        if (state.effect && state.effect->index < effect->index)
            return;
        // Before its exit a shape is visible, before its entrance it is not.
        state.mode = isExit(effect) ? ShapeMode::Shown : ShapeMode::Hidden;
        break;
    case 1:
        state.mode = ShapeMode::Moving;
        break;
    default:
        state.mode = isExit(effect) ? ShapeMode::Hidden : ShapeMode::Shown;
        break;
    }
    state.effect = effect;
}

void PPTAnimDisplay::paint(QPainter* painter)
{
    if (!m_page || !painter)
        return;
    // The painter belongs to the caller, so its hint is put back at the end.
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    paintBackground(painter);
    computeStates();
    paintShapes(painter);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void PPTAnimDisplay::paintBackground(QPainter* painter)
{
    const QImage image =
        m_page->background.isEmpty() ? QImage() : scaledImage(m_page->background, m_viewSize);
    // Also reached when the background cannot be decoded or the view exceeds the drawing limits.
    if (image.isNull())
        painter->fillRect(QRect(QPoint(0, 0), m_viewSize), Qt::white);
    else
        painter->drawImage(QPoint(0, 0), image);
}

void PPTAnimDisplay::paintShapes(QPainter* painter)
{
    for (const auto& [id, state] : m_states) {
        if (state.mode == ShapeMode::Hidden || !state.shape)
            continue;
        const QRect rect = animatedRect(state, shapeRect(*state.shape));
        const QImage image = scaledImage(state.shape->picture, rect.size());
        if (!image.isNull())
            painter->drawImage(rect.topLeft(), image);
    }
}

QRect PPTAnimDisplay::drawnRect(quint16 shapeId)
{
    const auto found = m_states.find(shapeId);
    if (found == m_states.end() || !found->second.shape || found->second.mode == ShapeMode::Hidden)
        return QRect();
    return animatedRect(found->second, shapeRect(*found->second.shape));
}

QRect PPTAnimDisplay::shapeRect(const PPT_Shape& shape) const
{
    const double left = roundHalfUp(shape.left, kMaxCoordinate) * m_scale.width();
    const double top = roundHalfUp(shape.top, kMaxCoordinate) * m_scale.height();
    const double width = roundHalfUp(shape.width, kMaxCoordinate) * m_scale.width();
    const double height = roundHalfUp(shape.height, kMaxCoordinate) * m_scale.height();
    // Positions are cut, sizes rounded: 10.6 first becomes 11, and at scale 1.5 that is 16.5,
    // giving 16 as a left edge but 17 as a width.
    return QRect(clampToInt(std::trunc(left)), clampToInt(std::trunc(top)),
                 clampToInt(std::trunc(width + 0.5)), clampToInt(std::trunc(height + 0.5)));
}

QRect PPTAnimDisplay::animatedRect(const ShapeState& state, const QRect& rect) const
{
    if (state.mode != ShapeMode::Moving || !state.effect)
        return rect;
    QRect start = rect;
    QRect end = rect;
    if (isExit(state.effect))
        end.moveLeft(m_viewSize.width());
    else
        start.moveLeft(-rect.width());
    if (state.elapsed == 0)
        return start;
    if (state.elapsed < state.effectLength) {
        // A shape 100 wide resting at 300 enters from -100; halfway through, its left edge is at
        // 400 * 0.5 - 100 = 100.
        const double ratio = double(state.elapsed) / state.effectLength;
        QRect moved = start;
        moved.moveTo(int((end.left() - start.left()) * ratio + start.left()),
                     int((end.top() - start.top()) * ratio + start.top()));
        return moved;
    }
    return end;
}

QImage PPTAnimDisplay::scaledImage(const QByteArray& picture, const QSize& size)
{
    // Bounds the memory a scaled picture can take: 16384 x 4096 is just allowed. The product is
    // taken in 64 bits to avoid overflow.
    if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxDrawnSide ||
        size.height() > kMaxDrawnSide || qint64(size.width()) * size.height() > kMaxDrawnPixels ||
        picture.isEmpty())
        return QImage();
    const auto cached = m_imageCache.find(picture.constData());
    // There is one entry per picture, so another size misses here and replaces the entry below.
    if (cached != m_imageCache.end() && cached->second.size() == size)
        return cached->second;
    QByteArray bytes = picture;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    if (image.size() != size) {
        const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // If scaling fails, the picture is used at its own size.
        if (!scaled.isNull())
            image = scaled;
    }
    if (m_keepCache)
        m_imageCache[picture.constData()] = image;
    return image;
}

void PPTAnimDisplay::preloadCache()
{
    if (!m_keepCache || !m_page)
        return;
    // The results are dropped; the calls are made only to fill the cache. Shapes hidden at the
    // last paint are left out and get cached when first drawn.
    scaledImage(m_page->background, m_viewSize);
    for (const auto& [id, state] : m_states) {
        if (state.mode != ShapeMode::Hidden && state.shape)
            scaledImage(state.shape->picture, shapeRect(*state.shape).size());
    }
}
