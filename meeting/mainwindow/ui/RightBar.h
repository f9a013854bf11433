// The bar along the right edge of the main meeting window: three stacked panels (main
// video, members, chat) that can also float as dialogs or drop down. It sizes the
// stacked sections, hides itself when nothing is docked and follows the business mode.
#pragma once

#include "meeting/mainwindow/ui/RightBarItem.h"

#include <QFrame>
#include <QMap>
#include <QPointer>

class QSplitter;

class RightBar : public QFrame {
    Q_OBJECT
  public:
    enum ItemId { MainVideoItem = 0, MemberItem = 1, ChatItem = 2 };

    // Built on first use under the main meeting window.
    static RightBar* instance();
    explicit RightBar(QWidget* parent);
    ~RightBar() override;

    RightBarItem* getItem(int itemId) const;
    QSplitter* splitter() const { return m_splitter; }
    QWidget* spacer() const { return m_spacer; }

    void updateBarVisible();
    void updateItemVisible();
    void updateSpacer();
    void closeFloatingItems();
    void fitSections();
    // The section heights for a bar of width w and height h: main video s0 (the main
    // video view's height when it is shown, else -1), members, chat.
    static QList<int> sectionSizes(int w, int h, int mainVideoHeight, bool education);

  public slots:
    void slot_FloatBarShowing();
    void slot_FloatBarHiding();
    void slot_FloatChanged(RightBarItem* pItem, bool bFloat);
    void slot_DropDownChanged(RightBarItem* pItem, bool bDropDown);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QMap<int, RightBarItem*> m_items;
    QSplitter* m_splitter;
    QWidget* m_spacer;
    int m_resizeCount = 0;
};
