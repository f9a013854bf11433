// The MJPEG decoder and the H.264 encoder and decoder on real pictures.
#include "Tessel.h"
#include "external/tessel/TestPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
}

namespace {

using Bytes = std::vector<uint8_t>;

Bytes i420Of(const Bytes& bgra, int w, int h)
{
    Bytes out(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, w, h)));
    EXPECT_TRUE(fmtCov(AV_PIX_FMT_BGRA, bgra.data(), AV_PIX_FMT_YUV420P, out.data(), w, h, false));
    return out;
}

struct EncoderDeleter {
    void operator()(void* h) const { closeEncH264(h); }
};
struct DecoderDeleter {
    void operator()(void* h) const { closeDecH264(h); }
};
using EncoderPtr = std::unique_ptr<void, EncoderDeleter>;
using DecoderPtr = std::unique_ptr<void, DecoderDeleter>;

EncoderPtr openEncoder(int w, int h, float crf, int bitrate = 0)
{
    return EncoderPtr(openEncH264(w, h, 1, crf, bitrate, 15, 16000, "superfast", "zerolatency", "high444"));
}

struct Encoded {
    Bytes data;
    bool key = false;
};

Encoded encode(void* enc, const Bytes& picture, int fmt, int w, int h, bool demandKey)
{
    Encoded e;
    int type = demandKey ? 1 : 3;
    e.data.resize(picture.size() + 1024);
    int n = encodeH264(enc, fmt, picture.data(), w, h, &type, e.data.data(), static_cast<int>(e.data.size()));
    EXPECT_GT(n, 0);
    e.data.resize(n > 0 ? static_cast<size_t>(n) : 0);
    e.key = type == 1;
    return e;
}

class TesselCoders : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { initCoder(); }
};

TEST_F(TesselCoders, MjpgFrameDecodes)
{
    const int w = 640, h = 480;
    Bytes src = pictest::bgraPicture(w, h);
    Bytes jpeg = pictest::jpegPicture(src, w, h);
    ASSERT_GT(jpeg.size(), 100u);
    void* dec = openDecMjpg();
    ASSERT_NE(dec, nullptr);
    int length = -1, dw = 0, dh = 0, fmt = -1;
    const uint8_t* pic = decodeMjpg(dec, AV_PIX_FMT_YUVJ420P, jpeg.data(), static_cast<int>(jpeg.size()),
                                    &length, &dw, &dh, &fmt);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    EXPECT_EQ(length, getPicSize(fmt, w, h));
    Bytes bgra(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, w, h)));
    ASSERT_TRUE(fmtCov(fmt, pic, AV_PIX_FMT_BGRA, bgra.data(), w, h, false));
    EXPECT_GE(pictest::psnrBgra(src.data(), bgra.data(), w, h), 30);

    // A cut-off or garbage frame gives no picture and leaves the decoder usable.
    std::mt19937 rng(7);
    Bytes garbage(5000);
    for (auto& b : garbage)
        b = static_cast<uint8_t>(rng());
    EXPECT_EQ(decodeMjpg(dec, 0, garbage.data(), static_cast<int>(garbage.size()), &length, &dw, &dh, &fmt),
              nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(decodeMjpg(dec, 0, jpeg.data(), 0, &length, &dw, &dh, &fmt), nullptr);
    EXPECT_NE(decodeMjpg(dec, 0, jpeg.data(), static_cast<int>(jpeg.size()), &length, &dw, &dh, &fmt),
              nullptr);
    closeDecMjpg(dec);
}

