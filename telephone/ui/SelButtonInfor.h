// The add and call buttons of every address-book row, by the row's phone text, so that
// the invite page and the participant list can mark a number "Added" (or offer it
// again) on all rows that show it, in whichever tree and group it is listed. One
// registry for the run; a tree takes its entries out before it clears its rows.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QToolButton;
class QTreeWidget;

namespace telcon {

class SelButtonInfor : public QObject {
    Q_OBJECT
  public:
    struct RowButtons {
        QString key;
        QPointer<QToolButton> addButton;
        QPointer<QToolButton> callButton;
        QTreeWidget* tree = nullptr;
    };

    static SelButtonInfor* instance();
    ~SelButtonInfor() override;

    void registerRow(const RowButtons& row);
    void unregisterTree(QTreeWidget* tree);
    // enable: the add (call) icon, enabled; otherwise "Added", disabled.
    void setAddState(const QString& key, bool enable);
    void setCallState(const QString& key, bool enable);
    void addAddedKey(const QString& key);
    void removeAddedKey(const QString& key);
    bool isAddedKey(const QString& key) const { return m_added.contains(key); }
    void markAddedRows();
    void showCallButtons();

    const QVector<RowButtons>& rows() const { return m_rows; }

  private:
    SelButtonInfor();
    void setButtonState(QToolButton* button, bool enable, const QIcon& icon);

    QVector<RowButtons> m_rows;
    QStringList m_added;
    QIcon m_addIcon;
    QIcon m_callIcon;
};

} // namespace telcon
