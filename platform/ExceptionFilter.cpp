/*
 * Connects the fault handler to a CMiniDumpMakeCtrl, which supplies the dump's file name and extra
 * text. On a fault, topLevelExceptionFilter writes the dump body, then a text block and its
 * length, closes the file and tells the control. Path and text buffers are globals set up
 * beforehand, shared without a lock because the handler runs once per process.
 */
#include "platform/ExceptionFilter.h"
#include "platform/WideText.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<CMiniDumpMakeCtrl*> g_control{nullptr};
// Prepared before any fault: the handler must not allocate for its own needs.
wchar_t g_path[kDumpPathChars];
// UTF-8 takes up to four bytes for one character.
char g_pathUtf8[kDumpPathChars * 4];
QByteArray* g_appendText = nullptr;
constexpr int kReservedReportBytes = 64 * 1024;

void faultHandler(const platform::FaultInfo& fault)
{
    topLevelExceptionFilter(fault);
}

struct AppendCall {
    CMiniDumpMakeCtrl* control;
    QByteArray* text;
};

void callAppendInfo(void* arg)
{
    auto* call = static_cast<AppendCall*>(arg);
    call->control->GetDumpAppendInfo(*call->text);
}

size_t appendLine(char* out, const char* label, uint64_t value)
{
    size_t n = 0;
    while (*label)
        out[n++] = *label++;
    n += platform::formatHexSafe(out + n, value);
    out[n++] = '\n';
    return n;
}

} // namespace

void installExceptionFilter(CMiniDumpMakeCtrl* control)
{
    if (control && !g_appendText) {
        g_appendText = new QByteArray;
        g_appendText->reserve(kReservedReportBytes);
    }
    g_control = control;
    // Comes last, so that buffer and control are in place when the first signal arrives.
    platform::installFaultHandler(control ? faultHandler : nullptr);
}

long topLevelExceptionFilter(const platform::FaultInfo& fault)
{
    CMiniDumpMakeCtrl* control = g_control.load();
    if (!control)
        return 1;
    // Emptied first: if the control sets no name, open fails on the empty path and no dump is
    // written.
    g_path[0] = 0;
    control->GetDumpFileName(g_path);
    g_path[kDumpPathChars - 1] = 0;
    platform::wideToUtf8(g_path, g_pathUtf8, sizeof g_pathUtf8);
    const int fd = open(g_pathUtf8, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 1;
    platform::writeDumpBody(fd, fault);

    // Text block: "\n", the exception code and fault address lines, the report text.
    char head[96];
    size_t headSize = 0;
    head[headSize++] = '\n';
    headSize += appendLine(head + headSize, "Exception code:0x", platform::exceptionCodeOf(fault.signal));
    headSize += appendLine(head + headSize, "Fault address:0x", fault.address);
    platform::writeAll(fd, head, headSize);
    size_t textSize = 0;
    if (g_appendText) {
        AppendCall call{control, g_appendText};
        // A fault inside the control's text still leaves a readable block.
        platform::runGuarded(callAppendInfo, &call);
        textSize = static_cast<size_t>(g_appendText->size());
        platform::writeAll(fd, g_appendText->constData(), textSize);
    }
    // The block's length, counting these four bytes, lowest byte first, so a reader can find the
    // block's start from the file's end. A head of 56 bytes and a text of 100 give 160, stored as
    // A0 00 00 00.
    const uint32_t trailer = static_cast<uint32_t>(headSize + textSize + 4);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(trailer), static_cast<unsigned char>(trailer >> 8),
        static_cast<unsigned char>(trailer >> 16), static_cast<unsigned char>(trailer >> 24)};
    platform::writeAll(fd, bytes, 4);
    close(fd);
    // Called after the close, so the control finds a finished file.
    control->OnDumpFinished(g_path);
    return 1;
}
