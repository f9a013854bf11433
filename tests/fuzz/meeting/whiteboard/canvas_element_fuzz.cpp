// Elements from other members and from pasted or loaded records become items on a page.
// Input: one record's bytes, read both as an element's paint record and as an item paint
// record. Every item built stays within the page's bounds, and the page renders.
#include "meeting/whiteboard/ui/canvas/KItemHelper.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/WbElementBounds.h"

#include "fuzz/FuzzWidgetApp.h"

#include <ice/Control/WhiteBoard.h>

#include <QGraphicsItem>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void checkBounded(const QGraphicsItem* item)
{
    const QRectF r = item->sceneBoundingRect();
    const double limit = 8 * wbbounds::kMaxCoord;
    if (!(std::abs(r.left()) <= limit && std::abs(r.right()) <= limit && std::abs(r.top()) <= limit &&
          std::abs(r.bottom()) <= limit))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzWidgetApplication();
    KPaintBoardScene scene(nullptr);
    scene.setSceneRect(0, 0, 320, 240);
    Conference::ElementData e{};
    e.id.termId = 2;
    e.id.serial = 3;
    e.x = size > 0 ? data[0] * 1000 - 100000 : 0;
    e.y = 17;
    e.textWidth = size > 1 ? data[1] * 100 - 1 : -1;
    e.zValue = 5;
    e.paintInfo.assign(data, data + size);
    if (QGraphicsItem* item = scene.addElementItem(e)) {
        checkBounded(item);
        scene.applyElementData(e);
        checkBounded(item);
    }
    QGraphicsItem* pasted = nullptr;
    QObject* object = nullptr;
    KItemHelper* helper = nullptr;
    scene.itemFromPaintInfo(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &pasted,
                            &object, &helper);
    if (pasted) {
        scene.addItem(pasted);
        checkBounded(pasted);
    }
    QImage target(320, 240, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    scene.render(&painter);
    return 0;
}
