#include "platform/pagelayout/TextDecoding.h"

#include <QStringDecoder>

QString decodePlainText(const QByteArray& bytes)
{
    QString text;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        text = decoder.decode(bytes);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8.decode(bytes);
        // A text cut at the size limit may end inside a character: the decoder keeps such a
        // tail as state instead of calling it an error.
        if (utf8.hasError()) {
            QStringDecoder gb18030("GB18030");
            if (gb18030.isValid()) {
                const QString other = gb18030.decode(bytes);
                if (!gb18030.hasError())
                    text = other;
            }
        }
    }
    // Files saved over and over by some tools carry a mark per save; none is text.
    qsizetype marks = 0;
    while (marks < text.size() && text.at(marks) == QChar(0xFEFF))
        ++marks;
    text.remove(0, marks);
    return text;
}
