/*
 * Lets the user edit a local list of question types and sends it to m_qa only on submit. Renaming
 * runs through Qt's item delegate: m_factory creates the line edit, slot_editorCreated stores the
 * old name on it and wires its buttons, and slot_commitData checks the result and restores the old
 * name on a refusal. These steps find their row through the list's current item, so the item being
 * edited has to be the current one. The dialog and its open editor are tracked in two file-level
 * pointers.
 */
#include "meeting/qa/ui/typeModifyUi.h"

#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemDelegate>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace C = Conference;

namespace {

// Does not own the dialog, which deletes itself on close; the destructor resets the pointer so
// that instance() builds a new one next time.
typeModifyUi* g_typeDialog = nullptr;
// The editor open on the current item, while one is.
QPointer<TxtItemEditPage> g_typeEditor;

QToolButton* typeEditButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(16, 16);
    // Without its own cursor the button would inherit the text cursor of the line edit around it.
    button->setCursor(Qt::ArrowCursor);
    return button;
}

// The text is looked up at run time, so callers wrap the literal in QT_TRANSLATE_NOOP for the
// translation tools to find it.
QToolButton* typeBarButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(40, 25);
    button->setText(QCoreApplication::translate("problemClassfy", text));
    return button;
}

} // namespace

TxtItemEditPage::TxtItemEditPage(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(kMaxLength);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The stretching spacer keeps both buttons at the right end of the line edit.
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = typeEditButton(this, "TxtItemEditOkBtn");
    m_ok->hide();
    layout->addWidget(m_ok);
    m_cancel = typeEditButton(this, "TxtItemEditCancelBtn");
    layout->addWidget(m_cancel);
    connect(m_ok, &QToolButton::clicked, this, &TxtItemEditPage::slot_OkBtnClicked);
    connect(m_cancel, &QToolButton::clicked, this, &TxtItemEditPage::slot_CancelBtnClicked);
    // textEdited fires for typing only, not for setText, so filling the editor with the old name
    // does not bring up the OK button.
    connect(this, &QLineEdit::textEdited, this, &TxtItemEditPage::slot_textEdited);
}

void TxtItemEditPage::finish()
{
    // The dialog commits the text and closes the editor at once, whether or not this
    // window has the focus.
    QWidget* parent = parentWidget();
    // The handler may delete this editor, so after the signal only the local parent pointer is
    // used.
    emit s_done();
    if (parent)
        parent->setFocus();
}

void TxtItemEditPage::slot_OkBtnClicked()
{
    finish();
}

void TxtItemEditPage::slot_CancelBtnClicked()
{
    // Cancel commits like OK does, so the old name has to be back in the editor before finish()
    // runs.
    setText(property("bktext").toString());
    finish();
}

void TxtItemEditPage::slot_textEdited()
{
    m_ok->show();
}

// Ignores the value type, so each item gets the same kind of editor. The signal goes out before
// the delegate fills in the text.
QWidget* QTextItemEditorFactory::createEditor(int, QWidget* parent) const
{
    auto* editor = new TxtItemEditPage(parent);
    emit s_editorCreated(editor);
    return editor;
}

// While a dialog exists both arguments are ignored, and the caller gets the open one with its
// first parent and m_qa.
typeModifyUi* typeModifyUi::instance(QWidget* parent, CNRCMgr* qa)
{
    if (!g_typeDialog)
        g_typeDialog = new typeModifyUi(parent, qa);
    return g_typeDialog;
}

typeModifyUi* typeModifyUi::current()
{
    return g_typeDialog;
}

int& typeModifyUi::nameCounter()
{
    static int counter = 1;
    return counter;
}

