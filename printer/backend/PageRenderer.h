// Turns a PDF print job into page pictures: each page rendered at the job's
// resolution and written as a PNG (fast compression: the conversion re-encodes the
// pages anyway, and compression is most of the time of a page).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace printer {

struct RenderedPage {
    int number = 0; // from 1
    int widthPx = 0;
    int heightPx = 0;
};

// Renders pages 1 to min(page count, maxPages) of the PDF at dpi into pathFor(n),
// calling onPage after each page is written. Returns the pages written, or -1 when
// the data is no PDF, is locked, has no page, or a page has no size or could not be
// rendered or written (the pages written so far stay). dpi is held to 1..600.
int renderPdfPages(const std::vector<char>& pdf, int dpi, int maxPages,
                   const std::function<std::string(int)>& pathFor,
                   const std::function<void(const RenderedPage&)>& onPage, std::string* error);

} // namespace printer
