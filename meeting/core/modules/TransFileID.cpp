#include "meeting/core/modules/TransFileID.h"

QByteArray TransFileID::toString() const
{
    // The name goes in last and is appended, never searched for placeholders.
    QByteArray text(kind == 0 ? "SH" : "AP");
    text += direction == 1 ? "-DN-" : "-UP-";
    text += QByteArray::number(ownerId);
    text += '-';
    text += fileName.toUtf8();
    return text;
}

bool isBareTransferName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    return true;
}
