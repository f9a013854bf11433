/*
 * Turns each variadic log call into one call of the logging library, with the object's tag added.
 * The plain writers go through writeV, while req, rsp and callback go through writePrefixed, which
 * builds a longer format first. Two short-lived macros hold the va_list handling, because va_start
 * has to run inside the variadic function itself.
 */
#include "meeting/core/base/ModuleLog.h"

#include "external/logging/ztlog.h"

#include <string>

namespace {

// The prefix joins the caller's format rather than the text, so the arguments stay
// in one printf call and the line is written whole.
void writePrefixed(const char* tag, int level, const char* prefix, const char* format, va_list args)
{
    // Joining a null pointer to a std::string is undefined, so a null format ends the call here.
    if (!format)
        return;
    // The prefix becomes part of a printf format, so it must contain no percent sign of its own.
    const std::string prefixed = std::string(prefix) + format;
    ztLogWriteV(level, tag, prefixed.c_str(), args);
}

} // namespace

void ModuleLog::writeV(int level, const char* format, va_list args) const
{
    ztLogWriteV(level, m_tag, format, args);
}

// Relies on the enclosing function naming its last fixed parameter "format", since va_start takes
// that name.
#define ZT_MODULE_LOG_FORWARD(level)                                                                         \
    va_list args;                                                                                            \
    va_start(args, format);                                                                                  \
    writeV(level, format, args);                                                                             \
    va_end(args)

void ModuleLog::write(int level, const char* format, ...) const
{
    ZT_MODULE_LOG_FORWARD(level);
}

void ModuleLog::detail(const char* format, ...) const
{
    ZT_MODULE_LOG_FORWARD(LogDetail);
}

void ModuleLog::info(const char* format, ...) const
{
    ZT_MODULE_LOG_FORWARD(LogInfo);
}

void ModuleLog::warning(const char* format, ...) const
{
    ZT_MODULE_LOG_FORWARD(LogWarning);
}

void ModuleLog::error(const char* format, ...) const
{
    ZT_MODULE_LOG_FORWARD(LogError);
}

void ModuleLog::key(const char* format, ...) const
{
    ZT_MODULE_LOG_FORWARD(LogKey);
}

#undef ZT_MODULE_LOG_FORWARD

// Besides "format", this one takes "level" from the enclosing function's parameters.
#define ZT_MODULE_LOG_PREFIXED(prefix)                                                                       \
    va_list args;                                                                                            \
    va_start(args, format);                                                                                  \
    writePrefixed(m_tag, level, prefix, format, args);                                                       \
    va_end(args)

void ModuleLog::req(int level, const char* format, ...) const
{
    ZT_MODULE_LOG_PREFIXED("Req: ");
}

void ModuleLog::rsp(int level, const char* format, ...) const
{
    ZT_MODULE_LOG_PREFIXED("Rsp: ");
}

void ModuleLog::callback(int level, const char* format, ...) const
{
    ZT_MODULE_LOG_PREFIXED("Callback: ");
}

#undef ZT_MODULE_LOG_PREFIXED

void ztAssertLog(int condition, const char* file, int line)
{
    ztLogAssert(condition, "Assert", file, line);
}
