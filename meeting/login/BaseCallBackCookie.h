// The cookie is shared by every module's requests; it lives with the module interfaces.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
