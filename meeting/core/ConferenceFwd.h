// The control server's records as the application core sees them. The core only passes
// them on by reference, so a declaration is all it needs; modules that read fields
// include the generated protocol header themselves.
#pragma once

namespace Conference {
struct LoginResponse;
struct Member;
} // namespace Conference
