// The portal's replies are outside bytes: they are parsed into the reply records and
// written to the log in redacted form. Input: a reply body. Whatever it holds, the
// parse must not fail unsafely, and the log form must carry no secret value: a JSON
// body keeps its structure with every secret value redacted, anything else shows only
// its length and a short prefix.
#include "meeting/core/http/HttpLink.h"
#include "meeting/portal/HttpCmdMgr.h"

#include "fuzz/FuzzQtApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <cstdint>
#include <cstdlib>

namespace {

void checkRedacted(const QJsonValue& value)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            checkRedacted(item);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (isPortalSecretKey(it.key())) {
            if (!it.value().isString() || !it.value().toString().startsWith(QLatin1String("<redacted")))
                std::abort();
        } else {
            checkRedacted(it.value());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();

    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<int>(size));
    int code = 0;
    QString description;
    QVariant value;
    httpCmdMgr::parseReply(body, code, description, value);

    const QByteArray logged = redactPortalSecrets(body);
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && !parsed.isNull()) {
        const QJsonDocument loggedDocument = QJsonDocument::fromJson(logged, &error);
        if (error.error != QJsonParseError::NoError)
            std::abort();
        checkRedacted(loggedDocument.isArray() ? QJsonValue(loggedDocument.array())
                                               : QJsonValue(loggedDocument.object()));
    } else if (logged.size() > 96) {
        std::abort();
    }
    return 0;
}
