// The place log that scripts click from: a button its layout moves alone (its neighbour
// grew) is logged again at its new place, a hidden one is not logged, and one shown again
// where it was (a window's maximise button after a restore) is logged again.
#include "meeting/widgets/PlaceLogger.h"

#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString placeLine(QWidget* w, const char* name)
{
    const QPoint c = w->mapToGlobal(w->rect().center());
    return QString("Panel: \"%1\" at (%2, %3)").arg(name).arg(c.x()).arg(c.y());
}

} // namespace

TEST(PlaceLogger, AButtonMovedByItsLayoutAloneIsLoggedAgain)
{
    QTemporaryDir dir;
    LogCapture log(dir.path() + "/");
    ASSERT_TRUE(log.isOpen());

    QWidget panel;
    auto* layout = new QHBoxLayout(&panel);
    auto* wide = new QPushButton("Start", &panel);
    auto* next = new QPushButton("Next", &panel);
    auto* hidden = new QPushButton("Hidden", &panel);
    wide->setFixedWidth(80);
    layout->addWidget(wide);
    layout->addWidget(next);
    layout->addWidget(hidden);
    layout->addStretch();
    hidden->hide();
    new PlaceLogger(&panel, "Panel", [&] {
        return QList<QPair<QString, QWidget*>>{{"wide", wide}, {"next", next}, {"hidden", hidden}};
    });
    panel.resize(400, 60);
    panel.show();
    ASSERT_TRUE(waitUntil([&] { return log.count(placeLine(next, "next")) == 1; }, 30000, 20));

    // The panel keeps its place and size; only the layout moves "next" to the right.
    const QString before = placeLine(next, "next");
    wide->setFixedWidth(160);
    ASSERT_TRUE(waitUntil([&] { return placeLine(next, "next") != before; }, 30000, 20));
    EXPECT_TRUE(waitUntil([&] { return log.count(placeLine(next, "next")) == 1; }, 30000, 20))
        << qPrintable(log.lines().filter("Panel:").join('\n'));
    EXPECT_EQ(log.count("\"hidden\""), 0);
}

TEST(PlaceLogger, AButtonShownAgainWhereItWasIsLoggedAgain)
{
    QTemporaryDir dir;
    LogCapture log(dir.path() + "/");
    ASSERT_TRUE(log.isOpen());

    QWidget panel;
    auto* button = new QPushButton("Maximise", &panel);
    button->setGeometry(10, 10, 80, 30);
    new PlaceLogger(&panel, "Panel", [&] { return QList<QPair<QString, QWidget*>>{{"max", button}}; });
    panel.resize(200, 60);
    panel.show();
    const QString line = placeLine(button, "max");
    ASSERT_TRUE(waitUntil([&] { return log.count(line) == 1; }, 30000, 20));

    button->hide();
    button->show();
    EXPECT_TRUE(waitUntil([&] { return log.count(line) == 2; }, 30000, 20))
        << qPrintable(log.lines().filter("Panel:").join('\n'));
}