typeModifyUi::typeModifyUi(QWidget* parent, CNRCMgr* qa)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_qa(qa)
{
    // The constructor is public, so a dialog built directly registers itself too; a second one
    // does not replace the first.
    if (!g_typeDialog)
        g_typeDialog = this;
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("problemClassfy");
    content->setWindowTitle(QCoreApplication::translate("problemClassfy", "Question type"));
    content->resize(400, 290);
    content->setMinimumSize(400, 250);
    content->setMaximumSize(400, 400);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(2);
    layout->setContentsMargins(2, 5, 2, 0);
    auto* sign = new QLabel(QCoreApplication::translate(
                                "problemClassfy", "You can add the question types in below, such as (price "
                                                  "issue, questions  to manager tarlo...)"),
                            content);
    sign->setObjectName("l_sign");
    sign->setWordWrap(true);
    layout->addWidget(sign);
    m_list = new QListWidget(content);
    m_list->setObjectName("listWidget");
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setMinimumHeight(100);
    m_list->setLineWidth(1);
    m_list->setAlternatingRowColors(true);
    layout->addWidget(m_list);
    auto* bar = new QWidget(content);
    bar->setObjectName("widget");
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->setFixedHeight(28);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName("horizontalLayout");
    barLayout->setSpacing(1);
    barLayout->setContentsMargins(0, 1, 0, 1);
    m_add = typeBarButton(bar, "add_btn", QT_TRANSLATE_NOOP("problemClassfy", "Add"));
    m_edit = typeBarButton(bar, "edit_btn", QT_TRANSLATE_NOOP("problemClassfy", "Edit"));
    m_del = typeBarButton(bar, "del_btn", QT_TRANSLATE_NOOP("problemClassfy", "Del"));
    barLayout->addWidget(m_add);
    barLayout->addWidget(m_edit);
    barLayout->addWidget(m_del);
    barLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = new QPushButton(QCoreApplication::translate("problemClassfy", "Submit"), bar);
    m_ok->setObjectName("ok_btn");
    m_cancel = new QPushButton(QCoreApplication::translate("problemClassfy", "Cancel"), bar);
    m_cancel->setObjectName("cancel_btn");
    barLayout->addWidget(m_ok);
    barLayout->addWidget(m_cancel);
    layout->addWidget(bar);
    setTabOrder(m_list, m_add);
    setTabOrder(m_add, m_edit);
    setTabOrder(m_edit, m_del);
    setTabOrder(m_del, m_ok);
    setTabOrder(m_ok, m_cancel);
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);
    // close() therefore ends the dialog's life: it has to be created with new, and pointers to it
    // must not be used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* delegate = new QItemDelegate(this);
    m_delegate = delegate;
    // The delegate keeps only a pointer and does not take ownership; the factory is a member of
    // the dialog.
    delegate->setItemEditorFactory(&m_factory);
    m_list->setItemDelegate(delegate);
    connect(&m_factory, &QTextItemEditorFactory::s_editorCreated, this, &typeModifyUi::slot_editorCreated,
            Qt::UniqueConnection);
    // Connected after setItemDelegate, so the view's own handler runs first: the item already
    // holds the new text when slot_commitData checks it.
    connect(delegate, &QAbstractItemDelegate::commitData, this, &typeModifyUi::slot_commitData,
            Qt::UniqueConnection);
    loadTypes();

    connect(m_ok, &QPushButton::clicked, this, &typeModifyUi::slot_ok);
    connect(m_cancel, &QPushButton::clicked, this, &typeModifyUi::slot_cancel);
    connect(m_add, &QToolButton::clicked, this, &typeModifyUi::slot_addItem);
    connect(m_del, &QToolButton::clicked, this, &typeModifyUi::slot_delItem);
    connect(m_edit, &QToolButton::clicked, this, &typeModifyUi::slot_editItem);
}

typeModifyUi::~typeModifyUi()
{
    if (g_typeDialog == this)
        g_typeDialog = nullptr;
}

// Types marked deleted never become rows, so slot_ok does not send them back either. Without m_qa
// the list stays empty.
void typeModifyUi::loadTypes()
{
    if (!m_qa)
        return;
    for (const C::QuesType& type : m_qa->getQuesTypes())
        if (!type.bDeleted)
            addTypeItem(QString::fromStdString(type.typeID), QString::fromStdString(type.typeName));
}

QListWidgetItem* typeModifyUi::addTypeItem(const QString& key, const QString& name)
{
    // Passing m_list appends the item and gives the list ownership.
    auto* item = new QListWidgetItem(name, m_list);
    // The type's ID travels with the row, so a rename changes the text and keeps the ID.
    item->setData(Qt::UserRole, key);
    item->setSizeHint(QSize(260, 24));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    return item;
}

int typeModifyUi::checkTypeName(const QString& text) const
{
    const QString trimmed = text.trimmed();
    int result = trimmed.isEmpty() ? NameEmpty : NameOk;
    int same = 0;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->text() == trimmed)
            ++same;
    // During a commit the edited item already carries the text and counts as one match. If another
    // row also reads "price", same is 2 and the name is refused; a single match is the item
    // itself.
    if (same > 1)
        result = NameDuplicate;
    return result;
}

