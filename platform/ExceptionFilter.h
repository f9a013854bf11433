// The process's handler for processor faults: writes the dump file (our dump body,
// then the report text block and its length trailer) through the registered
// control's three operations.
//
// A reader finds the text block from the end: the last 4 bytes (little-endian, N)
// are preceded by N - 4 bytes of text that start with a line feed.
#pragma once

#include "platform/CrashDump.h"

#include <QByteArray>
#include <cwchar>

class CMiniDumpMakeCtrl {
  public:
    CMiniDumpMakeCtrl() = default;
    virtual ~CMiniDumpMakeCtrl() = default;
    // Writes the dump path into a buffer of 260 wide characters.
    virtual void GetDumpFileName(wchar_t* path) = 0;
    // Appends the report text; the buffer has room reserved in advance.
    virtual void GetDumpAppendInfo(QByteArray& text) = 0;
    // The dump file is complete; does not return as a rule.
    virtual void OnDumpFinished(const wchar_t* path) = 0;
};

constexpr int kDumpPathChars = 260;

// Registers the control (null detaches it: a fault then ends the process without a
// dump) and installs the handler.
void installExceptionFilter(CMiniDumpMakeCtrl* control);
// The handler's work for one fault; always 1 (the process ends afterwards).
long topLevelExceptionFilter(const platform::FaultInfo& fault);
