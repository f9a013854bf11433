// The pictures of the shared widgets (":/Res/..."), registered once per process.
#pragma once

void ensureWidgetResources();
