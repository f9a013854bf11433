// The first page of the telephone voice dialog: call out to a number, or call in from
// the user's own number or from any phone; for another member only "Call this number".
#pragma once

#include <ice/Control/ConferenceShared.h>

#include <QString>
#include <QWidget>

#include <string>

class pstnCallDlg;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// What the user chose, carried from the choice page through the dialog to the progress
// page.
struct pstnChoice {
    // 0 the system calls the number out, 1 the user calls in from the number (registered
    // first), 2 the user calls in from any phone with a binding code.
    int callMode = 0;
    // The checked number, or the trimmed text as typed when the check failed; empty
    // for mode 2.
    QString number;
    int checkErr = 0;
};

class pstnSelPage : public QWidget {
    Q_OBJECT
  public:
    explicit pstnSelPage(pstnCallDlg* owner);

    pstnChoice choice() const;
    // Offers a number in both lists, once after normalisation.
    void addNumber(const QString& number);
    void applyMode();
    int displayMode() const { return m_mode; }

  public slots:
    void callSelRadioToggledSlot(bool checked);
    void callinRadioToggledSlot(bool checked);
    void getPSTNNumberSlot(const std::string& pstnNum);
    void audioStatusSlot(short operId, short termId, Conference::ASTATUS oldAs, Conference::ASTATUS newAs,
                         bool bMuteAll);

  private:
    void buildForm();
    static bool canTalk(Conference::ASTATUS status);
    QString muteNote() const;

    pstnCallDlg* m_owner;
    bool m_own = false;
    int m_mode = 0;
    QButtonGroup* m_callGroup = nullptr;
    QButtonGroup* m_callinGroup = nullptr;
    QRadioButton* m_callout = nullptr;
    QRadioButton* m_callin = nullptr;
    QRadioButton* m_myself = nullptr;
    QRadioButton* m_other = nullptr;
    QWidget* m_calloutInfo = nullptr;
    QWidget* m_calloutSet = nullptr;
    QWidget* m_callinInfo = nullptr;
    QWidget* m_callinWidget = nullptr;
    QLabel* m_calloutLabel = nullptr;
    QLabel* m_numberLabel = nullptr;
    QLabel* m_callinLabel = nullptr;
    QComboBox* m_calloutBox = nullptr;
    QComboBox* m_callinBox = nullptr;
    QPushButton* m_startCallIn1 = nullptr;
    QPushButton* m_startCallIn2 = nullptr;
};
