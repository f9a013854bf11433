#include "meeting/video/CAVFilters.h"

#include "meeting/core/base/ModuleLog.h"

#include <cstdio>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

AVFrameBuffer::AVFrameBuffer() = default;

AVFrameBuffer::~AVFrameBuffer()
{
    av_frame_free(&frame);
}

CAVFilters::~CAVFilters()
{
    reset();
}

void CAVFilters::reset()
{
    avfilter_graph_free(&m_graph);
    m_source = m_sink = m_last = nullptr;
    m_size = QSize();
    m_pixelFormat = -1;
    m_sinkFormat = -1;
}

bool CAVFilters::setup(QSize size, int pixelFormat, int sinkFormat)
{
    reset();
    m_graph = avfilter_graph_alloc();
    if (!m_graph) {
        zlog::Video.warning("graph alloc failed!\n");
        return false;
    }
    char args[512];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/1:pixel_aspect=1/1",
                  size.width(), size.height(), pixelFormat);
    if (avfilter_graph_create_filter(&m_source, avfilter_get_by_name("buffer"), "in", args, nullptr,
                                     m_graph) < 0) {
        zlog::Video.warning("Cannot create buffer source!\n");
        reset();
        return false;
    }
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
    if (avfilter_graph_create_filter(&ctx, filter, name, args && *args ? args : nullptr, nullptr, m_graph) <
        0) {
        zlog::Video.warning("createFilter %s failed!\n", name);
        return false;
    }
    if (avfilter_link(m_last, 0, ctx, 0) < 0) {
        zlog::Video.warning("avfilter_link %s failed!\n", name);
        return false;
    }
    m_last = ctx;
    return true;
}

bool CAVFilters::pushFrame(AVFrame* frame, bool copy)
{
    if (!m_graph) {
        zlog::Video.warning("CAVFilters not init!\n");
        return false;
    }
    if (m_last != m_sink) {
        if (avfilter_link(m_last, 0, m_sink, 0) < 0) {
            zlog::Video.warning("avfilter_link %s failed!\n", "buffersink");
            return false;
        }
        m_last = m_sink;
        if (avfilter_graph_config(m_graph, nullptr) < 0) {
            zlog::Video.warning("avfilter_graph_config failed!\n");
            return false;
        }
    }
    int flags = AV_BUFFERSRC_FLAG_PUSH | (copy ? 0 : AV_BUFFERSRC_FLAG_KEEP_REF);
    if (av_buffersrc_add_frame_flags(m_source, frame, flags) < 0) {
        zlog::Video.warning("add frame failed!\n");
        return false;
    }
    return true;
}

int CAVFilters::pullFrame(AVFrameBuffer& out)
{
    if (!m_sink)
        return -1;
    AVFrame* got = av_frame_alloc();
    if (!got)
        return -1;
    int rc = av_buffersink_get_frame(m_sink, got);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
        av_frame_free(&got);
        return 0;
    }
    if (rc < 0) {
        zlog::Video.warning("buffersink get buffer ref is NULL!\n");
        av_frame_free(&got);
        return -1;
    }
    auto fmt = static_cast<AVPixelFormat>(got->format);
    int bytes = av_image_get_buffer_size(fmt, got->width, got->height, 1);
    if (!out.frame)
        out.frame = av_frame_alloc();
    if (bytes <= 0 || !out.frame) {
        zlog::Video.warning("rslt frame init failed!\n");
        av_frame_free(&got);
        return -1;
    }
    // The previous picture's array is used again once its takers let it go; while one
    // still holds it, a fresh one is taken (resizing a shared array would copy it).
    if (!out.data.isDetached() || out.data.size() != bytes)
        out.data = QByteArray(bytes, Qt::Uninitialized);
    av_frame_unref(out.frame);
    out.frame->format = fmt;
    out.frame->width = got->width;
    out.frame->height = got->height;
    av_image_fill_arrays(out.frame->data, out.frame->linesize, reinterpret_cast<uint8_t*>(out.data.data()),
                         fmt, got->width, got->height, 1);
    av_image_copy(out.frame->data, out.frame->linesize, const_cast<const uint8_t**>(got->data), got->linesize,
                  fmt, got->width, got->height);
    av_frame_free(&got);
    return 1;
}
