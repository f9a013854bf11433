// The receiving picture's cost per frame: frames of a 1080p desktop whose text window
// scrolls a line at a time, decoded and shown fitted in 1280x720. Beside it in the same
// run, what a plain viewer pays: the same decode plus a rescale and paint of the whole
// picture. Built with everything, run by hand or by scripts/bench-all.sh, never by ctest:
//   QT_QPA_PLATFORM=offscreen build/ci/bin/view_bench [--repeats N]
// Goal: the CPU the picture costs per frame on the GUI thread's behalf (its partial rescale
// and paint) at most half of the plain viewer's decode, rescale and paint. The CPU counted
// is the whole process's: Qt hands a large smooth rescale to its pool threads, so the GUI
// thread's own clock would miss most of it. Exit status 1 when the goal is missed or the
// shown picture differs from a whole rescale.
#include <stdio.h>
#include <string.h>

#include <vector>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "BenchDesktop.h"
#include "meeting/screenshare/codec/AnalyzeSteps.h"
#include "meeting/screenshare/codec/VDecode_imp.h"
#include "meeting/screenshare/codec/VEncode_imp.h"
#include "meeting/screenshare/ui/ImageWidget.h"
#include "screenshare/ui/FakeScreenShare.h"
#include "support/BenchSupport.h"

namespace {
constexpr int kFrames = 24;
const QSize kView(1280, 720);

// The module's part: decodes a frame into the decoder's picture and lends it.
class DecodingShare : public FakeScreenShare {
  public:
    DecodingShare()
    {
        m_decoder.init();
        info.state = Conference::SSST_SHARING;
        info.sharer = 2;
    }
    QImage getScreenImage() override
    {
        const RGBData& p = m_decoder.image();
        if (!p.hasPixels())
            return QImage();
        return QImage(const_cast<uint8_t*>(p.pixels.data()), p.width(), p.height(), p.stride,
                      QImage::Format_RGB32);
    }
    // The changed rectangle; empty when the frame failed.
    QRect decode(const CBuffer& frame)
    {
        if (m_decoder.DecodeAFrame(frame.data(), frame.length()) < 0)
            return QRect();
        const ScreenRect& r = m_decoder.changedRect();
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    VDecode_imp m_decoder;
};

// The plain viewer: the whole picture rescaled and painted for every frame.
class WholeViewer : public QWidget {
  public:
    QImage scaled;
    void show(const QImage& picture)
    {
        scaled = picture.scaled(kView, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        repaint();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, scaled);
    }
};

std::vector<CBuffer> encodeFrames()
{
    std::vector<AnalyzeStepDef*> steps = makeScreenAnalysisPipeline();
    VEncode_imp enc;
    EncodeCfg cfg;
    cfg.analyzeCfg = steps;
    enc.InitEncode(cfg);
    enc.setImgQuality(16);
    std::vector<CBuffer> frames(kFrames + 1);
    bench::Desktop desktop;
    for (int i = 0; i <= kFrames; ++i) {
        desktop.fill(i);
        RGBData src;
        FrameData fd;
        fd.sn = i + 1;
        fd.sharer = 2;
        fd.picture = &src;
        enc.setSourceImage(src, reinterpret_cast<uint8_t*>(desktop.px.data()), bench::W, bench::H);
        enc.EncodeAFrame(frames[size_t(i)], fd);
    }
    enc.reset();
    for (auto* s : steps)
        delete s;
    return frames;
}

struct Costs {
    double decode = 0, show = 0; // CPU seconds of the process over the frames
    double changedShare = 0;     // changed area over the picture's, on average
    QImage shown;
};

// The key frame first (not counted), then every scrolled frame, decoding and showing each.
Costs runOurs(const std::vector<CBuffer>& frames)
{
    DecodingShare share;
    ScreenViewServices services;
    services.share = [&share] { return &share; };
    screenViewer viewer(nullptr, services);
    viewer.resize(kView);
    viewer.show();
    ImageWidget* image = viewer.imageWidget();
    image->setShowMode(ImageWidget::FullDisplay);
    QRect rect = share.decode(frames[0]);
    emit share.s_notifyFameData(2, rect);
    Costs c;
    for (size_t i = 1; i < frames.size(); ++i) {
        double t0 = bench::processCpuSeconds();
        rect = share.decode(frames[i]);
        c.decode += bench::processCpuSeconds() - t0;
        c.changedShare += double(rect.width()) * rect.height() / (double(bench::W) * bench::H);
        t0 = bench::processCpuSeconds();
        emit share.s_notifyFameData(2, rect);
        c.show += bench::processCpuSeconds() - t0;
    }
    c.changedShare /= double(frames.size() - 1);
    c.shown = image->fittedImage().copy();
    return c;
}

Costs runWhole(const std::vector<CBuffer>& frames)
{
    DecodingShare share;
    WholeViewer viewer;
    viewer.resize(kView);
    viewer.QWidget::show();
    share.decode(frames[0]);
    viewer.show(share.getScreenImage());
    Costs c;
    for (size_t i = 1; i < frames.size(); ++i) {
        double t0 = bench::processCpuSeconds();
        share.decode(frames[i]);
        c.decode += bench::processCpuSeconds() - t0;
        t0 = bench::processCpuSeconds();
        viewer.show(share.getScreenImage());
        c.show += bench::processCpuSeconds() - t0;
    }
    c.shown = viewer.scaled.convertToFormat(QImage::Format_RGB32);
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    bench::startWidgetProcess();
    QApplication app(argc, argv);
    int repeats = bench::kRepeats;
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "--repeats") == 0)
            repeats = std::max(bench::kRepeats, atoi(argv[i + 1]));
    const std::vector<CBuffer> frames = encodeFrames();

