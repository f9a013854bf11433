// The camera settings window made from a camera's controls: a widget per kind of control,
// each change sent to the camera at once (one at a time, the newest value of a dragged
// slider winning), what the camera reports afterwards shown, "Default" putting back the
// defaults, and the opener's window modal over the window it was given.
#include "meeting/video/ui/KCameraSettingsDlg.h"

#include "support/WaitUntil.h"
#include "support/WidgetShots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Type = CameraControl::Type;

// A plain enum with a quint32 base lets the names be passed directly as control ids.
enum : quint32 {
    kUserClass = 0x980001,
    kBrightness = 0x980900,
    kAutoWhite = 0x98090c,
    kDoWhite = 0x98090d,
    kPowerLine = 0x980918,
    kHFlip = 0x980914,
    kCameraClass = 0x9a0001,
    kExposure = 0x9a0902,
    kLinkFrequency = 0x9a0928,
};

// The read-only and inactive flags and the menu entries are not parameters; deskCam() sets them
// afterwards on the controls that need them.
CameraControl control(quint32 id, Type type, const char* name, qint32 min, qint32 max, qint32 def,
                      qint32 value)
{
    CameraControl c;
    c.id = id;
    c.type = type;
    c.name = QString::fromLatin1(name);
    c.minimum = min;
    c.maximum = max;
    c.defaultValue = def;
    c.value = value;
    return c;
}

// Every control that holds a value starts away from its default, for example brightness at 12 with
// default 0. "Default" thus has something to do for each changeable one, and a wrongly reset
// read-only or inactive one would show as well.
CameraControls deskCam()
{
    CameraControl power = control(kPowerLine, Type::Menu, "Power Line Frequency", 0, 2, 1, 2);
    power.menu = {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}};
    CameraControl link = control(kLinkFrequency, Type::IntegerMenu, "Link Frequency", 0, 1, 0, 1);
    link.menu = {{0, "200000000"}, {1, "400000000"}};
    CameraControl exposure = control(kExposure, Type::Integer, "Exposure Time, Absolute", 3, 2047, 250, 333);
    exposure.inactive = true;
    CameraControl flip = control(kHFlip, Type::Boolean, "Horizontal Flip", 0, 1, 0, 1);
    flip.readOnly = true;
    // The order matters: a Group entry opens a class and the controls after it belong to that
    // class. "Default" is expected to send its changes in this order too.
    return {
        control(kUserClass, Type::Group, "User Controls", 0, 0, 0, 0),
        control(kBrightness, Type::Integer, "Brightness", -64, 64, 0, 12),
        control(kAutoWhite, Type::Boolean, "White Balance, Automatic", 0, 1, 1, 0),
        control(kDoWhite, Type::Button, "Do White Balance", 0, 0, 0, 0),
        flip,
        power,
        control(kCameraClass, Type::Group, "Camera Controls", 0, 0, 0, 0),
        exposure,
        link,
    };
}

// The camera's side: keeps the controls, records each change and answers when told to
// (or at once), as the camera's thread would.
class FakeCamera : public CameraControlTarget {
  public:
    CameraControls controls = deskCam();
    std::vector<std::pair<quint32, qint32>> sets;
    // Callbacks waiting for an answer, oldest first.
    std::vector<std::function<void(const CameraControls&)>> unanswered;
    bool answerAtOnce = true;

    void setControl(quint32 id, qint32 value, std::function<void(const CameraControls&)> readBack) override
    {
        // Each call is recorded, also for a button, which holds no value and so changes nothing in
        // controls.
        sets.emplace_back(id, value);
        for (CameraControl& c : controls)
            if (c.id == id && c.type != Type::Button)
                c.value = value;
        // The callback is queued before answering, since answer() takes it from the front of the
        // queue.
        unanswered.push_back(std::move(readBack));
        if (answerAtOnce)
            answer();
    }
    void answer()
    {
        // The callback is moved out of the queue before it runs, because it may send the next
        // waiting change and so enter setControl() again. Left in place, it would be called a
        // second time by a nested answer(). The queue must not be empty here.
        auto readBack = unanswered.front();
        unanswered.erase(unanswered.begin());
        readBack(controls);
    }
    // Gives access to the stored control, so that a test can change what the camera reports in its
    // next answer. An unknown id throws instead of returning a made-up control.
    CameraControl& operator[](quint32 id)
    {
        for (CameraControl& c : controls)
            if (c.id == id)
                return c;
        throw std::out_of_range("no control");
    }
};

