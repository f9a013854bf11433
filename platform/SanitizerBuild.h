// Whether this build runs under the address sanitizer (the sanitize and fuzz presets). Its
// leak check runs at a process's own exit only: a process killed, or ended with _exit, is
// never checked, so such builds end some processes the slower way.
#pragma once

namespace platform {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

} // namespace platform
