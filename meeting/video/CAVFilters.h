// A libavfilter graph with one video input ("buffer" named "in"), a chain of named
// filters and one output ("buffersink" named "out"); the camera devices run the
// "hqdn3d" denoiser through it.
#pragma once

#include <QByteArray>
#include <QSize>

struct AVFilterContext;
struct AVFilterGraph;
struct AVFrame;

// A picture pulled out of the graph: an AVFrame whose planes live in `data`.
struct AVFrameBuffer {
    AVFrameBuffer();
    ~AVFrameBuffer();
    AVFrameBuffer(const AVFrameBuffer&) = delete;
    AVFrameBuffer& operator=(const AVFrameBuffer&) = delete;

    AVFrame* frame = nullptr;
    QByteArray data; // contiguous picture
};

class CAVFilters {
  public:
    CAVFilters() = default;
    ~CAVFilters();
    CAVFilters(const CAVFilters&) = delete;
    CAVFilters& operator=(const CAVFilters&) = delete;

    bool setup(QSize size, int pixelFormat, int sinkFormat);
    bool addFilter(const char* name, const char* args);
    // Feeds one picture; copy false lets the graph keep a reference to the caller's planes.
    bool pushFrame(AVFrame* frame, bool copy);
    // > 0: a picture was taken into out; 0: none ready; < 0: failure.
    int pullFrame(AVFrameBuffer& out);
    void reset();

    bool isSetUp() const { return m_graph != nullptr; }
    QSize size() const { return m_size; }
    int pixelFormat() const { return m_pixelFormat; }

  private:
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    AVFilterContext* m_last = nullptr;
    QSize m_size;
    int m_pixelFormat = -1;
    int m_sinkFormat = -1;
};
