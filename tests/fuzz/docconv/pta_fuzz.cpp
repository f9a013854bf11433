// Animation page files through the player: read, load, step and paint.
#include "FuzzHarness.h"
#include "docconv/pptanim/PPTAnimDisplay.h"
#include "docconv/support/DocconvFixtures.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietImageWarnings();
    // Wraps the fuzzer's buffer without copying, which holds because every user of it is local to
    // this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    PPT_fileDat file;
    QDataStream stream(bytes);
    preparePtaStream(stream);
    // This first read only finds a page number that exists, since load() takes one; the empty
    // check keeps begin() valid below.
    if (!file.read(stream) || file.pages.empty())
        return 0;
    const int page = file.pages.begin()->first;
    // The clock stands at zero, so time moves only through the calls below and an input replays
    // the same way.
    PPTAnimDisplay player([] { return qint64(0); });
    if (!player.load(page, bytes, 25))
        return 0;
    QImage frame(64, 48, QImage::Format_RGB32);
    QPainter painter(&frame);
    player.setViewSize(frame.size());
    player.setKeepCache(true);
    // Step stepCount() itself is included: a count of 2 visits 0, 1 and 2, while a count of 20
    // stops after step 7.
    for (unsigned step = 0; step <= unsigned(player.stepCount()) && step < 8; ++step) {
        player.gotoStep(step);
        // Half the step's length paints effects midway rather than at their start or end.
        player.setStepTime(player.stepLength(int(step)) / 2);
        player.paint(&painter);
    }
    player.gotoEnd();
    player.paint(&painter);
    player.prevStep();
    player.advance(1000);
    return 0;
}

std::vector<QByteArray> fuzzSeeds()
{
    fixtures::PtaBuilder builder(320, 240, 2);
    builder.page->background = fixtures::pictureBytes(fixtures::filledImage(QSize(8, 6), Qt::blue), "PNG");
    builder.shape(0, QRectF(10, 10, 100, 50),
                  fixtures::pictureBytes(fixtures::filledImage(QSize(4, 2), Qt::red), "PNG"));
    builder.shape(1, QRectF(50, 100, 80, 80),
                  fixtures::pictureBytes(fixtures::filledImage(QSize(4, 4), Qt::green), "JPG"));
    builder.effect(0, 1, 1.0f);
    builder.effect(1, 2, 0.5f, true);
    builder.effect(0, 3, 2.0f);
    builder.effect(1, 1, 0.3f);
    // A builder with nothing added gives the file without shapes or effects.
    fixtures::PtaBuilder empty;
    return {builder.bytes(), empty.bytes()};
}
