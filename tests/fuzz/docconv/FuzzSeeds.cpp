// Runs a harness's entry over its seeds and fixed mutations of them: every cut, byte
// flips, and extreme values in every 32-bit field.
#include "FuzzHarness.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>

void runSeedsAndMutations(const std::vector<QByteArray>& seeds, FuzzEntry entry)
{
    const auto feed = [entry](const QByteArray& bytes) {
        entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    };
    ASSERT_FALSE(seeds.empty());
    // ZT_FUZZ_SEED_DIR=folder writes the seeds there as a starting corpus for libFuzzer.
    const QString seedDir = qEnvironmentVariable("ZT_FUZZ_SEED_DIR");
    for (size_t i = 0; !seedDir.isEmpty() && i < seeds.size(); ++i) {
        QFile file(QDir(seedDir).filePath(QString("seed%1").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(seeds[i]);
    }
    feed(QByteArray());
    for (const QByteArray& seed : seeds) {
        feed(seed);
        const int stride = std::max(1, int(seed.size() / 400));
        for (int cut = 0; cut < seed.size(); cut += stride)
            feed(seed.left(cut));
        for (int at = 0; at < seed.size(); at += stride) {
            QByteArray flipped = seed;
            flipped[at] = char(flipped[at] ^ 0xFF);
            feed(flipped);
        }
        for (int at = 0; at + 4 <= seed.size(); at += 4 * stride) {
            for (quint32 value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
                QByteArray changed = seed;
                qToLittleEndian<quint32>(value, changed.data() + at);
                feed(changed);
                qToBigEndian<quint32>(value, changed.data() + at);
                feed(changed);
            }
        }
        feed(seed + seed);
    }
}
