// The question-type editor and the type combo offscreen: at most 9 types, proposed names,
// 30 characters, empty and duplicate names refused and undone, the list sent as a whole;
// the combo's lookups by key and by name.
#include "QaUiFixture.h"

#include "meeting/qa/ui/ansCombox.h"
#include "meeting/qa/ui/typeModifyUi.h"
#include "support/AnswerNextBox.h"

#include <QListWidget>
#include <QPointer>
#include <QToolButton>

using namespace qauitest;

namespace {

class Types : public QaUi {
  protected:
    Types() { typeModifyUi::nameCounter() = 1; }
    ~Types() override { delete typeModifyUi::current(); }
    typeModifyUi* open(int count)
    {
        C::QuesTypeList types;
        for (int k = 1; k <= count; ++k)
            types.push_back({"k" + std::to_string(k), "T" + std::to_string(k), false});
        types.push_back({"gone", "Removed", true});
        qa.slot_getQuesTypeFinished(types);
        dialog = typeModifyUi::instance(nullptr, &qa);
        dialog->show();
        return dialog;
    }
    QStringList names()
    {
        QStringList out;
        for (int row = 0; row < dialog->list()->count(); ++row)
            out << dialog->list()->item(row)->text();
        return out;
    }
    TxtItemEditPage* editor()
    {
        return dialog->list()->viewport()->findChild<TxtItemEditPage*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Types the name into the open editor and presses its OK button.
    void rename(const QString& name)
    {
        TxtItemEditPage* edit = editor();
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        edit->slot_textEdited();
        edit->okButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<typeModifyUi> dialog;
};

TEST_F(Types, AtMostNineTypes)
{
    open(8);
    EXPECT_EQ(names().size(), 8); // the removed type is not listed
    dialog->findChild<QToolButton*>("add_btn")->click();
    EXPECT_EQ(names().size(), 9);
    rename("Ninth");
    QString text;
    answerNextBox(ZTMsgBox::Ok, &text);
    dialog->slot_addItem();
    EXPECT_EQ(text, "Too many question type.");
    EXPECT_EQ(names().size(), 9);
    dialog->list()->setCurrentRow(0);
    dialog->slot_delItem();
    dialog->slot_addItem();
    EXPECT_EQ(names().size(), 9);
}

TEST_F(Types, ProposedNamesSkipTakenOnes)
{
    open(0);
    dialog->slot_addItem();
    rename(editor()->text());
    dialog->slot_addItem();
    rename(editor()->text());
    dialog->slot_addItem();
    EXPECT_EQ(editor()->text(), "Question type 3");
    rename("Mine");
    // Number 3 is free again: the next Add proposes it first.
    dialog->list()->item(0)->setText("First");
    dialog->slot_addItem();
    EXPECT_EQ(editor()->text(), "Question type 3");
    EXPECT_EQ(editor()->maxLength(), 30);
}

TEST_F(Types, EmptyAndDuplicateNamesAreUndone)
{
    open(2);
    const struct {
        QString name;
        const char* message; // empty: accepted
    } cases[] = {
        {"T2", "Question types that can not be duplicated!"},
        {"   ", "Question types can not be empty!"},
        {" T2 ", ""}, // differs from "T2" by its blanks: passes
        {"Price", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        dialog->list()->setCurrentRow(0);
        const QString before = dialog->list()->item(0)->text();
        dialog->slot_editItem();
        QString text;
        if (*c.message)
            answerNextBox(ZTMsgBox::Ok, &text);
        rename(c.name);
        EXPECT_EQ(text, c.message);
        EXPECT_EQ(dialog->list()->item(0)->text(), *c.message ? before : c.name);
    }
}

TEST_F(Types, SubmitSendsTheListInOrder)
{
    open(3);
    dialog->list()->setCurrentRow(1);
    dialog->slot_delItem();
    dialog->findChild<QPushButton*>("ok_btn")->click();
    ASSERT_EQ(qa.sentTypes.size(), 1u);
    const C::QuesTypeList& sent = qa.sentTypes[0];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].typeID, "k1");
    EXPECT_EQ(sent[1].typeName, "T3");
    EXPECT_FALSE(sent[1].bDeleted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(Types, ComboFindsByKeyAndByName)
{
    qa.slot_getQuesTypeFinished({{"k1", "Price", false}, {"k2", "Gone", true}, {"k3", "Price", false}});
    ansCombox combo;
    combo.setModule(&qa);
    for (const C::QuesType& t : qa.getQuesTypes())
        if (!t.bDeleted)
            combo.addType(t);
    int changes = 0;
    QObject::connect(&combo, &ansCombox::s_typeChange, [&] { ++changes; });
    combo.selectTypeID("k3");
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.currentTypeID(), "k3");
    EXPECT_FALSE(combo.isAllType());
    // By name: the first entry with the same name.
    combo.selectTypeOf("k3");
    EXPECT_EQ(combo.currentTypeID(), "k1");
    // A removed type's name has no entry; an unknown key falls back to "All type".
    combo.selectTypeOf("k2");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentTypeID(), "");
    combo.selectTypeID("nope");
    EXPECT_TRUE(combo.isAllType());
    EXPECT_EQ(changes, 4);
}

} // namespace