class CameraSettings : public ::testing::Test {
  protected:
    void SetUp() override
    {
        dialog = new KCameraSettingsDlg(nullptr, QStringLiteral("Desk Cam"), camera->controls, camera);
        // The dialog deletes itself when closed, which is why the fixture holds it in a QPointer.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    }
    // If the test closed the dialog and it is already gone, the QPointer is null and the delete
    // does nothing.
    void TearDown() override { delete dialog.data(); }

    // The cast gives null when the editor is another kind of widget, so the type asked for has to
    // match the control's kind.
    template <class W> W* editor(quint32 id) const { return qobject_cast<W*>(dialog->editorOf(id)); }

    std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
    QPointer<KCameraSettingsDlg> dialog;
};

TEST_F(CameraSettings, AWidgetPerKindOfControlUnderItsClassTitle)
{
    // The enabled column follows the control's flags: the read-only flip and the inactive exposure
    // are shown but cannot be operated.
    struct Case {
        quint32 id;
        const char* widget;
        bool enabled;
    } cases[] = {
        {kBrightness, "QSlider", true},      {kAutoWhite, "QCheckBox", true}, {kDoWhite, "QPushButton", true},
        {kHFlip, "QCheckBox", false},        {kPowerLine, "QComboBox", true}, {kExposure, "QSlider", false},
        {kLinkFrequency, "QComboBox", true},
    };
    for (const Case& c : cases) {
        QWidget* w = dialog->editorOf(c.id);
        ASSERT_TRUE(w) << std::hex << c.id;
        EXPECT_STREQ(w->metaObject()->className(), c.widget) << std::hex << c.id;
        EXPECT_EQ(w->isEnabled(), c.enabled) << std::hex << c.id;
    }
    EXPECT_FALSE(dialog->editorOf(kUserClass)) << "a class is a title, not a control";
    QStringList titles;
    for (QGroupBox* box : dialog->findChildren<QGroupBox*>())
        titles << box->title();
    EXPECT_EQ(titles, (QStringList{"User Controls", "Camera Controls"}));

    EXPECT_EQ(editor<QSlider>(kBrightness)->minimum(), -64);
    EXPECT_EQ(editor<QSlider>(kBrightness)->maximum(), 64);
    EXPECT_EQ(editor<QSlider>(kBrightness)->value(), 12);
    // An integer control has two widgets, the slider and a number box, which must show the same
    // value.
    EXPECT_EQ(qobject_cast<QSpinBox*>(dialog->numberOf(kBrightness))->value(), 12);
    EXPECT_FALSE(dialog->numberOf(kExposure)->isEnabled());
    EXPECT_FALSE(editor<QCheckBox>(kAutoWhite)->isChecked());
    EXPECT_TRUE(editor<QCheckBox>(kHFlip)->isChecked());
    EXPECT_EQ(editor<QComboBox>(kPowerLine)->currentText(), QStringLiteral("60 Hz"));
    EXPECT_EQ(editor<QComboBox>(kLinkFrequency)->currentText(), QStringLiteral("400000000"));
    EXPECT_EQ(editor<QPushButton>(kDoWhite)->text(), QStringLiteral("Do White Balance"));
    // Setting a slider or a number box from code emits its change signal as well, so filling in
    // the values must not be taken for a change by the user.
    EXPECT_TRUE(camera->sets.empty()) << "showing the controls changes none";

    // A picture is saved only when the variable names a directory; otherwise this step is skipped.
    const QString dir = qEnvironmentVariable("ZT_CAMERA_SETTINGS_PNG");
    if (!dir.isEmpty()) {
        dialog->grab();
        EXPECT_TRUE(widgetshots::shaped(dialog).save(QDir(dir).filePath("camera-settings.png")));
    }
}

// The camera answers at once here, so nothing waits from one case to the next. Each action must
// cause exactly one set, although slider and number box update each other.
TEST_F(CameraSettings, EachChangeGoesToTheCameraAtOnce)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        quint32 id;
        qint32 value;
    } cases[] = {
        {"slider", [&] { editor<QSlider>(kBrightness)->setValue(-20); }, kBrightness, -20},
        {"number", [&] { qobject_cast<QSpinBox*>(dialog->numberOf(kBrightness))->setValue(30); }, kBrightness,
         30},
        {"check box", [&] { editor<QCheckBox>(kAutoWhite)->click(); }, kAutoWhite, 1},
        {"button", [&] { editor<QPushButton>(kDoWhite)->click(); }, kDoWhite, 0},
        {"menu", [&] { editor<QComboBox>(kPowerLine)->activated(0); }, kPowerLine, 0},
        {"integer menu", [&] { editor<QComboBox>(kLinkFrequency)->activated(0); }, kLinkFrequency, 0},
    };
    for (const Case& c : cases) {
        // Cleared so that the one recorded change belongs to this case.
        camera->sets.clear();
        c.act();
        ASSERT_EQ(camera->sets.size(), 1u) << c.what;
        EXPECT_EQ(camera->sets[0], std::make_pair(c.id, c.value)) << c.what;
    }
    EXPECT_EQ(editor<QSlider>(kBrightness)->value(), 30) << "slider and number go together";
    camera->sets.clear();
    // A disabled slider can still be moved from code and then emits its signal, so the dialog
    // itself has to hold back the change of an inactive control.
    editor<QSlider>(kExposure)->setValue(900);
    EXPECT_TRUE(camera->sets.empty()) << "a control an automatic mode rules is not sent";
}

