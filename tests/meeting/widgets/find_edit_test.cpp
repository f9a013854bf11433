#include "WidgetTestSupport.h"
#include "meeting/widgets/QFindEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct FindFixture {
    FindFixture()
    {
        window.resize(400, 200);
        edit = new QFindEdit(&window);
        edit->wordList() << QStringLiteral("Alice-1001") << QStringLiteral("Bob-1002")
                         << QStringLiteral("alina-1003") << QStringLiteral("Alf-1004");
    }
    void type(const QString& text)
    {
        edit->setText(text);
        edit->textEditedSlot(text);
    }
    QStringList shown() const
    {
        return qobject_cast<QStringListModel*>(edit->popup()->model())->stringList();
    }
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(edit->popup(), Qt::Key(k), mods); }
    QWidget window;
    QFindEdit* edit;
};

} // namespace

TEST(FindEdit, FiltersCaseSensitivelyAndCompletesWithEnter)
{
    FindFixture f;
    ASSERT_TRUE(showAndWait(&f.window));
    QSignalSpy finished(f.edit, &QFindEdit::s_findFinished);
    QSignalSpy added(f.edit, &QFindEdit::s_addMenber);

    f.type(QStringLiteral("   "));
    EXPECT_FALSE(f.edit->popup()->isVisible()) << "spaces only filter nothing";

    f.type(QStringLiteral("Al"));
    EXPECT_EQ(f.shown(), QStringList({"Alice-1001", "Alf-1004"})) << "case-sensitive, in word-list order";
    EXPECT_TRUE(f.edit->popup()->isVisible());
    EXPECT_EQ(f.edit->popup()->currentIndex().row(), 0);
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.edit->popup()->currentIndex().row(), 0) << "Up on the first row stays";
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.edit->text(), QStringLiteral("Alice-1001"));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toString(), QStringLiteral("Alice-1001"));
    EXPECT_FALSE(f.edit->popup()->isVisible());
    EXPECT_EQ(added.count(), 0);
}

TEST(FindEdit, NoMatchOffersTheTypedTextAsANewEntry)
{
    FindFixture f;
    ASSERT_TRUE(showAndWait(&f.window));
    QSignalSpy finished(f.edit, &QFindEdit::s_findFinished);
    QSignalSpy added(f.edit, &QFindEdit::s_addMenber);
    f.type(QStringLiteral("13800"));
    EXPECT_EQ(f.shown(), QStringList({"No search results..."}));
    EXPECT_FALSE(f.edit->hasResults());
    EXPECT_FALSE(f.edit->popup()->currentIndex().isValid());
    f.key(Qt::Key_Enter);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.first().first().toString(), QStringLiteral("13800"));
    EXPECT_EQ(finished.count(), 0);

    f.type(QStringLiteral("13800"));
    f.edit->clickedSlot(f.edit->popup()->model()->index(0, 0));
    EXPECT_EQ(f.edit->text(), QStringLiteral("13800")) << "the no-result row changes nothing";
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toString(), QStringLiteral("13800"));

    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 2) << "Enter in the edit with the list hidden";
}

TEST(FindEdit, UpWithoutCurrentRowTakesTheLastAndDownStopsThere)
{
    FindFixture f;
    f.edit->wordList().clear();
    for (int i = 0; i < 20; ++i)
        f.edit->wordList() << QStringLiteral("m%1").arg(i);
    ASSERT_TRUE(showAndWait(&f.window));
    f.type(QStringLiteral("m"));
    const int rowHeight = f.edit->popup()->sizeHintForRow(0);
    EXPECT_LE(f.edit->popup()->height(), rowHeight * 15 + 6 + 1) << "at most 15 rows visible";
    f.edit->popup()->setCurrentIndex(QModelIndex());
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.edit->popup()->currentIndex().row(), 19);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.edit->popup()->currentIndex().row(), 19);
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.edit->popup()->isVisible());
}

TEST(FindEdit, APressBesideTheListClosesItAndFocusesThePressedField)
{
    FindFixture f;
    f.edit->setGeometry(10, 10, 150, 24);
    auto* other = new QLineEdit(&f.window);
    other->setGeometry(200, 10, 150, 24);
    auto* button = new QPushButton(QStringLiteral("Add"), &f.window);
    button->setGeometry(200, 120, 80, 24);
    QSignalSpy clicked(button, &QPushButton::clicked);
    ASSERT_TRUE(showAndWait(&f.window));
    f.window.activateWindow();
    f.edit->setFocus();

    const auto pressAt = [&](QWidget* target) {
        f.type(QStringLiteral("Al"));
        ASSERT_TRUE(f.edit->popup()->isVisible());
        const QPoint global = target->mapToGlobal(target->rect().center());
        QTest::mouseClick(f.edit->popup(), Qt::LeftButton, {}, f.edit->popup()->mapFromGlobal(global));
        EXPECT_FALSE(f.edit->popup()->isVisible());
    };
    pressAt(other);
    EXPECT_TRUE(waitUntil([&] { return other->hasFocus(); }))
        << "the keys that follow go to the pressed field";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("555"));
    EXPECT_EQ(other->text(), QStringLiteral("555"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("Al"));

    f.edit->setFocus();
    pressAt(button);
    EXPECT_EQ(clicked.count(), 0) << "the press only closes the list";
}
