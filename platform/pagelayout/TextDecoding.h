// The text of a plain-text document from its bytes: a byte-order mark decides where
// there is one; otherwise UTF-8 when the bytes are valid UTF-8, else GB18030 (a superset
// of GBK and GB2312, what Chinese editors save without a mark). The mark is not part
// of the text.
#pragma once

#include <QByteArray>
#include <QString>

QString decodePlainText(const QByteArray& bytes);
