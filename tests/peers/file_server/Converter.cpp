/*
 * Turns a stored PDF into PNG pages in the background. start() copies the document, inflating it
 * when it was stored compressed, into a work folder of the new task and queues the task's id; the
 * worker thread in run() takes ids in order and hands each to convert(), which renders, stores the
 * pages and publishes the outcome. Callers poll state() meanwhile. tasks_, queue_, next_ and
 * stopping_ are shared between the threads and touched under mutex_, which is released while a
 * document is rendered.
 */
#include "Converter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace fs = std::filesystem;

namespace peers {

namespace {

// Runs a program with its arguments as given (no shell); true when it exits with 0.
bool runProgram(const std::vector<std::string>& args)
{
    // The pointers refer into args, so they hold while this call runs, and the list must end in a
    // null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal counts as failed, like one with a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isPdf(const std::string& path)
{
    char head[5] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == 5 && std::string(head, 5) == "%PDF-";
}

// Width and height from a PNG's header; 0 when it is not one.
std::pair<int, int> pngSize(const std::string& path)
{
    unsigned char h[24] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (in.gcount() != 24 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G')
        return {0, 0};
    // PNG stores numbers with the highest byte first: bytes 00 00 02 64 give 2 * 256 + 100 = 612.
    auto be = [&h](int at) {
        return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]);
    };
    return {be(16), be(20)};
}

// The page number pdftoppm puts before ".png" ("p-07.png" -> 7).
int pageNumber(const fs::path& file)
{
    const std::string stem = file.stem().string();
    const auto dash = stem.rfind('-');
    try {
        return dash == std::string::npos ? 0 : std::stoi(stem.substr(dash + 1));
    } catch (const std::exception&) {
        return 0;
    }
}

// A transfer copy smaller than its source is the client's zlib stream of it: the document
// is what it inflates to (at most origSize bytes).
bool inflateCopy(const std::string& copy, const std::string& out, long long origSize)
{
    std::ifstream in(copy, std::ios::binary);
    std::ofstream dst(out, std::ios::binary | std::ios::trunc);
    z_stream zs{};
    if (!in || !dst || inflateInit(&zs) != Z_OK)
        return false;
    std::vector<char> input(65536), output(65536);
    long long written = 0;
    int rc = Z_OK;
    // Input comes in blocks of 64 KiB and each may take several inflate calls. A file that runs
    // out before the stream's end leaves rc short of Z_STREAM_END, which the final check refuses.
    while (rc != Z_STREAM_END) {
        in.read(input.data(), static_cast<std::streamsize>(input.size()));
        zs.next_in = reinterpret_cast<Bytef*>(input.data());
        zs.avail_in = static_cast<uInt>(in.gcount());
        if (zs.avail_in == 0)
            break;
        while (zs.avail_in > 0 && rc != Z_STREAM_END) {
            zs.next_out = reinterpret_cast<Bytef*>(output.data());
            zs.avail_out = static_cast<uInt>(output.size());
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                break;
            const size_t n = output.size() - zs.avail_out;
            written += static_cast<long long>(n);
            // Checked before the write, so a stream that inflates past the announced size never
            // puts more than origSize bytes on disk.
            if (written > origSize)
                break;
            dst.write(output.data(), static_cast<std::streamsize>(n));
        }
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        if (written > origSize)
            break;
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END && written == origSize && dst.good();
}

} // namespace

Converter::Converter(FileStore& store) : store_(store), worker_([this] { run(); }) {}

// Stops after the conversion in progress; ids still queued are not converted. stopping_ is set
// under the lock, so the worker cannot miss it between testing its condition and going to sleep.
Converter::~Converter()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::string Converter::start(const FileCaller& caller, const DocConverter::DocConvertRequest& request)
{
    const std::string path =
        store_.finishedPath(caller, request.ownerId, request.fileType, request.fileName, request.md5);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string id = "task-" + std::to_string(++next_);
    Task task;
    task.meetID = caller.meetID;
    task.ownerID = request.ownerId;
    task.fileName = request.fileName;
    task.source = store_.workFolder(id) + "/source";
    // A fileSize of 4000 with an origSize of 10000 means inflate, and the result must be exactly
    // 10000 bytes; equal sizes mean a plain copy. A throw in either branch leaves no task
    // recorded, since that happens afterwards.
    if (request.fileSize < request.origSize) {
        if (!inflateCopy(path, task.source, request.origSize))
            throw fsError(FileServer::FS_BAD_SIZE, "the stored copy does not inflate to the document");
    } else {
        fs::copy_file(path, task.source, fs::copy_options::overwrite_existing);
    }
    tasks_[id] = task;
    queue_.push_back(id);
    wake_.notify_all();
    return id;
}

DocConverter::TaskState Converter::state(const FileCaller& caller, const std::string& taskId,
                                         DocConverter::DocConvertResponse& result)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = tasks_.find(taskId);
    if (it == tasks_.end() || it->second.meetID != caller.meetID)
        throw fsError(FileServer::FS_NO_SUCH_TASK, "no such conversion task");
    if (!it->second.failure.empty())
        throw FileServer::DocConversionException(FileServer::FS_CONVERSION_FAILED, it->second.failure);
    result = it->second.result;
    return it->second.state;
}

// Takes mutex_ itself, so the caller must not hold it.
void Converter::set(const std::string& id, DocConverter::TaskState state)
{
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_[id].state = state;
}

void Converter::run()
{
    for (;;) {
        std::string id;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            id = queue_.front();
            queue_.pop_front();
        }
        convert(id);
    }
}

