// A pointer mark on this member's own page: a small ring that stays local (kind 1 is never
// sent, saved or copied).
#pragma once

#include <QGraphicsPathItem>

class KIndicateItem : public QGraphicsPathItem {
  public:
    explicit KIndicateItem(const QPointF& at, QGraphicsItem* parent = nullptr);
};
