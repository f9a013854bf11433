/*
 * Cuts long notices: 501 characters keep 499, or 498 when the 499th opens a surrogate pair, plus
 * the ellipsis.
 */
#include "meeting/notice/NoticeText.h"

namespace noticetext {

QString shownText(const std::string& content)
{
    QString text = QString::fromStdString(content);
    if (text.size() <= kMaxShownChars)
        return text;
    int keep = kMaxShownChars - 1;
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    text.truncate(keep);
    text.append(QChar(0x2026));
    return text;
}

} // namespace noticetext