void Converter::convert(const std::string& id)
{
    Task task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task = tasks_[id];
        tasks_[id].state = DocConverter::TaskConverting;
    }
    std::string failure;
    DocConverter::DocConvertResponse result{};
    result.format = 1; // PNG pages
    result.pageWidth = result.pageHeight = 0;
    const fs::path work = fs::path(task.source).parent_path();
    std::vector<fs::path> pages;
    if (!isPdf(task.source)) {
        failure = "only PDF documents are converted";
    } else if (!runProgram({"pdftoppm", "-png", "-r", "72", task.source, (work / "page").string()})) {
        failure = "the document could not be rendered";
    } else {
        for (const auto& entry : fs::directory_iterator(work))
            if (entry.path().extension() == ".png")
                pages.push_back(entry.path());
        // Sorted by number, as by name "page-10.png" would come before "page-2.png".
        std::sort(pages.begin(), pages.end(),
                  [](const fs::path& a, const fs::path& b) { return pageNumber(a) < pageNumber(b); });
        if (pages.empty())
            failure = "the document has no pages";
    }
    if (failure.empty()) {
        set(id, DocConverter::TaskCompleting);
        const auto size = pngSize(pages.front().string());
        result.pageWidth = size.first;
        result.pageHeight = size.second;
        for (size_t i = 0; i < pages.size(); ++i) {
            // A 250-byte file name plus ".1.png" makes 256 bytes, one over the limit of
            // isBareName, so the page gets a name built from the task id instead, such as
            // "page.task-3.1.png".
            std::string name = task.fileName + "." + std::to_string(i + 1) + ".png";
            if (!FileStore::isBareName(name))
                name = "page." + id + "." + std::to_string(i + 1) + ".png";
            store_.addFinished(task.meetID, FileServer::FT_CONTENT_FILE, task.ownerID, name,
                               pages[i].string());
            result.fileList.push_back(name);
        }
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    // All three are published under one lock, so state() cannot see a finished task without its
    // page list, nor a failed one without its message.
    std::lock_guard<std::mutex> lock(mutex_);
    Task& t = tasks_[id];
    t.failure = failure;
    t.result = result;
    t.state = failure.empty() ? DocConverter::TaskFinished : DocConverter::TaskIdle;
}

} // namespace peers
