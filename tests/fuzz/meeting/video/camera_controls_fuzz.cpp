// A camera driver's answers as the camera settings window gets them: the control reading
// (listed one after the other, or asked by number), then the window made from what it read,
// every editor moved, "Default" pressed and each change read back through the same driver.
// Input: the driver's answers in the order they are asked for; once it runs out, every
// request is refused. Whatever the driver says, a reading asks within its bounds and keeps
// at most its bound of controls, a menu its bound of entries and never none, no title stands
// without a control under it, and the window has an editor for each control it shows.
#include "meeting/video/V4l2Controls.h"
#include "meeting/video/ui/KCameraSettingsDlg.h"

#include "platform/V4l2Io.h"

#include "fuzz/FuzzWidgetApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <linux/videodev2.h>
#include <memory>

namespace {

// Takes its answers from the input.
class ScriptedCameraDriver : public platform::V4l2Io {
  public:
    ScriptedCameraDriver(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    long requests = 0;

    std::vector<std::string> listNodes() override { return {"/dev/video0"}; }
    int openNode(const std::string&) override { return 3; }
    void closeNode(int) override {}
    void* map(int, size_t, off_t) override { return nullptr; }
    void unmap(void*, size_t) override {}

    int ioctl(int, unsigned long request, void* arg) override
    {
        ++requests;
        switch (request) {
        case VIDIOC_QUERYCTRL:
            return queryControl(*static_cast<v4l2_queryctrl*>(arg));
        case VIDIOC_QUERYMENU: {
            auto* item = static_cast<v4l2_querymenu*>(arg);
            const uint8_t how = byte();
            if (how % 4 == 0)
                return refuse();
            if (how % 4 == 1)
                item->value = static_cast<int64_t>(word()) << 32 | word();
            else
                text(item->name, sizeof item->name);
            return 0;
        }
        case VIDIOC_G_CTRL: {
            if (byte() % 4 == 0)
                return refuse();
            static_cast<v4l2_control*>(arg)->value = static_cast<int32_t>(word());
            return 0;
        }
        case VIDIOC_S_CTRL:
            return byte() % 4 == 0 ? refuse() : 0;
        default:
            return refuse();
        }
    }

  private:
    int queryControl(v4l2_queryctrl& query)
    {
        const uint8_t how = byte();
        if (how < 16)
            return refuse();
        const uint32_t asked = query.id & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
        query = v4l2_queryctrl{};
        // Mostly the next id up or the one asked for; else any id, flags and all.
        if (how & 1)
            query.id = word();
        else
            query.id = asked + (how & 2 ? byte() : 0);
        static const uint32_t kTypes[] = {
            V4L2_CTRL_TYPE_INTEGER,
            V4L2_CTRL_TYPE_BOOLEAN,
            V4L2_CTRL_TYPE_MENU,
            V4L2_CTRL_TYPE_BUTTON,
            V4L2_CTRL_TYPE_INTEGER64,
            V4L2_CTRL_TYPE_CTRL_CLASS,
            V4L2_CTRL_TYPE_STRING,
            V4L2_CTRL_TYPE_BITMASK,
            V4L2_CTRL_TYPE_INTEGER_MENU,
            V4L2_CTRL_TYPE_U8,
            0,
            0xffffffffu,
        };
        query.type = kTypes[byte() % std::size(kTypes)];
        text(query.name, sizeof query.name);
        query.flags = byte();
        if (how & 4) {
            query.minimum = static_cast<int32_t>(word());
            query.maximum = static_cast<int32_t>(word());
            query.step = word();
            query.default_value = static_cast<int32_t>(word());
        } else {
            // Small numbers, the kind most drivers give.
            query.minimum = static_cast<int8_t>(byte());
            query.maximum = query.minimum + byte();
            query.step = byte() % 8;
            query.default_value = query.minimum;
        }
        return 0;
    }

    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | byte();
        return w;
    }
    // A length, then that many bytes; a length of the whole field leaves no terminating zero.
    void text(__u8* field, size_t size)
    {
        const size_t length = std::min<size_t>(byte(), size);
        for (size_t i = 0; i < length; ++i)
            field[i] = byte();
    }
    static int refuse()
    {
        errno = EINVAL;
        return -1;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Every request a reading may make: each control asked for, with its menu and its value.
long maxRequestsOfOneReading()
{
    const long asked =
        (kMaxCameraControls + 1) + (V4L2_CID_LASTP1 - V4L2_CID_BASE) + (kMaxCameraPrivateControls + 1);
    return asked * (1 + kMaxCameraMenuIndexes + 1);
}

CameraControls readChecked(ScriptedCameraDriver& driver)
{
    const long before = driver.requests;
    const CameraControls controls = readV4l2Controls(driver, 3);
    if (driver.requests - before > maxRequestsOfOneReading() || controls.size() > kMaxCameraControls)
        std::abort();
    for (int i = 0; i < controls.size(); ++i) {
        const CameraControl& c = controls[i];
        const bool menu = c.type == CameraControl::Type::Menu || c.type == CameraControl::Type::IntegerMenu;
        if (menu && (c.menu.isEmpty() || c.menu.size() > kMaxCameraMenuIndexes))
            std::abort();
        if (c.type == CameraControl::Type::Group &&
            (i + 1 == controls.size() || controls[i + 1].type == CameraControl::Type::Group))
            std::abort();
        if (c.step <= 0)
            std::abort();
    }
    return controls;
}

// Applies each change through the driver and gives the window a fresh reading, as the
// camera's thread does, when the harness lets it.
class ScriptedTarget : public CameraControlTarget {
  public:
    explicit ScriptedTarget(ScriptedCameraDriver& driver) : m_driver(driver) {}
    void setControl(quint32 id, qint32 value, std::function<void(const CameraControls&)> readBack) override
    {
        setV4l2Control(m_driver, 3, id, value);
        m_pending.push_back(std::move(readBack));
    }
    // Answers the changes sent so far and those the answers send, up to `most`.
    void answer(int most)
    {
        for (int i = 0; i < most && !m_pending.empty(); ++i) {
            auto readBack = std::move(m_pending.front());
            m_pending.pop_front();
            if (readBack)
                readBack(readChecked(m_driver));
        }
    }

  private:
    ScriptedCameraDriver& m_driver;
    std::deque<std::function<void(const CameraControls&)>> m_pending;
};

void moveEditors(KCameraSettingsDlg& window, const CameraControls& controls)
{
    for (const CameraControl& c : controls) {
        if (c.type == CameraControl::Type::Group)
            continue;
        QWidget* editor = window.editorOf(c.id);
        if (!editor)
            std::abort();
        if (auto* slider = qobject_cast<QSlider*>(editor)) {
            slider->setValue(c.maximum);
            slider->setValue(c.minimum);
            if (auto* number = qobject_cast<QSpinBox*>(window.numberOf(c.id)))
                number->setValue(c.defaultValue);
            else
                std::abort();
        } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
            check->toggle();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            emit combo->activated(combo->count() - 1);
        } else if (auto* button = qobject_cast<QPushButton*>(editor)) {
            button->click();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzWidgetApplication();
    ScriptedCameraDriver driver(data, size);
    const CameraControls controls = readChecked(driver);
    if (controls.isEmpty())
        return 0;
    auto target = std::make_shared<ScriptedTarget>(driver);
    {
        KCameraSettingsDlg window(nullptr, QStringLiteral("Scripted camera"), controls, target);
        window.show();
        moveEditors(window, controls);
        target->answer(2 * kMaxCameraControls);
        window.defaultButton()->click();
        target->answer(2 * kMaxCameraControls);
    }
    // A reading that arrives after the window went reaches nothing.
    target->answer(1);
    return 0;
}