// Frames go through the encoder and decoder in order: a demanded key frame is one, the
// others are not, and every decoded picture is close to its source.
TEST_F(TesselCoders, H264RoundTripWithForcedKeyFrame)
{
    const int w = 320, h = 180;
    EncoderPtr enc = openEncoder(w, h, 23);
    ASSERT_TRUE(enc);
    EXPECT_EQ(getEncWidth(enc.get()), w);
    EXPECT_EQ(getEncHeight(enc.get()), h);
    DecoderPtr dec(openDecH264());
    ASSERT_TRUE(dec);
    for (int i = 0; i < 12; ++i) {
        Bytes src = pictest::bgraPicture(w, h, i);
        bool demand = i == 0 || i == 7;
        // BGRA input is converted by the encoder itself; I420 goes in copied from the caller's
        // memory or written into the encoder's own picture.
        Encoded e;
        if (i % 3 == 1) {
            e = encode(enc.get(), src, AV_PIX_FMT_BGRA, w, h, demand);
        } else if (i % 3 == 0) {
            e = encode(enc.get(), i420Of(src, w, h), AV_PIX_FMT_YUV420P, w, h, demand);
        } else {
            uint8_t* own = encoderPictureH264(enc.get());
            ASSERT_NE(own, nullptr);
            ASSERT_TRUE(fmtCov(AV_PIX_FMT_BGRA, src.data(), AV_PIX_FMT_YUV420P, own, w, h, false));
            int type = demand ? 1 : 3;
            e.data.resize(src.size());
            const int n = encodeH264(enc.get(), AV_PIX_FMT_YUV420P, own, w, h, &type, e.data.data(),
                                     static_cast<int>(e.data.size()));
            ASSERT_GT(n, 0) << i;
            e.data.resize(static_cast<size_t>(n));
            e.key = type == 1;
        }
        EXPECT_EQ(e.key, demand) << i;
        int dw = 0, dh = 0;
        ASSERT_TRUE(decodeH264(dec.get(), e.data.data(), static_cast<int>(e.data.size()), &dw, &dh)) << i;
        ASSERT_EQ(dw, w);
        ASSERT_EQ(dh, h);
        Bytes out(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, w, h)));
        ASSERT_TRUE(getDecodeDat(dec.get(), AV_PIX_FMT_BGRA, out.data()));
        // Measured against the 4:2:0 picture the encoder saw, so only coding loss counts.
        Bytes seen(out.size());
        ASSERT_TRUE(
            fmtCov(AV_PIX_FMT_YUV420P, i420Of(src, w, h).data(), AV_PIX_FMT_BGRA, seen.data(), w, h, false));
        EXPECT_GE(pictest::psnrBgra(seen.data(), out.data(), w, h), 34) << i;
    }
    // A new decoder starts at the demanded key frame.
    DecoderPtr late(openDecH264());
    Encoded key =
        encode(enc.get(), i420Of(pictest::bgraPicture(w, h, 20), w, h), AV_PIX_FMT_YUV420P, w, h, true);
    int dw = 0, dh = 0;
    EXPECT_TRUE(decodeH264(late.get(), key.data.data(), static_cast<int>(key.data.size()), &dw, &dh));

    int done = 0, size = 0, rounds = 0;
    while (!done && rounds++ < 100)
        encodeFlushH264(enc.get(), &done, &size);
    EXPECT_TRUE(done);
}

// The decoder writes each packet into the buffer of the one before once libavcodec has let
// go of it: a stream from a large key frame down to small frames, with a second key frame
// and a run of cut-off packets between, decodes bit for bit as libavcodec decodes it from
// a new packet each time.
TEST_F(TesselCoders, H264PicturesAsLibavcodecMakesThem)
{
    const int w = 320, h = 180;
    EncoderPtr enc = openEncoder(w, h, 26);
    ASSERT_TRUE(enc);
    std::vector<Encoded> stream;
    for (int i = 0; i < 14; ++i)
        stream.push_back(encode(enc.get(), i420Of(pictest::bgraPicture(w, h, i), w, h), AV_PIX_FMT_YUV420P, w,
                                h, i == 0 || i == 9));
    ASSERT_GT(stream[0].data.size(), 2 * stream[3].data.size()); // the key frame is the largest

    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    ASSERT_NE(codec, nullptr);
    AVCodecContext* ref = avcodec_alloc_context3(codec);
    ASSERT_NE(ref, nullptr);
    ref->thread_count = 1;
    ref->flags |= AV_CODEC_FLAG_LOW_DELAY;
    ASSERT_EQ(avcodec_open2(ref, codec, nullptr), 0);
    AVFrame* refFrame = av_frame_alloc();
    DecoderPtr dec(openDecH264());
    ASSERT_TRUE(dec);
    const int bytes = getPicSize(AV_PIX_FMT_YUV420P, w, h);
    for (size_t i = 0; i < stream.size(); ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        // Every third packet cut short: no picture on either side.
        const Bytes& packet = stream[i].data;
        const int size = i % 3 == 2 && !stream[i].key ? static_cast<int>(packet.size() / 2)
                                                      : static_cast<int>(packet.size());
        AVPacket* p = av_packet_alloc();
        ASSERT_EQ(av_new_packet(p, size), 0);
        std::copy(packet.begin(), packet.begin() + size, p->data);
        bool refGot = avcodec_send_packet(ref, p) == 0 && avcodec_receive_frame(ref, refFrame) == 0;
        av_packet_free(&p);
        int dw = 0, dh = 0;
        const bool got = decodeH264(dec.get(), packet.data(), size, &dw, &dh);
        if (!refGot)
            continue; // a picture libavcodec could not make: ours may keep the last one
        ASSERT_TRUE(got);
        Bytes expected(static_cast<size_t>(bytes)), ours(static_cast<size_t>(bytes));
        ASSERT_GT(av_image_copy_to_buffer(expected.data(), bytes, refFrame->data, refFrame->linesize,
                                          AV_PIX_FMT_YUV420P, w, h, 1),
                  0);
        ASSERT_TRUE(getDecodeDat(dec.get(), AV_PIX_FMT_YUV420P, ours.data()));
        EXPECT_EQ(ours, expected);
    }
    av_frame_free(&refFrame);
    avcodec_free_context(&ref);
}

