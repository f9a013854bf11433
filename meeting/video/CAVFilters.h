// A libavfilter graph with one video input ("buffer" named "in"), a chain of named
// filters and one output ("buffersink" named "out"); the camera devices run the
// "hqdn3d" denoiser through it.
#pragma once

#include <QByteArray>
#include <QSize>

#include <cstdint>

struct AVFilterContext;
struct AVFilterGraph;

class CAVFilters {
  public:
    CAVFilters() = default;
    ~CAVFilters();
    CAVFilters(const CAVFilters&) = delete;
    CAVFilters& operator=(const CAVFilters&) = delete;

    bool setup(QSize size, int pixelFormat, int sinkFormat);
    bool addFilter(const char* name, const char* args);
    // Runs one picture of the graph's size and format (contiguous planes at `data`, which
    // the caller owns and may write) through the graph and leaves the result in the same
    // memory. Filters that can work in place (hqdn3d) do so: no copy in, no copy out.
    bool filterInPlace(uint8_t* data);
    // A number option of the filter instance named `filter` as it holds it now (after its
    // argument text was parsed and its defaults filled in).
    bool filterOption(const char* filter, const char* name, double& value) const;
    void reset();

    bool isSetUp() const { return m_graph != nullptr; }
    QSize size() const { return m_size; }
    int pixelFormat() const { return m_pixelFormat; }

  private:
    // Ends the chain in the sink and configures the graph, once.
    bool linkSink();

    AVFilterGraph* m_graph = nullptr;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    AVFilterContext* m_last = nullptr;
    QSize m_size;
    int m_pixelFormat = -1;
    int m_sinkFormat = -1;
};
