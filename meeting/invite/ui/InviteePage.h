// What the call page and the SMS page share: the number field with the history of
// typed numbers, the invitee table (newest row on top, one row per number) with its
// select-all box, the map from a row's number to its invitee, and the checks a number
// passes before it becomes a row, typed or picked from the address book.
#pragma once

#include <ice/Control/ConferenceContact.h>

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class operateWidget;

// The columns and behaviour the invite pages' tables share: no editing, no selection,
// sort indicator, last section stretched, no vertical header, no focus, sorting off.
void setUpInviteTable(QTableWidget* table, const QStringList& headers);

class InviteePage : public QWidget {
    // Its texts have a catalogue context of their own, not the widget base's.
    Q_DECLARE_TR_FUNCTIONS(InviteePage)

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
    // The page's frame: the top row (name field, number field with its history, the
    // action button, "Address book"), the table with its select-all box, and the bottom
    // row the caller fills; the action button and "Address book" are returned.
    QHBoxLayout* buildPage(const QString& numberLabel, const QString& numberPlaceholder, QPushButton* action,
                           const QStringList& headers);
    // Runs the contact picker in mode; each picked contact's number (its telephone number
    // or mobile number first, as primaryPhone says) passes acceptedNumber and, unless
    // listed already, reaches add with the canonical form.
    void pickContacts(int mode, bool primaryPhone, const QString& wrongText, const QString& notMobileText,
                      bool mobileOnly, const std::function<void(Conference::Contact&, const QString&)>& add);
    // Whether the invitee may get a row under key: not the own contact, a number, not
    // listed yet (each refusal logged).
    bool admitsRow(const Conference::Contact& contact, const std::string& key) const;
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
    QPushButton* m_link = nullptr;
};
