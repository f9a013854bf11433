// The question-type editor: the meeting's types in a list, added (at most 9, with a
// proposed name), renamed in place (30 characters, neither empty nor a copy of another
// name) and deleted, then sent as a whole. One program-wide instance; it deletes itself
// when closed.
#pragma once

#include "meeting/qa/ui/QuestionPages.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QItemEditorFactory>
#include <QLineEdit>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// The in-place editor of one type name: a line edit with an OK button (shown once the
// text was edited) and a Cancel button that puts the old name ("bktext") back.
class TxtItemEditPage : public QLineEdit {
    Q_OBJECT
  public:
    static constexpr int kMaxLength = 30;
    explicit TxtItemEditPage(QWidget* parent);
    QToolButton* okButton() const { return m_ok; }
    QToolButton* cancelButton() const { return m_cancel; }

  signals:
    // OK or Cancel: the text is final.
    void s_done();

  public slots:
    void slot_OkBtnClicked();
    void slot_CancelBtnClicked();
    void slot_textEdited();

  private:
    void finish();
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancel = nullptr;
};

class QTextItemEditorFactory : public QObject, public QItemEditorFactory {
    Q_OBJECT
  public:
    using QObject::QObject;
    QWidget* createEditor(int userType, QWidget* parent) const override;

  signals:
    void s_editorCreated(QWidget* editor) const;
};

class typeModifyUi : public QNoNCDialog {
    Q_OBJECT
  public:
    static constexpr int kMaxTypes = 9;
    enum NameCheck { NameOk = 0, NameEmpty = 1, NameDuplicate = 2 };

    // Builds the dialog on first use with this parent.
    static typeModifyUi* instance(QWidget* parent, CNRCMgr* qa);
    static typeModifyUi* current();
    typeModifyUi(QWidget* parent, CNRCMgr* qa);
    ~typeModifyUi() override;

    QListWidget* list() const { return m_list; }
    QListWidgetItem* addTypeItem(const QString& key, const QString& name);
    // 0 passes; 1 empty after trimming; 2 the trimmed text is another item's name too.
    int checkTypeName(const QString& text) const;
    // The counter of proposed names, kept for the whole run.
    static int& nameCounter();

  public slots:
    void slot_ok();
    void slot_cancel();
    void slot_addItem();
    void slot_delItem();
    void slot_editItem();
    void slot_editorCreated(QWidget* pedit);
    void slot_commitData(QWidget* pedit);

  private:
    void loadTypes();
    TxtItemEditPage* openEditor() const;

    CNRCMgr* m_qa;
    QTextItemEditorFactory m_factory;
    class QItemDelegate* m_delegate = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_del = nullptr;
};
