// A layout that places its items left to right and wraps to a new row when the next item
// would pass the right margin; rows are as high as their highest item.
#pragma once

#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
  public:
    FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int horizontalSpacing() const { return m_hSpace; }
    int verticalSpacing() const { return m_vSpace; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int count() const override { return m_items.size(); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override { return minimumSize(); }
    QLayoutItem* takeAt(int index) override;
    // Side margins that centre rows of items itemWidth wide in a widget width wide;
    // spacing above and below.
    void centreRows(int width, int itemWidth);

  private:
    int doLayout(const QRect& rect, bool testOnly) const;

    QList<QLayoutItem*> m_items;
    int m_hSpace;
    int m_vSpace;
};
