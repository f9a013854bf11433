// Module log helpers over the logging library: one fixed tag per module, levels 0-4.
// Request lines begin with "Req: ", response lines with "Rsp: ", call-back lines
// with "Callback: ".
#pragma once

#include <stdarg.h>

#if defined(__GNUC__)
// Lets the compiler check the arguments against the format string. In a member function the hidden
// object counts as argument 1.
#define ZT_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ZT_PRINTF(fmt, args)
#endif

// The numbers go to the logging library as they stand, so renumbering them changes the level of
// every line.
enum LogLevel { LogDetail = 0, LogInfo = 1, LogWarning = 2, LogError = 3, LogKey = 4 };

// Holds nothing but the tag pointer, and its methods are const, so the constexpr objects below can
// be used directly.
class ModuleLog {
  public:
    // Keeps the pointer without copying the text: pass a string literal or another string that
    // outlives the object.
    constexpr explicit ModuleLog(const char* tag) : m_tag(tag) {}
    const char* tag() const { return m_tag; }

    // The format is argument 3 and the values start at 4, because level comes between the object
    // and the format.
    void write(int level, const char* format, ...) const ZT_PRINTF(3, 4);
    // The caller pairs va_start with va_end, and must not read args again after this call without
    // restarting it.
    void writeV(int level, const char* format, va_list args) const;
    void detail(const char* format, ...) const ZT_PRINTF(2, 3);
    void info(const char* format, ...) const ZT_PRINTF(2, 3);
    void warning(const char* format, ...) const ZT_PRINTF(2, 3);
    void error(const char* format, ...) const ZT_PRINTF(2, 3);
    void key(const char* format, ...) const ZT_PRINTF(2, 3);
    // "Req: ...", "Rsp: ..." and "Callback: ..." lines at the given level.
    void req(int level, const char* format, ...) const ZT_PRINTF(3, 4);
    void rsp(int level, const char* format, ...) const ZT_PRINTF(3, 4);
    void callback(int level, const char* format, ...) const ZT_PRINTF(3, 4);

  private:
    const char* m_tag;
};

// The module tags of the program, one object each.
namespace zlog {
// Being constexpr, these need no start-up code and can be used from the constructors of other
// static objects; inline gives one shared object for all includers.
inline constexpr ModuleLog Main{"Main"};
inline constexpr ModuleLog Login{"Login"};
inline constexpr ModuleLog MainLogin{"MainLogin"};
inline constexpr ModuleLog Member{"Member"};
inline constexpr ModuleLog Audio{"Audio"};
inline constexpr ModuleLog Video{"Video"};
inline constexpr ModuleLog WhiteBoard{"WhiteBoard"};
inline constexpr ModuleLog ScreenShr{"ScreenShr"};
inline constexpr ModuleLog Media{"Media"};
inline constexpr ModuleLog MRecord{"MRecord"};
inline constexpr ModuleLog IM{"IM"};
inline constexpr ModuleLog Invite{"Invite"};
inline constexpr ModuleLog AddrBK{"AddrBK"};
inline constexpr ModuleLog FileTran{"FileTran"};
inline constexpr ModuleLog FileCover{"FileCover"};
inline constexpr ModuleLog Notice{"Notice"};
inline constexpr ModuleLog RollCall{"RollCall"};
inline constexpr ModuleLog AnsQues{"AnsQues"};
inline constexpr ModuleLog Sync{"Sync"};
inline constexpr ModuleLog ICE{"ICE"};
inline constexpr ModuleLog HttpLink{"httpLink"};
inline constexpr ModuleLog LogReport{"LogReport"};
inline constexpr ModuleLog Ferrylink{"Ferrylink"};
inline constexpr ModuleLog Pstn{"Pstn"};
inline constexpr ModuleLog VPrnt{"VPrnt"};
} // namespace zlog

// A macro, so that the file and line are those of the place of use. The condition is evaluated
// once and reduced to 0 or 1.
#define ZT_ASSERT_LOG(cond) ztAssertLog((cond) ? 1 : 0, __FILE__, __LINE__)
void ztAssertLog(int condition, const char* file, int line);
