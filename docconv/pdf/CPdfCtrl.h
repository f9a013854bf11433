// Renders the pages of a PDF file into picture files, one page at a time, at one
// resolution chosen from the first page; pages too large for it are drawn smaller.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <memory>

namespace poppler {
class document;
class page_renderer;
} // namespace poppler

class CPdfCtrl : public QObject {
    Q_OBJECT
  public:
    CPdfCtrl();
    ~CPdfCtrl() override;

    // False for a missing, damaged or password-locked file.
    bool open(const QString& path);
    void close();
    int pageCount() const;
    // page is 1-based; the writer is chosen by path's suffix. size, when given, receives
    // the picture's size.
    bool renderPage(int page, const QString& path, QSize* size);
    QString lastError() const { return m_lastError; }

    // The resolution every page of a file is drawn at, from its first page's crop box in points.
    static double resolutionForFirstPage(double widthPt, double heightPt);

  private:
    QString m_lastError;
    std::unique_ptr<poppler::document> m_document;
    std::unique_ptr<poppler::page_renderer> m_renderer;
};
