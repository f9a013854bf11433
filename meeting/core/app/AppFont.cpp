#include "meeting/core/app/AppFont.h"

#include <QApplication>
#include <QFont>

void applyProgramFont(QApplication& app)
{
    // Without a substitute the name falls back to a serif face here.
    QFont::insertSubstitutions(QStringLiteral("Simsun"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("DejaVu Sans")});
    app.setFont(QFont(QObject::tr("Simsun"), 9));
}
