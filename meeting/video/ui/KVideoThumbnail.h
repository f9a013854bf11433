// The member panel's list of video thumbnails: two small tiles per row, one per visible
// computer member, open cameras first. Tiles exist only for the rows in view (persistent
// editors of the list view), so a large meeting keeps few tiles and few received videos;
// while the list scrolls the tiles change once, 600 ms after the first step. A tile's
// switch menu exchanges two members' places in the list.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QItemDelegate>
#include <QListView>
#include <QTimer>

class KVideoUI;
class QAction;

class ThumbnailListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    void setList(const QList<short>& ids);
    QList<short> list() const { return m_ids; }
    void setIcon(const QIcon& icon) { m_icon = icon; }

  private:
    QList<short> m_ids;
    QIcon m_icon;
};

class KVideoThumbnail;

class KVideoThumbnailItemDelegate : public QItemDelegate {
    Q_OBJECT
  public:
    explicit KVideoThumbnailItemDelegate(KVideoThumbnail* view);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

  private:
    KVideoThumbnail* m_view;
};

class KVideoThumbnail : public QListView {
    Q_OBJECT
  public:
    static constexpr int kSettleMs = 600;

    explicit KVideoThumbnail(QWidget* parent = nullptr);

    ThumbnailListModel* listModel() const { return m_model; }
    // The members the menu of `target` offers; the caller owns the actions.
    QList<QAction*> switchActions(KVideoUI* target);
    bool scrollBarNeeded() const { return m_scrollBarNeeded; }
    int firstVisibleRow() const { return m_firstVisibleRow; }
    int lastVisibleRow() const { return m_lastVisibleRow; }
    const QTimer& settleTimer() const { return m_settleTimer; }
    // The tile of a row while it has one.
    KVideoUI* tileOfRow(int row) const;
    void adjustGrid();
    void updateVisibleEditors();

  public slots:
    void slot_switchVideo();
    void ss_afterLoginSuccess();
    void ss_memberVisibleChanged(MembersMap mv);
    void ss_valueChanged(int v);
    void ss_timeout();
    void ss_switchVideoAction();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void computeVisibleRows();

    ThumbnailListModel* m_model = nullptr;
    KVideoThumbnailItemDelegate* m_delegate = nullptr;
    QSize m_lastSize;
    bool m_scrollBarNeeded = false;
    int m_firstVisibleRow = -1;
    int m_lastVisibleRow = -1;
    QTimer m_settleTimer;
};