TEST_F(CameraSettings, OneChangeAtATimeTheNewestValueWinsAndTheCamerasAnswerShows)
{
    // With the answers held back, 20 goes out at once, 30 waits, and 41 takes the place of 30.
    camera->answerAtOnce = false;
    QSlider* slider = editor<QSlider>(kBrightness);
    slider->setValue(20);
    slider->setValue(30);
    slider->setValue(41);
    ASSERT_EQ(camera->sets.size(), 1u);
    // This answer still reports 20. It must not move the slider back, because 41 is waiting, and
    // it is also what releases 41 to the camera.
    camera->answer();
    EXPECT_EQ(slider->value(), 41) << "the camera's answer does not undo what waits";
    ASSERT_EQ(camera->sets.size(), 2u);
    EXPECT_EQ(camera->sets[1], std::make_pair(quint32(kBrightness), 41));

    // The camera rounds to its step and lets a manual control go with its automatic mode.
    (*camera)[kBrightness].value = 40;
    (*camera)[kExposure].inactive = false;
    // Nothing waits any more, so now the reported 40 replaces the 41 on the slider.
    camera->answer();
    EXPECT_EQ(slider->value(), 40);
    EXPECT_TRUE(editor<QSlider>(kExposure)->isEnabled());
    EXPECT_TRUE(dialog->numberOf(kExposure)->isEnabled());
}

TEST_F(CameraSettings, DefaultPutsBackEveryChangeableControl)
{
    // Four changes go out although the dialog sends one at a time, because the camera answers each
    // of them at once and so releases the next.
    dialog->defaultButton()->click();
    const std::vector<std::pair<quint32, qint32>> expected = {
        {kBrightness, 0}, {kAutoWhite, 1}, {kPowerLine, 1}, {kLinkFrequency, 0}};
    EXPECT_EQ(camera->sets, expected) << "in the driver's order; read-only, inactive and buttons left alone";
    EXPECT_EQ(editor<QSlider>(kBrightness)->value(), 0);
    EXPECT_TRUE(editor<QCheckBox>(kAutoWhite)->isChecked());
    EXPECT_EQ(editor<QComboBox>(kPowerLine)->currentText(), QStringLiteral("50 Hz"));
    // The inactive exposure keeps 333 instead of going to its default of 250.
    EXPECT_EQ(editor<QSlider>(kExposure)->value(), 333);
    camera->sets.clear();
    // All changeable controls are at their defaults now, and a control already there is not sent
    // again.
    dialog->defaultButton()->click();
    EXPECT_TRUE(camera->sets.empty()) << "nothing left to put back";

    dialog->closeButton()->click();
    // Deletion on close is deferred, so events have to be processed until the QPointer turns null.
    EXPECT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return dialog.isNull();
    }));
}

TEST(CameraSettingsOpener, WindowModalOverTheWindowOfTheHandle)
{
    QWidget settings;
    settings.show();
    auto camera = std::make_shared<FakeCamera>();
    KCameraSettingsOpener opener;
    // The opener gets a native window handle, not a widget, and has to find the widget it belongs
    // to. That the dialog turns up below as a child of settings shows that it did.
    opener.showCameraSettings(static_cast<quintptr>(settings.winId()), QStringLiteral("Desk Cam"),
                              camera->controls, camera);
    auto* dialog = settings.findChild<KCameraSettingsDlg*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Camera settings"));
    EXPECT_TRUE(dialog->findChild<QLabel*>("label_cameraName"));
    EXPECT_EQ(dialog->findChild<QLabel*>("label_cameraName")->text(), QStringLiteral("Desk Cam"));
    // The guard is made before closing, since the plain pointer cannot tell that the dialog has
    // been deleted.
    QPointer<KCameraSettingsDlg> guard(dialog);
    dialog->close();
    EXPECT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return guard.isNull();
    })) << "the closed window goes";
}

} // namespace
