// The conversion library's exports live in its folder libraries; naming them here
// links them in. The version script keeps everything else hidden.
#include "docconv/pages/DocDisplayMgr.h"
#include "docconv/service/PagemillCtrl.h"

namespace {
[[maybe_unused]] __attribute__((used)) const void* const kExports[] = {
    reinterpret_cast<const void*>(&GetPagemillCtrl),
    reinterpret_cast<const void*>(&PagemillErrToStr),
    reinterpret_cast<const void*>(&CreateDisplayMgr),
};
} // namespace
