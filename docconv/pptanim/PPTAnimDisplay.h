// The animation player. Every effect plays as a straight horizontal fly-in from the
// left edge or fly-out to the right edge over its duration.
#pragma once

#include "docconv/pptanim/PPTAnimDisplayBase.h"
#include "docconv/pptanim/PPT_fileDat.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QTimer>
#include <functional>
#include <map>

// play() needs a running event loop in this object's thread, since the timer ticks arrive through
// it; advance() and paint() can be driven without one.
class PPTAnimDisplay : public PPTAnimDisplayBase {
    Q_OBJECT
  public:
    // Wall-clock milliseconds since the epoch; tests inject their own.
    using Clock = std::function<qint64()>;

    // Effects that start at the same moment; length is that of the longest. The pointers lead into
    // m_fileData.
    struct AnimGroup {
        QList<const PPT_Effect*> effects;
        quint32 length = 0;
    };
    // Groups that run one after another, so length is their sum, held at the largest quint32.
    struct AnimStep {
        quint32 index = 0;
        qint16 trigger = 2;
        QList<AnimGroup> groups;
        quint32 length = 0;
    };
    // Static means no effect has set the shape yet; it is drawn just like Shown.
    enum class ShapeMode { Static = 0, Shown = 1, Moving = 2, Hidden = 3 };
    struct ShapeState {
        const PPT_Shape* shape = nullptr;
        ShapeMode mode = ShapeMode::Static;
        const PPT_Effect* effect = nullptr;
        // This and elapsed are written only when the effect's group is running, so they mean
        // something only while mode is Moving.
        quint32 effectLength = 0;
        quint32 elapsed = 0;
    };

    explicit PPTAnimDisplay(Clock clock = Clock());
    ~PPTAnimDisplay() override;

    bool load(int page, const QByteArray& data, int fps) override;
    int page() override { return m_pageIndex; }
    void reset() override;
    int stepCount() override { return int(m_steps.size()); }
    void setViewSize(const QSize& size) override;
    QSize viewSize() override { return m_viewSize; }
    void setKeepCache(bool keep) override;
    bool keepCache() override { return m_keepCache; }
    bool atStart() override;
    bool atEnd() override;
    void gotoStart() override;
    void gotoEnd() override;
    void gotoStep(unsigned step) override;
    void setStepTime(unsigned timeMs) override;
    // 0 for step 0 and for a step that does not exist.
    unsigned stepLength(int step) override;
    int currentStep() override { return int(m_step); }
    unsigned stepTime() override { return m_stepTime; }
    bool nextStep() override;
    bool prevStep() override;
    bool advance(int ms) override;
    bool rewind(unsigned ms) override;
    void play() override;
    void stop() override;
    bool isPlaying() override { return m_timer.isActive(); }
    void paint(QPainter* painter) override;

    const std::map<quint32, AnimStep>& steps() const { return m_steps; }
    int timerIntervalMs() const { return m_timer.interval(); }
    // The rectangle a shape is drawn in at the current position (after a paint).
    QRect drawnRect(quint16 shapeId);
    static quint32 effectLengthMs(const PPT_Effect& effect);

  private slots:
    void slot_AnimTimeout();

  private:
    void buildSteps();
    void buildShapeStates();
    void computeStates();
    // phase is 0 before the effect, 1 while it runs and 2 once it is over.
    void setShapeState(ShapeState& state, const PPT_Effect* effect, int phase);
    void paintBackground(QPainter* painter);
    void paintShapes(QPainter* painter);
    QRect shapeRect(const PPT_Shape& shape) const;
    QRect animatedRect(const ShapeState& state, const QRect& rect) const;
    QImage scaledImage(const QByteArray& picture, const QSize& size);
    void preloadCache();
    qint64 now() const;

    Clock m_clock;
    int m_pageIndex = -1;
    PPT_fileDat m_fileData;
    // Points into m_fileData; null means that nothing is loaded.
    PPT_Page* m_page = nullptr;
    QSize m_slideSize{1, 1};
    QSize m_viewSize{1, 1};
    // View pixels per slide pixel, across and down.
    QSizeF m_scale{1, 1};
    quint32 m_step = 0;
    quint32 m_stepTime = 0;
    // Keys run from 1 without gaps, so size() is also the number of the last step.
    std::map<quint32, AnimStep> m_steps;
    // The order of the ids is the painting order: higher ids cover lower ones.
    std::map<quint16, ShapeState> m_states;
    QTimer m_timer;
    // Clock reading of the last tick, or of play(); meaningful only during playback.
    qint64 m_lastTick = 0;
    bool m_keepCache = false;
    // Keyed by the address of the encoded bytes, so entries hold only as long as the current
    // m_fileData.
    std::map<const void*, QImage> m_imageCache;
};
