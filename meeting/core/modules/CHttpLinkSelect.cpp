#include "meeting/core/modules/CHttpLinkSelect.h"

#include <atomic>

namespace {
std::atomic<HttpLinkSelectFactory> g_factory{nullptr};
}

void setHttpLinkSelectFactory(HttpLinkSelectFactory factory)
{
    g_factory.store(factory);
}

CHttpLinkSelect* createHttpLinkSelect()
{
    const HttpLinkSelectFactory factory = g_factory.load();
    return factory ? factory() : nullptr;
}
