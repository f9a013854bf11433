// The page display manager behind DocDisplayMgr.
#pragma once

#include "docconv/pages/DocDisplayMgr.h"
#include "docconv/pptanim/PPTAnimDisplay.h"

#include <QImage>
#include <memory>
#include <vector>

class DocDisplay_Imp final : public DocDisplayMgr {
    Q_OBJECT
  public:
    // The clock reaches the animation players (tests inject one).
    explicit DocDisplay_Imp(PPTAnimDisplay::Clock clock = PPTAnimDisplay::Clock());

    void release() override;
    void init(int mode, int pageCount, const QColor& background) override;
    bool setPageFile(unsigned page, const QString& path) override;
    bool hasPageFile(unsigned page) override;
    int pageCount() override { return int(m_files.size()); }
    bool gotoPage(int page) override;
    int currentPage() override { return m_pos.page; }
    void setKeepPageCache(bool keep) override;
    void setViewSize(const QSize& size) override;
    void renderPage(QPainter* painter, const QSize& size, unsigned page, int step, int timeMs) override;
    void paint(QPainter* painter) override;
    bool isAnimMode() override { return m_mode == AnimPages; }
    bool gotoPos(const DisplayPos& pos) override;
    void getPos(DisplayPos& out) override { out = m_pos; }
    int posFlags() override;
    bool next() override;
    bool previous() override;

    PPTAnimDisplay& player() { return *m_anim; }

  private:
    ~DocDisplay_Imp() override;
    QImage pageImage(unsigned page, const QSize& size);
    bool loadAnimPageData(unsigned page, QByteArray& data);

    PPTAnimDisplay::Clock m_clock;
    int m_mode = 2;
    std::vector<QString> m_files;
    DisplayPos m_pos;
    QColor m_background;
    bool m_keepPageCache = true;
    QSize m_viewSize{1, 1};
    QImage m_cachedImage;
    int m_cachedPage = -1;
    std::unique_ptr<PPTAnimDisplay> m_anim;
};
