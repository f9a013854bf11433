#include "meeting/widgets/KWidgetFlashCtrl.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTableWidgetItem>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace {

// Records the look it is given, one character per change: '1' on, '0' off.
class RecordingDef : public AbstractFlashCtrl {
  public:
    explicit RecordingDef(bool autoDelete = false, bool* deleted = nullptr)
        : AbstractFlashCtrl(autoDelete), deleted(deleted)
    {
    }
    ~RecordingDef() override
    {
        if (deleted)
            *deleted = true;
    }
    void applyFlash(QObject*) override { looks += isFlashOn() ? '1' : '0'; }
    std::string looks;
    bool* deleted;
};

// Starts the definition as the controller does, then the look after every 100 ms tick,
// one character each: what the user sees.
std::string run(RecordingDef& def, int ticks)
{
    def.phase = 1;
    def.applyFlash(nullptr);
    std::string timeline;
    for (int i = 0; i < ticks && !def.isFinished(); ++i) {
        def.tick(nullptr, 100);
        timeline += def.looks.back();
    }
    return timeline;
}

} // namespace

TEST(Flash, TickSequences)
{
    struct Case {
        const char* what;
        int flashCount, cycles, pauseMs, onMs, offMs;
        const char* timeline;
    };
    const Case cases[] = {
        // on 500, off 500, on, off, on; the step after the fifth phase completes the burst.
        {"defaults", 5, 1, 0, 500, 500, "1111000001111100000111111"},
        {"count 0", 0, 1, 0, 500, 500, "11111"},
        // One phase per burst: the completing step keeps the on look through the pauses.
        {"single phase, three bursts", 1, 3, 300, 200, 200, "11111111111111"},
        {"short phases", 3, 1, 0, 100, 100, "011"},
    };
    for (const Case& c : cases) {
        RecordingDef def;
        def.setFlashCount(c.flashCount, true);
        def.setFlashMode(c.cycles, c.pauseMs);
        def.setOnTime(c.onMs);
        def.setOffTime(c.offMs);
        EXPECT_EQ(run(def, 200), c.timeline) << c.what;
        EXPECT_TRUE(def.isFinished()) << c.what;
    }
}

TEST(Flash, PausesKeepTheLookBetweenBursts)
{
    RecordingDef def;
    def.setFlashCount(2, true);
    def.setFlashMode(3, 1000);
    const std::string timeline = run(def, 500);
    // Each burst: on 500, off 500, then the completing step and 1,000 ms of pause in
    // the off look before the next burst starts on.
    EXPECT_EQ(def.cyclesDone, 3);
    EXPECT_EQ(def.looks, "101010");
    const std::string burst = "1111" + std::string(15, '0');
    EXPECT_EQ(timeline, burst + "1" + burst + "1" + burst) << timeline;
}

TEST(Flash, ControllerStartsStopsAndRestarts)
{
    KWidgetFlashCtrl* ctrl = KWidgetFlashCtrl::instance();
    QObject target;
    ctrl->stopFlash(&target); // not flashing: nothing happens

    bool firstDeleted = false;
    auto* first = new RecordingDef(true, &firstDeleted);
    ctrl->startFlash(&target, first, true);
    EXPECT_EQ(first->looks, "1") << "the on look at once";
    EXPECT_TRUE(ctrl->isTimerRunning());

    RecordingDef second;
    ctrl->startFlash(&target, &second, true);
    EXPECT_TRUE(firstDeleted) << "the replaced auto-delete definition got its off look and went";
    EXPECT_EQ(second.looks, "1");

    // Finished with keep: stays in the map with its last look; the timer stops.
    second.setFlashCount(1, true);
    for (int i = 0; i < 20 && ctrl->isTimerRunning(); ++i)
        ctrl->slot_timeout();
    EXPECT_TRUE(second.isFinished());
    EXPECT_TRUE(ctrl->isFlashing(&target));
    EXPECT_FALSE(ctrl->isTimerRunning());

    // Started again, a finished definition plays its bursts anew.
    second.looks.clear();
    ctrl->startFlash(&target, &second, true);
    EXPECT_FALSE(second.isFinished());
    int ticks = 0;
    for (; ticks < 20 && ctrl->isTimerRunning(); ++ticks)
        ctrl->slot_timeout();
    EXPECT_EQ(ticks, 6) << "a whole burst of 500 ms plays again";
    EXPECT_EQ(second.looks, "01") << "the old flash's off look, then on at once";

    ctrl->stopFlash(&target);
    EXPECT_FALSE(ctrl->isFlashing(&target));
    EXPECT_EQ(second.looks.back(), '0');
}

