// Shows converted pages on a document board: one manager per board is told the page
// count and each page's result file, paints the current page, moves between pages and
// animation steps, and renders any page at any size.
#pragma once

#include "docconv/service/PagemillExport.h"

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>

class QPainter;

// page: zero-based; step: animation step (0 = before the first); timeMs: into the step,
// 0 stands still, anything else plays on from there.
struct DisplayPos {
    int page = 0;
    int step = 0;
    int timeMs = 0;
};

class PAGEMILL_EXPORT DocDisplayMgr : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    enum Mode : int { StaticPages = 0, AnimPages = 1 };
    enum PosFlag : int { FirstPage = 1, AnimAtStart = 2, AnimAtEnd = 4, LastPage = 8 };

    virtual void release() = 0;
    virtual void init(int mode, int pageCount, const QColor& background) = 0;
    virtual bool setPageFile(unsigned page, const QString& path) = 0;
    virtual bool hasPageFile(unsigned page) = 0;
    virtual int pageCount() = 0;
    virtual bool gotoPage(int page) = 0;
    virtual int currentPage() = 0;
    virtual void setKeepPageCache(bool keep) = 0;
    virtual void setViewSize(const QSize& size) = 0;
    // Step and time -1 show the page after its last step.
    virtual void renderPage(QPainter* painter, const QSize& size, unsigned page, int step, int timeMs) = 0;
    virtual void paint(QPainter* painter) = 0;
    virtual bool isAnimMode() = 0;
    virtual bool gotoPos(const DisplayPos& pos) = 0;
    virtual void getPos(DisplayPos& out) = 0;
    virtual int posFlags() = 0;
    virtual bool next() = 0;
    virtual bool previous() = 0;

  signals:
    void s_PptAnimUpdate();
    void s_PptAnimFnished();

  protected:
    // Freed only through release().
    ~DocDisplayMgr() override = default;
};

// A new manager; the caller frees it with release().
PAGEMILL_EXPORT DocDisplayMgr* CreateDisplayMgr();