    Costs ours, whole;
    // One run of each first, not counted: the first touch of the buffers.
    runOurs(frames);
    runWhole(frames);
    std::vector<double> ourDecode, wholeDecode;
    const bench::Paired cpu = bench::repeatPaired(
        repeats,
        [&] {
            ours = runOurs(frames);
            ourDecode.push_back(ours.decode);
            return ours.show / kFrames;
        },
        [&] {
            whole = runWhole(frames);
            wholeDecode.push_back(whole.decode);
            return (whole.decode + whole.show) / kFrames;
        });
    const bench::Stats o = bench::summarize(cpu.ours), w = bench::summarize(cpu.theirs),
                       d = bench::summarize(ourDecode);
    printf("receiving picture, %d frames of a %dx%d desktop scrolling text, fitted in %dx%d, process CPU, "
           "%d runs each:\n",
           kFrames, bench::W, bench::H, kView.width(), kView.height(), repeats);
    printf("  changed area per frame: %.0f%% of the picture\n", 100 * ours.changedShare);
    printf("  decode: %s per frame\n", bench::describe(d, "ms", 1000.0 / kFrames).c_str());
    printf("  ImageWidget (partial rescale and paint): %s per frame\n",
           bench::describe(o, "ms", 1000).c_str());
    printf("  plain viewer (decode, whole rescale and paint): %s per frame\n",
           bench::describe(w, "ms", 1000).c_str());

    bench::Verdict verdict;
    const double psnr =
        bench::psnrRgb32(ours.shown.constBits(), int(ours.shown.bytesPerLine()), whole.shown.constBits(),
                         int(whole.shown.bytesPerLine()), kView.width(), kView.height());
    printf("  shown picture against a whole rescale: PSNR %.1f dB\n", psnr);
    verdict.check(ours.shown.size() == kView && whole.shown.size() == kView, "both show 1280x720");
    // Partial rescales blend their borders a little differently; a stale or misplaced
    // region costs far more.
    verdict.check(psnr >= 30, "the shown picture within 30 dB of a whole rescale");
    verdict.line("view_bench.fitted_frame", bench::figure(1000 * w.median, "ms/frame(whole)"),
                 w.median > 0 ? o.median / w.median : 0, bench::Goal::atMost(0.5));
    return verdict.exitCode();
}
