// Document conversion on the test file server: a PDF stored on the server is rendered
// page by page with pdftoppm, and the pages are stored as the owner's content files
// (kind 1). One worker thread converts one task at a time; the task walks the states
// waiting, converting, completing and finished.
#pragma once

#include "FileStore.h"

#include <ice/DocConverter/DocConverter.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace peers {

class Converter {
  public:
    explicit Converter(FileStore& store);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The new task's id; refuses a document the caller may not convert or that is not stored.
    std::string start(const FileCaller& caller, const DocConverter::DocConvertRequest& request);
    // A failed conversion answers DocConversionException; an unknown task FSExcept.
    DocConverter::TaskState state(const FileCaller& caller, const std::string& taskId,
                                  DocConverter::DocConvertResponse& result);

  private:
    struct Task {
        long long meetID = 0;
        short ownerID = 0;
        std::string fileName;
        std::string source; // a copy of the document, so that a deletion does not pull it away
        DocConverter::TaskState state = DocConverter::TaskWaiting;
        std::string failure;
        DocConverter::DocConvertResponse result{};
    };

    void run();
    void convert(const std::string& id);
    void set(const std::string& id, DocConverter::TaskState state);

    FileStore& store_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Task> tasks_;
    std::deque<std::string> queue_;
    unsigned long next_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace peers