TEST_F(TesselCoders, HigherCrfShrinksFrames)
{
    const int w = 320, h = 180;
    auto total = [&](float crf) {
        EncoderPtr enc = openEncoder(w, h, crf);
        size_t sum = 0;
        for (int i = 0; i < 10; ++i)
            sum += encode(enc.get(), i420Of(pictest::bgraPicture(w, h, i), w, h), AV_PIX_FMT_YUV420P, w, h,
                          i == 0)
                       .data.size();
        return sum;
    };
    size_t fine = total(20), coarse = total(38);
    EXPECT_LT(coarse * 2, fine);

    // A crf change between frames takes effect without a key frame.
    EncoderPtr enc = openEncoder(w, h, 20);
    std::vector<size_t> sizes;
    std::vector<bool> keys;
    for (int i = 0; i < 12; ++i) {
        if (i == 6) {
            ASSERT_TRUE(
                reconfigEncH264(enc.get(), w, h, 1, 40, 0, 15, 16000, "superfast", "zerolatency", "high444"));
        }
        Encoded e =
            encode(enc.get(), i420Of(pictest::bgraPicture(w, h, i), w, h), AV_PIX_FMT_YUV420P, w, h, i == 0);
        sizes.push_back(e.data.size());
        keys.push_back(e.key);
    }
    for (int i = 1; i < 12; ++i)
        EXPECT_FALSE(keys[i]) << i;
    EXPECT_LT(sizes[8] + sizes[9] + sizes[10], (sizes[2] + sizes[3] + sizes[4]) / 2);
    // The size and frame rate cannot change in place.
    EXPECT_FALSE(
        reconfigEncH264(enc.get(), w + 2, h, 1, 30, 0, 15, 16000, "superfast", "zerolatency", "high444"));
    EXPECT_FALSE(
        reconfigEncH264(enc.get(), w, h, 1, 30, 0, 25, 16000, "superfast", "zerolatency", "high444"));
}

