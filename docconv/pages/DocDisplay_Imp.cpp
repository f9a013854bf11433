#include "docconv/pages/DocDisplay_Imp.h"

#include "docconv/pages/EmfDealRsltFile.h"
#include "docconv/pages/MetafilePicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr int kAnimFps = 25;

bool drawableSize(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && capPageSize(size) == size;
}

} // namespace

DocDisplayMgr* CreateDisplayMgr()
{
    return new DocDisplay_Imp();
}

DocDisplay_Imp::DocDisplay_Imp(PPTAnimDisplay::Clock clock)
    : m_clock(std::move(clock)), m_anim(std::make_unique<PPTAnimDisplay>(m_clock))
{
    connect(m_anim.get(), &PPTAnimDisplayBase::s_AnimUpdate, this, &DocDisplayMgr::s_PptAnimUpdate);
    connect(m_anim.get(), &PPTAnimDisplayBase::s_AnimFnished, this, &DocDisplayMgr::s_PptAnimFnished);
}

DocDisplay_Imp::~DocDisplay_Imp() = default;

void DocDisplay_Imp::release()
{
    delete this;
}

void DocDisplay_Imp::init(int mode, int pageCount, const QColor& background)
{
    m_mode = mode;
    m_background = background;
    m_files.resize(size_t(std::max(pageCount, 0)));
    m_pos = DisplayPos();
    m_anim->reset();
    m_cachedImage = QImage();
    m_cachedPage = -1;
}

bool DocDisplay_Imp::setPageFile(unsigned page, const QString& path)
{
    if (m_mode >= 2 || m_mode < 0 || page >= m_files.size())
        return false;
    m_files[page] = path;
    return true;
}

bool DocDisplay_Imp::hasPageFile(unsigned page)
{
    return page < m_files.size() && !m_files[page].isEmpty();
}

bool DocDisplay_Imp::gotoPage(int page)
{
    return gotoPos(DisplayPos{page, 0, 0});
}

void DocDisplay_Imp::setKeepPageCache(bool keep)
{
    m_anim->setKeepCache(keep);
    m_keepPageCache = keep;
    if (!keep) {
        m_cachedImage = QImage();
        m_cachedPage = -1;
    }
}

void DocDisplay_Imp::setViewSize(const QSize& size)
{
    m_viewSize = size;
    m_anim->setViewSize(size);
}

QImage DocDisplay_Imp::pageImage(unsigned page, const QSize& size)
{
    if (int(page) == m_cachedPage && !m_cachedImage.isNull() && m_cachedImage.size() == size)
        return m_cachedImage;
    if (page >= m_files.size() || m_files[page].isEmpty() || !drawableSize(size))
        return QImage();
    QByteArray data;
    QImage image;
    switch (loadEmfDealRslt(m_files[page], data)) {
    case PageKind::Metafile: {
        MetafilePicture picture;
        if (picture.setData(data.constData(), data.size())) {
            picture.setRenderSize(size);
            picture.EmfCover2PixMap(image, true, m_background);
        }
        break;
    }
    case PageKind::Picture: {
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        image = reader.read();
        break;
    }
    default:
        break;
    }
    if (!image.isNull() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool DocDisplay_Imp::loadAnimPageData(unsigned page, QByteArray& data)
{
    return hasPageFile(page) && loadEmfDealRslt(m_files[page], data) == PageKind::AnimPage;
}

bool DocDisplay_Imp::gotoPos(const DisplayPos& pos)
{
    // Positions arrive from other participants too: a negative page is out of range.
    if (unsigned(pos.page) >= m_files.size())
        return false;
    m_pos = pos;
    if (m_mode != AnimPages) {
        if (pos.page != m_cachedPage) {
            m_cachedImage = QImage();
            m_cachedPage = -1;
        }
        return true;
    }
    if (m_anim->page() != pos.page) {
        m_anim->reset();
        QByteArray data;
        if (!loadAnimPageData(unsigned(pos.page), data) || !m_anim->load(pos.page, data, kAnimFps))
            return true;
        m_anim->setViewSize(m_viewSize);
        m_anim->setKeepCache(m_keepPageCache);
    }
    // The player holds step and time to its own range; -1 means the end.
    m_anim->gotoStep(unsigned(pos.step));
    m_anim->setStepTime(unsigned(pos.timeMs));
    if (pos.timeMs != 0)
        m_anim->play();
    return true;
}

int DocDisplay_Imp::posFlags()
{
    int flags = 0;
    if (m_pos.page == 0)
        flags |= FirstPage;
    if (size_t(m_pos.page) + 1 >= m_files.size())
        flags |= LastPage;
    if (m_mode == AnimPages) {
        if (m_anim->atStart())
            flags |= AnimAtStart;
        if (m_anim->atEnd())
            flags |= AnimAtEnd;
    }
    return flags;
}

bool DocDisplay_Imp::next()
{
    if (m_mode == AnimPages && m_anim->nextStep()) {
        m_anim->play();
        m_pos.step = m_anim->currentStep();
        m_pos.timeMs = int(m_anim->stepTime());
        return true;
    }
    return gotoPos(DisplayPos{m_pos.page + 1, 0, 1});
}

bool DocDisplay_Imp::previous()
{
    if (m_mode == AnimPages && m_anim->prevStep()) {
        m_pos.step = m_anim->currentStep();
        m_pos.timeMs = int(m_anim->stepTime());
        return true;
    }
    return gotoPos(DisplayPos{m_pos.page - 1, -1, -1});
}

void DocDisplay_Imp::paint(QPainter* painter)
{
    if (!painter || unsigned(m_pos.page) >= m_files.size())
        return;
    if (m_mode == AnimPages) {
        m_anim->paint(painter);
        return;
    }
    QImage image = pageImage(unsigned(m_pos.page), m_viewSize);
    if (!image.isNull() && m_keepPageCache) {
        m_cachedImage = image;
        m_cachedPage = m_pos.page;
    }
    if (image.isNull()) {
        if (!drawableSize(m_viewSize))
            return;
        image = QImage(m_viewSize, QImage::Format_RGB32);
        image.fill(m_background);
    }
    painter->drawImage(QPoint(0, 0), image);
}

void DocDisplay_Imp::renderPage(QPainter* painter, const QSize& size, unsigned page, int step, int timeMs)
{
    if (!painter || page >= m_files.size() || !drawableSize(size))
        return;
    if (m_mode != AnimPages) {
        // Only paint() stores pictures in the cache.
        QImage image = pageImage(page, size);
        if (image.isNull()) {
            image = QImage(size, QImage::Format_RGB32);
            image.fill(m_background);
        }
        painter->drawImage(QPoint(0, 0), image);
        return;
    }
    QByteArray data;
    PPTAnimDisplay player(m_clock);
    if (!loadAnimPageData(page, data) || !player.load(int(page), data, kAnimFps)) {
        painter->fillRect(QRect(QPoint(0, 0), size), m_background);
        return;
    }
    player.setViewSize(size);
    player.setKeepCache(false);
    player.gotoStep(unsigned(step));
    player.setStepTime(unsigned(timeMs));
    player.paint(painter);
}
