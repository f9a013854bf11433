/*
 * Keeps the member rows as pointers to the member module's records and puts them into list order.
 * Rows come in through setMembers, or through insertRows followed by setData, which turns a term
 * ID into a record. None of these sorts, so sort() has to follow; it compares rows by rank first
 * and by audio status and name key after that. The model paints nothing: data() answers with the
 * term ID alone.
 */
#include "meeting/members/ui/MemberListModel.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/members/ui/MemberUiPeers.h"

#include <algorithm>
#include <cstring>

namespace {

// The one role that data() and setData() accept; its value is the term ID as an int.
constexpr int kModelTermRole = Qt::UserRole;
constexpr int kMicOpen = 3;
constexpr int kAsking = 4;

short ownTerm()
{
    CMemberMgr* m = memberui::members();
    return m ? m->getMyTermID() : 0;
}

} // namespace

// The own row is tested before the roles, so an own terminal that is also host stays in group 1,
// above any other host. Roles are bits, hence the masks.
int memberListRank(const MemberListModel::RowEntry& e, short ownTermID)
{
    if (!e.member)
        return 0;
    const Conference::Member& m = e.member->member;
    if (m.termID == ownTermID)
        return 1;
    if (m.actor & Conference::HOST_AT)
        return 2;
    if (m.actor & Conference::DEMO_AT)
        return 3;
    if (m.actor & Conference::ASSISTANT_AT)
        return 4;
    return 5;
}

// The rank test comes first because it also protects the rest: past it both rows have the same
// nonzero rank, so both member pointers are set.
bool memberListLessThan(const MemberListModel::RowEntry& a, const MemberListModel::RowEntry& b,
                        short ownTermID)
{
    const int ra = memberListRank(a, ownTermID);
    const int rb = memberListRank(b, ownTermID);
    if (ra != rb)
        return ra < rb;
    // Rows without a record carry nothing more to compare.
    if (ra == 0)
        return false;
    const int sa = int(a.member->member.audioStatus);
    const int sb = int(b.member->member.audioStatus);
    const bool askA = sa == kAsking;
    const bool askB = sb == kAsking;
    if (askA != askB)
        return askA;
    const bool openA = sa == kMicOpen;
    const bool openB = sb == kMicOpen;
    if (openA != openB)
        return openA;
    const QByteArray& ka = a.member->sortKey;
    const QByteArray& kb = b.member->sortKey;
    const int n = std::min(ka.size(), kb.size());
    // Compares only the common length, so that neither key is read past its end. With "ab" and
    // "abc" the two bytes are equal and the shorter key goes first.
    const int c = std::memcmp(ka.constData(), kb.constData(), size_t(n));
    if (c != 0)
        return c < 0;
    return ka.size() < kb.size();
}

bool memberListLessThan(const MemberListModel::RowEntry& a, const MemberListModel::RowEntry& b)
{
    return memberListLessThan(a, b, ownTerm());
}

MemberListModel::MemberListModel(QObject* parent) : QAbstractListModel(parent) {}

int MemberListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (role != kModelTermRole || row < 0 || row >= m_rows.size() || !m_rows[row].member)
        return QVariant();
    return QVariant(int(m_rows[row].member->member.termID));
}

// Binds a row to the record of the given term ID. An unknown ID leaves the row as it was. The row
// keeps its place until the next sort().
bool MemberListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.row();
    if (role != kModelTermRole || row < 0 || row >= m_rows.size())
        return false;
    CMemberMgr* mgr = memberui::members();
    MemberInfo* info = mgr ? mgr->getMemberInfo(short(value.toInt())) : nullptr;
    if (!info)
        return false;
    m_rows[row].member = info;
    if (row < m_rows.size())
        emit dataChanged(index, index);
    return true;
}

// New rows have no record yet: data() gives nothing for them and they rank 0, at the top, until
// setData fills them.
bool MemberListModel::insertRows(int row, int count, const QModelIndex&)
{
    if (count < 1 || row < 0 || row > m_rows.size())
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    m_rows.insert(row, count, RowEntry());
    endInsertRows();
    return true;
}

bool MemberListModel::removeRows(int row, int count, const QModelIndex&)
{
    if (count < 1 || row < 0 || row + count > m_rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

void MemberListModel::sort(int, Qt::SortOrder)
{
    emit layoutAboutToBeChanged();
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].oldRow = short(i);
    // Read once, so that every comparison of this sort uses the same own ID.
    const short own = ownTerm();
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [own](const RowEntry& a, const RowEntry& b) { return memberListLessThan(a, b, own); });
    // Turns the sorted order round into old row to new row. If A, B, C become C, A, B, the oldRow
    // values read 2, 0, 1 and newRowOf is 1, 2, 0: A moves from row 0 to row 1.
    QVector<int> newRowOf(m_rows.size(), 0);
    for (int i = 0; i < m_rows.size(); ++i)
        newRowOf[m_rows[i].oldRow] = i;
    const QModelIndexList oldList = persistentIndexList();
    QModelIndexList newList;
    newList.reserve(oldList.size());
    for (const QModelIndex& old : oldList) {
        const int r = old.row();
        newList.append(r >= 0 && r < newRowOf.size() ? index(newRowOf[r], 0) : QModelIndex());
    }
    // Views hold their selection and current row as persistent indexes; without this step they
    // would stay on the row number instead of the member.
    changePersistentIndexList(oldList, newList);
    emit layoutChanged();
}

int MemberListModel::rowOfTerm(short termID) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].member && m_rows[i].member->member.termID == termID)
            return i;
    }
    return -1;
}

// IDs without a record are skipped, so there can be fewer rows than IDs. The reset makes views
// drop their selection.
bool MemberListModel::setMembers(const std::vector<short>& termIDs)
{
    beginResetModel();
    m_rows.clear();
    CMemberMgr* mgr = memberui::members();
    for (short id : termIDs) {
        MemberInfo* info = mgr ? mgr->getMemberInfo(id) : nullptr;
        if (!info)
            continue;
        RowEntry e;
        e.member = info;
        m_rows.append(e);
    }
    endResetModel();
    return true;
}
