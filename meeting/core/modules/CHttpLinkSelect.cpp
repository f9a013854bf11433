#include "meeting/core/modules/CHttpLinkSelect.h"

#include <atomic>

namespace {
std::atomic<HttpLinkSelectFactory> g_httpLinkSelectFactory{nullptr};
}

void setHttpLinkSelectFactory(HttpLinkSelectFactory factory)
{
    g_httpLinkSelectFactory.store(factory);
}

CHttpLinkSelect* createHttpLinkSelect()
{
    const HttpLinkSelectFactory factory = g_httpLinkSelectFactory.load();
    return factory ? factory() : nullptr;
}
