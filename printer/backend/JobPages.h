// The page files the backend writes for one job. They are the conversion's only once
// "-prtfin" has handed them over; a job that ends before (a page that cannot be drawn, a
// "-prtfin" that finds no conversion to take them, its meeting gone) or that the print
// service cancels in the middle (SIGTERM) leaves none of them in the print folder.
#pragma once

#include <string>

namespace printer {

class JobPages {
  public:
    // The pages of the job in the data folder's print folder.
    JobPages(const std::string& dataDir, int jobId);
    // Removes the pages begun unless they were handed over.
    ~JobPages();
    JobPages(const JobPages&) = delete;
    JobPages& operator=(const JobPages&) = delete;

    // The path of the page, noted as begun before anything is written to it.
    std::string begin(int page);
    // The pages are the conversion's now.
    void handOver();
    // From here to the object's end, SIGTERM removes the pages begun and ends the backend.
    void removeOnTerminate();

  private:
    void removeBegun();

    // The print folder's "<job id>_", which the page number and ".png" follow.
    std::string m_prefix;
    int m_begun = 0;
    bool m_handedOver = false;
};

} // namespace printer
