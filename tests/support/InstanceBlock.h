// A test's own single-instance block. The block and its mutex outlive every process that
// had them open, so the test that named them removes them.
#pragma once

#include "platform/ShareMemory.h"

#include <string>
#include <sys/mman.h>

namespace testsupport {

inline void removeInstanceBlock(const std::string& name)
{
    shm_unlink(platform::userObjectName(name).c_str());
    shm_unlink(platform::userObjectName(name + "Mut").c_str());
}

} // namespace testsupport
