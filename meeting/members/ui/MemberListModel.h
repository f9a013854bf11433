// The rows of the member list: one entry per listed member, in member-list order. The
// entries point at the member module's records; the row widgets draw everything.
#pragma once

#include <QAbstractListModel>
#include <QVector>

#include <vector>

struct MemberInfo;

class MemberListModel : public QAbstractListModel {
  public:
    struct RowEntry {
        short oldRow = 0;
        // Owned by the member module; the row must go before the record does.
        MemberInfo* member = nullptr;
    };

    explicit MemberListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowOfTerm(short termID) const;
    bool setMembers(const std::vector<short>& termIDs);
    const QVector<RowEntry>& rows() const { return m_rows; }

  private:
    QVector<RowEntry> m_rows;
};

// Group of a row in the list: 0 no record yet, 1 own, 2 host, 3 presenter, 4 assistant,
// 5 everybody else. A member with several roles takes its first group.
int memberListRank(const MemberListModel::RowEntry& e, short ownTermID);
// Whether a goes before b: by group, then asking to speak, microphone open, name key.
// A strict weak ordering, so the sort is well defined for members of one group too.
bool memberListLessThan(const MemberListModel::RowEntry& a, const MemberListModel::RowEntry& b);
bool memberListLessThan(const MemberListModel::RowEntry& a, const MemberListModel::RowEntry& b,
                        short ownTermID);