TEST(Flash, FinishWithoutKeepAndDestructionLeaveTheMap)
{
    KWidgetFlashCtrl* ctrl = KWidgetFlashCtrl::instance();
    QObject target;
    RecordingDef def;
    def.setFlashCount(1, false);
    ctrl->startFlash(&target, &def, false);
    for (int i = 0; i < 20 && ctrl->isFlashing(&target); ++i)
        ctrl->slot_timeout();
    EXPECT_FALSE(ctrl->isFlashing(&target));
    EXPECT_EQ(def.looks.back(), '0') << "finished without keep: the off look";

    bool deleted = false;
    auto* owned = new RecordingDef(true, &deleted);
    auto* doomed = new QObject;
    ctrl->startFlash(doomed, owned, true);
    ctrl->startFlash(doomed, new RecordingDef(true, &deleted), true);
    deleted = false;
    delete doomed;
    EXPECT_TRUE(deleted) << "an auto-delete definition goes with the destroyed object";
    EXPECT_FALSE(ctrl->isFlashing(doomed));
}

TEST(Flash, WidgetAndTableItemLooks)
{
    QWidget widget;
    widget.setObjectName(QStringLiteral("chatTab"));
    widget.setStyleSheet(QStringLiteral("QWidget{color:blue}"));
    const QString sheet =
        buildColorStyleSheet(&widget, QColor(255, 96, 0, 255), QStringLiteral("background-color"));
    EXPECT_EQ(sheet, QStringLiteral("#chatTab{background-color:rgba(255,96,0,255)}"));
    WidgetFlashDef def(sheet, false);
    def.phase = 1;
    def.applyFlash(&widget);
    EXPECT_EQ(widget.styleSheet(), sheet);
    def.phase = 2;
    def.applyFlash(&widget);
    EXPECT_EQ(widget.styleSheet(), QString()) << "off replaces the widget's own sheet";

    QTableWidgetItem item;
    TableWidgetItemFlashDef itemDef(false);
    QObject holder;
    QObject* stand = TableWidgetItemFlashDef::flashTarget(&item, &holder);
    KWidgetFlashCtrl::instance()->startFlash(stand, &itemDef, true);
    EXPECT_EQ(item.foreground().color(), QColor(255, 0, 0));
    KWidgetFlashCtrl::instance()->stopFlash(stand);
    EXPECT_EQ(item.foreground().style(), Qt::NoBrush);
}

// The on look must reach the screen: a sheet that Qt's parser drops leaves the widget
// plain and the flash invisible.
TEST(Flash, ColorSheetPaintsTheWidget)
{
    QWidget widget;
    widget.setObjectName(QStringLiteral("micBtn"));
    widget.resize(20, 20);
    for (const QColor& color : {QColor(224, 153, 72, 255), QColor(255, 96, 0, 255)}) {
        widget.setStyleSheet(buildColorStyleSheet(&widget, color, QStringLiteral("background-color")));
        const QImage picture = widget.grab().toImage();
        EXPECT_EQ(picture.pixelColor(10, 10).rgb(), color.rgb()) << widget.styleSheet().toStdString();
    }
    // The text colour of a name flashed red.
    QLabel label(QStringLiteral("WWWWWWWW"));
    label.setObjectName(QStringLiteral("nameLabel"));
    QFont font = label.font();
    font.setPixelSize(20);
    font.setBold(true);
    label.setFont(font);
    label.setStyleSheet(buildColorStyleSheet(&label, QColor(255, 0, 0, 255), QStringLiteral("color")));
    const QImage text = label.grab().toImage();
    bool red = false;
    for (int y = 0; y < text.height() && !red; ++y)
        for (int x = 0; x < text.width() && !red; ++x)
            red = text.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red) << "no pixel of the text is red";
}
