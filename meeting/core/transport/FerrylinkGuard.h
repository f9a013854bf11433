// The completion of a server request on the transport's thread: the library work and
// the answer run inside one guard.
#pragma once

#include "meeting/core/transport/ClientReportI.h"

#include <Ice/Exception.h>

#include <exception>

// Runs one request's library work and answer. A failure is logged in both logs and
// answered with the exception: the server must not wait for an answer that never
// comes.
template <typename Callback, typename Work>
void flkGuardedAnswer(const Callback& cb, const char* file, int line, Work work)
{
    try {
        work();
        return;
    } catch (const Ice::Exception& ex) {
        flkLogIceException(ex);
        try {
            cb->ice_exception(ex);
        } catch (...) {
        }
    } catch (const std::exception& ex) {
        flkLogUnknownException(file, line);
        try {
            cb->ice_exception(ex);
        } catch (...) {
        }
    } catch (...) {
        flkLogUnknownException(file, line);
        try {
            cb->ice_exception();
        } catch (...) {
        }
    }
}
