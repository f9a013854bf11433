// Error-log and detail-log text that a test hands the report store in place of the
// logging library: each read hands out what is set and empties it, as the library does.
#pragma once

#include "meeting/core/report/LogRWTF.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

struct FakeLogTexts {
    QByteArray errText;
    QByteArray detailText;

    void install(logRWTF::Hooks& hooks)
    {
        hooks.readErrorLog = [this](char* buffer, int size, int) {
            const int n = std::min<int>(size, static_cast<int>(errText.size()));
            std::memcpy(buffer, errText.constData(), static_cast<size_t>(n));
            errText.clear();
            return n;
        };
        hooks.readDetailLog = [this](int* size) -> char* {
            *size = static_cast<int>(detailText.size());
            char* copy = new char[detailText.size() + 1];
            std::memcpy(copy, detailText.constData(), static_cast<size_t>(detailText.size()) + 1);
            detailText.clear();
            return copy;
        };
    }
};
