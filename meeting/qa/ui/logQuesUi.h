// The ask dialog: one program-wide instance (logQuesUi::instance) in which the member
// writes a question of at most 200 characters, picks a type when the meeting has types,
// and submits it. Closing with an unsent text asks first; the dialog deletes itself when
// closed.
#pragma once

#include "meeting/qa/ui/QuestionPages.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <string>
#include <vector>

class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextBrowser;

class logQuesUi : public QNoNCDialog {
    Q_OBJECT
  public:
    static constexpr int kMaxLength = 200;

    // Builds the dialog on first use with this parent; null while none exists and no
    // parent is given.
    static logQuesUi* instance(QWidget* parent, const QuestionPagePeers& peers);
    static logQuesUi* current();
    logQuesUi(QWidget* parent, const QuestionPagePeers& peers);
    ~logQuesUi() override;

    struct QuesTypeRadio {
        QRadioButton* button = nullptr;
        std::string typeID;
        std::string typeName;
    };
    const std::vector<QuesTypeRadio>& typeRadios() const { return m_types; }
    QTextBrowser* textEdit() const { return m_text; }
    QGroupBox* typeBox() const { return m_typeBox; }
    QGridLayout* typeGrid() const { return m_grid; }
    QLabel* countLine() const { return m_sign; }

  signals:
    void s_logQues(Conference::QuesInf ques);

  public slots:
    void slot_logQues();
    void slot_cancel();
    void slot_textChange();
    void slot_quesTypesChanged(Conference::QuesTypeList addType, Conference::QuesTypeList delType,
                               Conference::QuesTypeList modType);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void initUi();
    void initTypeRadios();
    void clearTypeRadios();
    void layoutTypeRadios();
    const QuesTypeRadio* selectedType() const;
    void showTip(QWidget* anchor, const QString& text);

    QuestionPagePeers m_peers;
    std::vector<QuesTypeRadio> m_types;
    QLabel* m_hint = nullptr;
    QTextBrowser* m_text = nullptr;
    QGroupBox* m_typeBox = nullptr;
    QGridLayout* m_grid = nullptr;
    QLabel* m_sign = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_cancel = nullptr;
};
