// A text document for rich text that came from outside (peers, the clipboard): it loads
// no resource but data: URLs. A plain document reads any local file that an image, a
// background or a style sheet names, when it lays itself out or even while it parses.
#pragma once

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

class GuardedTextDocument : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
            return QVariant();
        return QTextDocument::loadResource(type, name);
    }
};
