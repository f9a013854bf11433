// A received message body is rebuilt into the display HTML the chat views show. Input:
// the body's UTF-8 bytes. Whatever arrives, the result holds no markup but line breaks,
// links and the image elements of the marker source, and a document parses it; a picture
// marker's name is taken only as a bare name that cannot leave its folder.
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
        if (face || !chattext::isSafePictureName(name))
            return QString();
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
            std::abort();
        for (const QChar c : name)
            if (c.unicode() < 0x20)
                std::abort();
        return QStringLiteral("data:x/") + name;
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
