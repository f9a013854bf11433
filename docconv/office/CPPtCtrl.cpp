#include "docconv/office/CPPtCtrl.h"

#include "docconv/office/OfficeBackend.h"

bool CPPtCtrl::startApp()
{
    return startChecked("PowerPoint.Application", "ppt ver is: %1");
}

bool CPPtCtrl::openDoc(const QString& path)
{
    const bool opened = openHeld(path, "querySubObject(open) return NULL!");
    // A document the instance opens as something else has no slides to export.
    if (opened && backend()->kind(m_document) != OfficeBackend::KindPresentation &&
        backend()->kind(m_document) != OfficeBackend::KindDrawing) {
        closeDoc();
        m_lastError = "querySubObject(open) return NULL!";
        return false;
    }
    return opened;
}

int CPPtCtrl::slideCount()
{
    return m_document == 0 ? 0 : backend()->slideCount(m_document);
}

int CPPtCtrl::shapeCount(int index)
{
    return m_document == 0 ? -1 : backend()->shapeCount(m_document, index);
}

QSizeF CPPtCtrl::slideSizeF(int dpi)
{
    if (m_document == 0)
        return QSizeF(0, 0);
    const QSizeF points = backend()->slideSizePt(m_document);
    return QSizeF(dpi * points.width() / 72.0, dpi * points.height() / 72.0);
}

QSize CPPtCtrl::slideSize(int dpi)
{
    const QSizeF size = slideSizeF(dpi);
    return QSize(int(size.width() + 0.5), int(size.height() + 0.5));
}