// A decoded picture, its lines at a stride wider than the picture, is encoded where it is
// into the same film as its contiguous copy, and its buffers are let go within the call;
// a frame of another size or format is refused.
TEST_F(TesselCoders, DecodedFrameEncodesInPlaceAsItsCopy)
{
    const int w = 320, h = 180;
    EncoderPtr fromCopy = openEncoder(w, h, 26);
    EncoderPtr inPlace = openEncoder(w, h, 26);
    ASSERT_TRUE(fromCopy && inPlace);
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                       [](AVFrame* f) { av_frame_free(&f); });
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = w + 40; // lines wider than the picture
    frame->height = h;
    ASSERT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    frame->width = w;
    ASSERT_GT(frame->linesize[0], w);
    for (int i = 0; i < 6; ++i) {
        const Bytes pic = i420Of(pictest::bgraPicture(w, h, i), w, h);
        const uint8_t* plane = pic.data();
        for (int p = 0; p < 3; ++p) {
            const int pw = p ? w / 2 : w, ph = p ? h / 2 : h;
            av_image_copy_plane(frame->data[p], frame->linesize[p], plane, pw, pw, ph);
            plane += pw * ph;
        }
        const bool demand = i == 0 || i == 4;
        const Encoded copied = encode(fromCopy.get(), pic, AV_PIX_FMT_YUV420P, w, h, demand);
        int type = demand ? 1 : 3;
        Bytes out(pic.size());
        const int n =
            encodeFrameH264(inPlace.get(), frame.get(), &type, out.data(), static_cast<int>(out.size()));
        ASSERT_GT(n, 0) << i;
        out.resize(static_cast<size_t>(n));
        EXPECT_EQ(out, copied.data) << i;
        EXPECT_EQ(type == 1, copied.key) << i;
        EXPECT_EQ(av_buffer_get_ref_count(frame->buf[0]), 1) << i;
    }
    Bytes out(100000);
    int type = 3;
    EXPECT_EQ(encodeFrameH264(inPlace.get(), frame.get(), &type, out.data(), 4), -2);
    frame->width = w - 16;
    EXPECT_EQ(encodeFrameH264(inPlace.get(), frame.get(), &type, out.data(), 100000), -1);
    frame->width = w;
    frame->format = AV_PIX_FMT_YUV444P;
    EXPECT_EQ(encodeFrameH264(inPlace.get(), frame.get(), &type, out.data(), 100000), -1);
    frame->format = AV_PIX_FMT_YUV420P;
    EXPECT_EQ(encodeFrameH264(inPlace.get(), nullptr, &type, out.data(), 100000), -1);
}

TEST_F(TesselCoders, GarbageAndMisuseFailCleanly)
{
    EXPECT_EQ(openEncH264(321, 180, 1, 28, 0, 15, 16000, "superfast", "zerolatency", "high444"), nullptr);
    EXPECT_EQ(openEncH264(320, 180, 1, 28, 0, 0, 16000, "superfast", "zerolatency", "high444"), nullptr);
    EXPECT_EQ(openEncH264(320, 180, 1, 28, 0, 15, 16000, "no-such-preset", "zerolatency", "high444"),
              nullptr);

    EncoderPtr enc = openEncoder(320, 180, 28);
    Bytes pic = i420Of(pictest::bgraPicture(320, 180), 320, 180);
    Bytes out(100000);
    int type = 1;
    EXPECT_LT(encodeH264(enc.get(), AV_PIX_FMT_YUV420P, pic.data(), 160, 90, &type, out.data(), 100000), 0);
    type = 1;
    EXPECT_EQ(encodeH264(enc.get(), AV_PIX_FMT_YUV420P, pic.data(), 320, 180, &type, out.data(), 4), -2);

    DecoderPtr dec(openDecH264());
    Bytes buf(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, 320, 180)));
    EXPECT_FALSE(getDecodeDat(dec.get(), AV_PIX_FMT_BGRA, buf.data()));
    std::mt19937 rng(11);
    int w = 0, h = 0;
    for (int round = 0; round < 20; ++round) {
        Bytes garbage(static_cast<size_t>(rng() % 4000 + 1));
        for (auto& b : garbage)
            b = static_cast<uint8_t>(rng());
        if (round % 2 && garbage.size() > 4) {
            garbage[0] = garbage[1] = garbage[2] = 0; // looks like a start code
            garbage[3] = 1;
        }
        EXPECT_FALSE(decodeH264(dec.get(), garbage.data(), static_cast<int>(garbage.size()), &w, &h))
            << round;
    }
    EXPECT_FALSE(decodeH264(dec.get(), nullptr, 10, &w, &h));
    EXPECT_FALSE(decodeH264(nullptr, buf.data(), 10, &w, &h));
    // After the garbage, a key frame decodes.
    EncoderPtr fresh = openEncoder(320, 180, 28);
    Encoded key = encode(fresh.get(), pic, AV_PIX_FMT_YUV420P, 320, 180, true);
    EXPECT_TRUE(decodeH264(dec.get(), key.data.data(), static_cast<int>(key.data.size()), &w, &h));
}

} // namespace