TxtItemEditPage* typeModifyUi::openEditor() const
{
    // The pointer is shared by the whole program, so the parent check makes sure that the editor
    // sits in this dialog's list. It turns null by itself once the editor is deleted.
    return g_typeEditor && g_typeEditor->parentWidget() == m_list->viewport() ? g_typeEditor.data() : nullptr;
}

void typeModifyUi::slot_addItem()
{
    // A blank name in an open editor stops the add without a message.
    if (TxtItemEditPage* editor = openEditor())
        if (checkTypeName(editor->text()) != NameOk)
            return;
    // The limit applies to adding only; loadTypes takes over as many types as it gets.
    if (m_list->count() >= kMaxTypes) {
        ZTMsgBox::information(this, tr("Warning"), tr("Too many question type."), ZTMsgBox::Ok, 0, -1);
        return;
    }
    int& counter = nameCounter();
    QString name = tr("Question type %1").arg(counter);
    // With counter 1 and "Question type 1" and "Question type 2" in the list, the loop stops at 3.
    // The counter stays at 3, so that number is proposed again once no row uses it, while lower
    // numbers do not come back.
    while (!m_list->findItems(name, Qt::MatchExactly).isEmpty())
        name = tr("Question type %1").arg(++counter);
    QListWidgetItem* item = addTypeItem(QUuid::createUuid().toString(), name);
    // Must precede editItem, because slot_editorCreated and slot_commitData look up the item as
    // the current one.
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->editItem(item);
}

void typeModifyUi::slot_delItem()
{
    // takeItem hands ownership to the caller, so the item has to be deleted here.
    if (QListWidgetItem* item = m_list->currentItem())
        delete m_list->takeItem(m_list->row(item));
}

void typeModifyUi::slot_editItem()
{
    if (QListWidgetItem* item = m_list->currentItem())
        m_list->editItem(item);
}

void typeModifyUi::slot_editorCreated(QWidget* pedit)
{
    QListWidgetItem* item = m_list->currentItem();
    // The editor is still blank at this point, so the old name is read from the item.
    pedit->setProperty("bktext", item ? item->text() : QString());
    g_typeEditor = qobject_cast<TxtItemEditPage*>(pedit);
    if (g_typeEditor)
        connect(g_typeEditor, &TxtItemEditPage::s_done, this, [this, pedit] {
            // A refusal's box lets the view close and delete the editor meanwhile.
            QPointer<QWidget> editor(pedit);
            // Emitted on the delegate's behalf: the view stores the text first, then
            // slot_commitData checks it.
            emit m_delegate->commitData(pedit);
            if (editor)
                emit m_delegate->closeEditor(pedit, QAbstractItemDelegate::SubmitModelCache);
        });
}

void typeModifyUi::slot_commitData(QWidget* pedit)
{
    auto* editor = qobject_cast<QLineEdit*>(pedit);
    QListWidgetItem* item = m_list->currentItem();
    // One check per edit: the focus leaving a closed editor commits it once more.
    if (!editor || !item || editor->property("committed").toBool())
        return;
    // Set before the check, because the message box below takes the focus and would otherwise
    // trigger a second commit and a second box.
    editor->setProperty("committed", true);
    const int check = checkTypeName(editor->text());
    if (check == NameOk)
        return;
    m_list->closePersistentEditor(item);
    // The view has already written the refused text into the item, so the old name is put back
    // here.
    item->setText(pedit->property("bktext").toString());
    ZTMsgBox::critical(this, tr("Err"),
                       check == NameEmpty ? tr("Question types can not be empty!")
                                          : tr("Question types that can not be duplicated!"),
                       ZTMsgBox::Ok, 0, -1);
}

void typeModifyUi::slot_ok()
{
    // The rows are sent in list order as the complete set; a removed type shows only by its
    // absence.
    C::QuesTypeList types;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        types.push_back(C::QuesType{item->data(Qt::UserRole).toString().toStdString(),
                                    item->text().toStdString(), false});
    }
    if (m_qa)
        m_qa->modifyType(types);
    close();
}

void typeModifyUi::slot_cancel()
{
    // The edits live only in the list widget, so closing is enough to drop them.
    close();
}
