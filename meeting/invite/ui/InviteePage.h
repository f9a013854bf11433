// What the call page and the SMS page share: the number field with the history of
// typed numbers, the invitee table (newest row on top, one row per number) with its
// select-all box, the map from a row's number to its invitee, and the checks a number
// passes before it becomes a row, typed or picked from the address book.
#pragma once

#include <ice/Control/Conference.h>

#include <QMap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class operateWidget;

class InviteePage : public QWidget {
  public:
    explicit InviteePage(QWidget* parent) : QWidget(parent) {}

    QTableWidget* table() const { return m_table; }
    QComboBox* numberBox() const { return m_number; }
    QLineEdit* nameEdit() const { return m_name; }
    QCheckBox* selectAllBox() const { return m_selectAll; }
    // The number of every row, top first.
    QStringList rowNumbers() const;

    // Every row's column-0 check state becomes state.
    void res_boxStateChanged(int state);

  protected:
    // The table's columns and behaviour, and the select-all box on its header.
    void setUpTable(const QStringList& headers);
    // The first row whose number is number; -1 when none. source names the page in the
    // assertion line of a foreign cell.
    int findRow(const QString& number, const char* source) const;
    operateWidget* operateAt(int row) const;
    // Inserts row 0 with name, number and state cells and the operation widget, whose
    // clicks go to receiver's operate slot; the number's contact joins the map.
    operateWidget* insertRow(const Conference::Contact& contact, const QString& number,
                             const QString& stateText, bool callKind);
    void removeRow(int row, const QString& number);
    void loadNumberHistory();
    void saveNumberHistory(const QString& number);
    void showTip(QWidget* anchor, const QString& text);
    // The canonical form of a number, or an empty text after the tip that refuses it:
    // the typed path and the address book's both go through here. mobileOnly also
    // refuses numbers that are not mobile ones.
    QString acceptedNumber(const QString& text, const QString& wrongText, const QString& notMobileText,
                           bool mobileOnly);

    QMap<QString, Conference::Contact> m_contacts;
    QTableWidget* m_table = nullptr;
    QComboBox* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_selectAll = nullptr;
};
