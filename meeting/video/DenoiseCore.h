// The "hqdn3d" denoiser's arithmetic run on the capture pipeline's own I420 planes: the
// same look-up tables, the same order of the spatial (left, then above) and temporal
// passes, the same 16-bit state kept from picture to picture, so that a picture comes
// out exactly as libavfilter's filter makes it. The horizontal pass runs eight lines at
// once, so their chains overlap; where the processor has AVX2 it runs 32 lines at once in
// four vectors, a gather from the table a step, and the vertical and temporal passes take
// sixteen pixels a turn (two sets of eight); in flat parts of a picture the vector passes
// look up the table's middle held in registers instead.
#pragma once

#include <cstdint>
#include <vector>

class DenoiseCore {
  public:
    // allowVector false keeps to the plain code on any processor.
    explicit DenoiseCore(bool allowVector = true);

    // The filter's four strengths as it holds them after parsing its argument text
    // (defaults filled in). Starts the temporal state anew at the next picture.
    void setup(double lumaSpatial, double chromaSpatial, double lumaTemporal, double chromaTemporal);
    bool isSetUp() const { return m_setUp; }
    void reset();

    // Denoises an I420 picture with contiguous planes in place. The first picture after
    // setup (or a picture of another size) starts the temporal state from itself.
    bool filterI420(uint8_t* data, int width, int height);

    // Whether pictures take the AVX2 passes.
    bool vectorPath() const { return m_vector; }

    struct Table {
        std::vector<int16_t> values;
        const int16_t* middle() const;
        // The same values, 32 bits each, for the vector passes' gathers.
        std::vector<int32_t> wide;
        const int32_t* wideMiddle() const;
    };

  private:
    void plane(uint8_t* p, int w, int h, const Table& spatial, const Table& temporal,
               std::vector<uint16_t>& previous);

    bool m_vector;
    bool m_setUp = false;
    int m_width = 0, m_height = 0;
    Table m_tables[4]; // luma spatial, luma temporal, chroma spatial, chroma temporal
    std::vector<uint16_t> m_previous[3];
    std::vector<uint16_t> m_line;
    std::vector<uint16_t> m_rows;
    // For the vector passes, block by block of a band and run by run of a line: the bands
    // or lines left before they try the table's middle in registers first again.
    std::vector<uint8_t> m_nearBlocks, m_nearRuns;
};
