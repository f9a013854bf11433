// The place log that scripts click from: a button its layout moves alone (its neighbour
// grew) is logged again at its new place, a hidden one is not logged, and one shown again
// where it was (a window's maximise button after a restore) is logged again; a window
// that closes as it is deleted is not asked for its buttons once its own end began.
#include "meeting/widgets/PlaceLogger.h"

#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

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

namespace {

// Its button list lives in the panel's own part, which is gone before the base class
// closes the window and hides the buttons.
class EndingPanel : public QWidget {
  public:
    explicit EndingPanel(std::shared_ptr<int> askedAfterEnd)
    {
        m_button = new QPushButton("Stop", this);
        m_button->setGeometry(10, 10, 80, 30);
        std::shared_ptr<bool> ended = m_ended;
        new PlaceLogger(this, "Panel", [this, ended, askedAfterEnd] {
            if (*ended) {
                ++*askedAfterEnd;
                return QList<QPair<QString, QWidget*>>{};
            }
            return QList<QPair<QString, QWidget*>>{{"stop", m_button}};
        });
    }
    ~EndingPanel() override { *m_ended = true; }
    QPushButton* button() const { return m_button; }

  private:
    std::shared_ptr<bool> m_ended = std::make_shared<bool>(false);
    QPushButton* m_button = nullptr;
};

} // namespace

TEST(PlaceLogger, AWindowDeletedWhileShownIsNotAskedForItsButtons)
{
    QTemporaryDir dir;
    LogCapture log(dir.path() + "/");
    ASSERT_TRUE(log.isOpen());

    const auto askedAfterEnd = std::make_shared<int>(0);
    auto panel = std::make_unique<EndingPanel>(askedAfterEnd);
    panel->resize(200, 60);
    panel->show();
    const QString line = placeLine(panel->button(), "stop");
    ASSERT_TRUE(waitUntil([&] { return log.count(line) == 1; }, 30000, 20));

    panel.reset();
    EXPECT_EQ(*askedAfterEnd, 0);
}
