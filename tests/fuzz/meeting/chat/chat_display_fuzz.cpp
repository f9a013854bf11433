// A received message body is rebuilt into the display HTML the chat views show. Input:
// the body's UTF-8 bytes. Whatever arrives, the result holds no markup but line breaks,
// links and the image elements of the marker source, and a document parses it.
#include "meeting/chat/ChatText.h"

#include "fuzz/FuzzQtApp.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzQtApplication();
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString html = chattext::bodyToDisplayHtml(body, [](bool face, const QString& name) {
        return face ? QString() : QStringLiteral("data:x/") + name;
    });
    // Strip what the rebuild may write; no other '<' may remain.
    static const QRegularExpression allowed(
        QStringLiteral("<br/>|<a href=\"[^\"<>]*\">[^<]*</a>|<img src=\"data:x/[^\"<>]*\"/>"));
    QString rest = html;
    rest.remove(allowed);
    if (rest.contains(QLatin1Char('<')) || rest.contains(QLatin1Char('>')))
        std::abort();
    QTextDocument doc;
    doc.setHtml(html);
    (void)doc.toPlainText();
    return 0;
}
