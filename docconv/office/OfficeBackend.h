// What the conversion library needs of the office suite, free of the suite's own types:
// the module that implements it is loaded at the first Office request, so the library
// loads and runs its other routes where the suite is not installed.
#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

// One animation effect of a slide's main sequence.
struct OfficeEffect {
    // Index of the animated shape on its slide; -1 when the target is no top-level shape
    // (a member of a group, a paragraph of a shape that is gone).
    int shape = -1;
    // 1 on a click, 2 with the previous effect, 3 after the previous effect.
    int triggerType = 1;
    // 1 entrance, 2 exit, 3 emphasis, 4 motion path, 0 unknown.
    int presetClass = 0;
    QString presetId;
    QString presetSubType;
    double durationS = 0;
    double delayS = 0;
};

struct OfficeTransition {
    bool advanceOnClick = true;
    bool advanceOnTime = false;
    double advanceTimeS = 0;
    bool hidden = false;
    int transitionType = 0;
    int transitionSubtype = 0;
    // 1 slow, 2 medium, 3 fast.
    int speed = 2;
};

struct OfficeSlide {
    OfficeTransition transition;
    // Bounds of each top-level shape in points, where the suite draws it.
    QList<QRectF> shapeBounds;
    QList<OfficeEffect> effects;
};

class OfficeBackend {
  public:
    enum DocumentKind { KindUnknown = 0, KindText, KindSheet, KindPresentation, KindDrawing };

    virtual ~OfficeBackend() = default;

    // Connects to the instance listening on the named pipe; false with error text while
    // it does not answer.
    virtual bool connect(const QString& pipeName, QString* error) = 0;
    // A cheap round trip; false once the instance is gone or stopped answering.
    virtual bool answering() = 0;
    // The suite's version text ("7.4").
    virtual QString version() = 0;
    // Asks the instance to end; errors are ignored (it may be gone already).
    virtual void terminate() = 0;
    // Forgets the connection and every document of it without a call to the instance.
    virtual void drop() = 0;

    // Opens a document of others: hidden, read-only, no macros, no link updates, no
    // prompts. 0 and error text on failure (a protected document fails).
    virtual int open(const QString& path, QString* error) = 0;
    virtual void close(int doc) = 0;
    virtual DocumentKind kind(int doc) = 0;
    // Stores the document as PDF: at most maxPages pages, hidden slides included, each
    // sheet once. pageDone, when set, is called as the suite reports each page exported
    // (on a thread of the connection, while the call runs).
    virtual bool exportPdf(int doc, const QString& pdfPath, int maxPages,
                           const std::function<void(int)>& pageDone, QString* error) = 0;

    // The pages the suite's own layout gives the document (a text document's laid-out pages,
    // a presentation's slides); -1 when it has no count of its own (spreadsheets).
    virtual int pageCount(int doc) = 0;

    // Spreadsheets.
    virtual int sheetCount(int doc) = 0;
    // The same layout for every sheet: a blank in an empty A1, portrait at 100 %, no
    // margins, headers, footers, print areas or title rows, grid and headings printed.
    virtual bool setupSheets(int doc, QString* error) = 0;

    // Presentations; slide indices from 0.
    virtual int slideCount(int doc) = 0;
    // The shapes on the slide; -1 when it cannot be read.
    virtual int shapeCount(int doc, int index) = 0;
    virtual QSizeF slideSizePt(int doc) = 0;
    virtual bool readSlide(int doc, int index, OfficeSlide* slide, QString* error) = 0;
    // Writes the slide as PNG of size pixels with the shapes from hideFrom on hidden
    // (-1 hides none); the shapes' visibility is restored afterwards.
    virtual bool renderSlide(int doc, int index, int hideFrom, const QSize& size, const QString& pngPath) = 0;
    // Writes the shapes first..last of the slide as one PNG with a transparent background,
    // at the slide's pixel scale of slideWidthPx.
    virtual bool renderShapes(int doc, int index, int first, int last, int slideWidthPx,
                              const QString& pngPath) = 0;

    // Loads a document (not as one of others) and stores it with the given filter,
    // encrypted when password is not empty. For making documents.
    virtual bool convert(const QString& source, const QString& target, const QString& filterName,
                         const QString& password, QString* error) = 0;
};

// The module's one entry, looked up by name.
extern "C" {
using PagemillOfficeBackendFactory = OfficeBackend* (*)();
}
#define PAGEMILL_OFFICE_BACKEND_ENTRY "pagemillCreateOfficeBackend"
