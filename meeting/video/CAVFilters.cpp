/*
 * Builds a libavfilter chain and runs single pictures through it in the caller's own memory. The
 * calls have a fixed order: setup makes the source and the sink, addFilter appends filters one
 * after another, and the first filterInPlace closes the chain through linkSink. m_last is the end
 * of the chain so far, and once it equals m_sink no more filters can be added. Calling setup again
 * drops the whole graph and starts a new one.
 */
#include "meeting/video/CAVFilters.h"

#include "meeting/core/base/ModuleLog.h"

#include <cstdio>
#include <memory>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

CAVFilters::~CAVFilters()
{
    reset();
}

void CAVFilters::reset()
{
    // Freeing the graph also frees its filter contexts and sets m_graph to null, so the three
    // context pointers must be cleared with it. A null graph is accepted, which lets setup and the
    // destructor call this at any time.
    avfilter_graph_free(&m_graph);
    m_source = m_sink = m_last = nullptr;
    m_size = QSize();
    m_pixelFormat = -1;
    m_sinkFormat = -1;
}

// On failure the object is left empty, as after reset. For filterInPlace to succeed, sinkFormat
// must equal pixelFormat, since the result has to fit back into the same memory.
bool CAVFilters::setup(QSize size, int pixelFormat, int sinkFormat)
{
    reset();
    m_graph = avfilter_graph_alloc();
    if (!m_graph) {
        zlog::Video.warning("graph alloc failed!\n");
        return false;
    }
    // One camera's pictures go through on the capturing thread: helper threads would add
    // hand-overs, not speed. Set before the first filter, which starts them.
    m_graph->nb_threads = 1;
    // For a 1280x720 picture in AV_PIX_FMT_YUV420P (0) this gives
    // "video_size=1280x720:pix_fmt=0:time_base=1/1:pixel_aspect=1/1". The source needs a time
    // base, though filterInPlace puts no timestamps on its frames.
    char args[512];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/1:pixel_aspect=1/1",
                  size.width(), size.height(), pixelFormat);
    if (avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in", args, nullptr,
                                     m_graph) < 0) {
        zlog::Video.warning("Cannot create buffer source!\n");
        reset();
        return false;
    }
    // The sink is allocated without being initialised, because its list of accepted formats has to
    // be set before avfilter_init_str. The list ends at AV_PIX_FMT_NONE.
    m_sink = avfilter_graph_alloc_filter(m_graph, avfilter_get_by_name("buffersink"), "out");
    const int formats[] = {sinkFormat, AV_PIX_FMT_NONE};
    if (!m_sink ||
        av_opt_set_int_list(m_sink, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN) < 0 ||
        avfilter_init_str(m_sink, nullptr) < 0) {
        zlog::Video.warning("Cannot create buffer sink!\n");
        reset();
        return false;
    }
    m_last = m_source;
    m_size = size;
    m_pixelFormat = pixelFormat;
    m_sinkFormat = sinkFormat;
    return true;
}

bool CAVFilters::addFilter(const char* name, const char* args)
{
    if (!m_graph) {
        zlog::Video.warning("CAVFilters not init!\n");
        return false;
    }
    const AVFilter* filter = avfilter_get_by_name(name);
    if (!filter) {
        zlog::Video.warning("getFilter %s failed!\n", name);
        return false;
    }
    AVFilterContext* ctx = nullptr;
    // The filter's own name becomes the instance name, which is what filterOption looks up. Empty
    // arguments are passed as null, so the filter takes its defaults.
    if (avfilter_graph_create_filter(&ctx, filter, name, args && *args ? args : nullptr, nullptr, m_graph) <
        0) {
        zlog::Video.warning("createFilter %s failed!\n", name);
        return false;
    }
    if (avfilter_link(m_last, 0, ctx, 0) < 0) {
        zlog::Video.warning("avfilter_link %s failed!\n", name);
        return false;
    }
    // Moved only after the link succeeded, so the next filter, or the sink, is attached behind
    // this one.
    m_last = ctx;
    return true;
}

bool CAVFilters::linkSink()
{
    if (m_last == m_sink)
        return true;
    if (avfilter_link(m_last, 0, m_sink, 0) < 0) {
        zlog::Video.warning("avfilter_link %s failed!\n", "buffersink");
        return false;
    }
    m_last = m_sink;
    if (avfilter_graph_config(m_graph, nullptr) < 0) {
        zlog::Video.warning("avfilter_graph_config failed!\n");
        return false;
    }
    return true;
}

bool CAVFilters::filterOption(const char* filter, const char* name, double& value) const
{
    // Works as soon as addFilter has returned, before the graph is configured;
    // CapturePipeline::denoise reads the hqdn3d strengths that way. The child search reaches the
    // filter's private options.
    AVFilterContext* ctx = m_graph ? avfilter_graph_get_filter(m_graph, filter) : nullptr;
    return ctx && av_opt_get_double(ctx, name, AV_OPT_SEARCH_CHILDREN, &value) >= 0;
}

namespace {

// The caller's memory stays the caller's: nothing to free when the graph lets go of it.
void keepCallersMemory(void*, uint8_t*) {}

struct FrameFree {
    // av_frame_free wants the address of a pointer; it gets that of the local copy, and drops the
    // frame's buffer references too.
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

} // namespace

bool CAVFilters::filterInPlace(uint8_t* data)
{
    if (!m_graph || !linkSink())
        return false;
    const auto fmt = static_cast<AVPixelFormat>(m_pixelFormat);
    // Alignment 1 means rows and planes without padding: 640x480 in YUV420P is 460800 bytes.
    const int bytes = av_image_get_buffer_size(fmt, m_size.width(), m_size.height(), 1);
    std::unique_ptr<AVFrame, FrameFree> in(av_frame_alloc());
    std::unique_ptr<AVFrame, FrameFree> out(av_frame_alloc());
    if (bytes <= 0 || !in || !out)
        return false;
    // A writable buffer the graph holds the only reference to: hqdn3d then filters it in
    // place and hands the same memory out.
    in->buf[0] = av_buffer_create(data, static_cast<size_t>(bytes), keepCallersMemory, nullptr, 0);
    if (!in->buf[0])
        return false;
    in->format = fmt;
    in->width = m_size.width();
    in->height = m_size.height();
    av_image_fill_arrays(in->data, in->linesize, data, fmt, in->width, in->height, 1);
    // Without the keep-reference flag the source takes the buffer reference out of `in`, so no
    // second reference makes the buffer read-only. The push flag runs the graph at once, so the
    // sink can be read next.
    if (av_buffersrc_add_frame_flags(m_source, in.get(), AV_BUFFERSRC_FLAG_PUSH) < 0) {
        zlog::Video.warning("add frame failed!\n");
        return false;
    }
    // One picture in must give one picture out: a filter that holds its input back makes this call
    // fail. Size and format are compared because a different picture would not fit the caller's
    // memory.
    if (av_buffersink_get_frame(m_sink, out.get()) < 0 || out->format != fmt ||
        out->width != m_size.width() || out->height != m_size.height())
        return false;
    if (out->data[0] != data) {
        // A filter that made a new picture: its result goes back into the caller's memory.
        uint8_t* planes[4] = {};
        int lines[4] = {};
        av_image_fill_arrays(planes, lines, data, fmt, out->width, out->height, 1);
        // Copied row by row, as the filter's rows may be padded while the caller's are not.
        av_image_copy(planes, lines, const_cast<const uint8_t**>(out->data), out->linesize, fmt, out->width,
                      out->height);
    }
    return true;
}
