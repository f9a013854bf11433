/*
 * Switches the display to a size that can be shared and puts the earlier one back, even after a
 * run that ended early. The caller passes the present size to setCurrentSize, offeredSizes filters
 * the display's modes into the combo box, and OK records the earlier size in a file, switches and
 * remembers the applied size. The destructor compares applied and original size to decide on a
 * restore, while restoreAfterCrash works from the file alone. Both reach the display through
 * makeSwitch, which prefers a factory if one is set.
 */
#include "meeting/screenshare/ui/ResolutionSetting.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "platform/FileHelpers.h"
#include "platform/X11DisplaySetup.h"
#include "platform/X11ScreenGrab.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Becomes null by itself when the dialog is deleted, by destroyInstance or by its parent, so
// instance() then builds a new one.
QPointer<ResolutionSetting> g_instance;
std::function<std::unique_ptr<DisplayModeSwitch>()> g_factory;

std::unique_ptr<DisplayModeSwitch> makeSwitch()
{
    return g_factory ? g_factory() : DisplayModeSwitch::xrandr();
}

// Screen sizes of XRandR's screen configuration on a connection of its own.
class XrandrSwitch : public DisplayModeSwitch {
  public:
    XrandrSwitch()
    {
        // The error handler goes in before the connection opens, and the setup value lives to the
        // end of the constructor, covering both opening and tracking. A failed open leaves m_dpy
        // null, which every method here tests.
        platform::installGrabErrorHandler();
        const auto setup = platform::lockDisplaySetup();
        m_dpy = XOpenDisplay(nullptr);
        if (m_dpy)
            platform::trackGrabDisplay(m_dpy, true);
    }
    ~XrandrSwitch() override
    {
        if (!m_dpy)
            return;
        const auto setup = platform::lockDisplaySetup();
        platform::trackGrabDisplay(m_dpy, false);
        XCloseDisplay(m_dpy);
    }
    std::vector<Mode> modes() override
    {
        std::vector<Mode> out;
        int count = 0;
        if (!m_dpy)
            return out;
        const XRRScreenSize* sizes = XRRSizes(m_dpy, DefaultScreen(m_dpy), &count);
        // A 24-bit screen is reported as 32, the depth offeredSizes keeps.
        const int depth = DefaultDepth(m_dpy, DefaultScreen(m_dpy)) >= 24 ? 32 : DefaultDepth(m_dpy, 0);
        for (int i = 0; sizes && i < count; ++i)
            out.push_back({QSize(sizes[i].width, sizes[i].height), depth});
        return out;
    }
    QSize currentSize() override
    {
        return m_dpy ? QSize(DisplayWidth(m_dpy, DefaultScreen(m_dpy)),
                             DisplayHeight(m_dpy, DefaultScreen(m_dpy)))
                     : QSize();
    }
    bool setSize(const QSize& size) override
    {
        if (!m_dpy)
            return false;
        const Window root = DefaultRootWindow(m_dpy);
        // The sizes array below lies inside conf, so conf is freed after the loop has used it.
        XRRScreenConfiguration* conf = XRRGetScreenInfo(m_dpy, root);
        if (!conf)
            return false;
        int count = 0;
        const XRRScreenSize* sizes = XRRConfigSizes(conf, &count);
        Rotation rotation = 0;
        XRRConfigCurrentConfiguration(conf, &rotation);
        bool ok = false;
        for (int i = 0; i < count; ++i) {
            if (sizes[i].width == size.width() && sizes[i].height == size.height()) {
                // XRandR takes the index of a size, not the size itself; a size missing from the
                // list leaves ok false.
                ok = XRRSetScreenConfig(m_dpy, conf, root, i, rotation, CurrentTime) == Success;
                break;
            }
        }
        XRRFreeScreenConfigInfo(conf);
        XSync(m_dpy, False);
        return ok;
    }

  private:
    Display* m_dpy = nullptr;
};

// Writes the text restoreAfterCrash parses. A file that cannot be opened is logged, and the caller
// still goes on with the switch.
void writeRecord(const QSize& size)
{
    const QByteArray path = QFile::encodeName(ResolutionSetting::recordPath());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        zlog::ScreenShr.warning("the display mode record cannot be written");
        return;
    }
    const QByteArray text = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height()) + "\n";
    ssize_t done = 0;
    while (done < text.size()) {
        // A write may take part of the text: if 4 of the 10 bytes of 2560x1440 and its line end go
        // out, the next turn starts at the x with 6 left.
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

void clearRecord()
{
    QFile::remove(ResolutionSetting::recordPath());
}
} // namespace

std::unique_ptr<DisplayModeSwitch> DisplayModeSwitch::xrandr()
{
    return std::make_unique<XrandrSwitch>();
}

void ResolutionSetting::setModeSwitchFactory(std::function<std::unique_ptr<DisplayModeSwitch>()> factory)
{
    // Takes effect for switches made from now on; an open dialog keeps the one it was built with.
    g_factory = std::move(factory);
}

QString ResolutionSetting::recordPath()
{
    return getExeDir() + "ScreenModeBeforeShare";
}

bool ResolutionSetting::restoreAfterCrash()
{
    QByteArray text;
    if (!readFileAll(recordPath(), text))
        return false;
    // 1920x1080 splits into two parts. With any other number of parts toInt is not reached and
    // both flags stay false.
    const QList<QByteArray> parts = text.trimmed().split('x');
    bool okW = false, okH = false;
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(&okW), parts[1].toInt(&okH)) : QSize();
    // Cleared before the checks, so a malformed record is dropped as well and a good one is used
    // once.
    clearRecord();
    if (!okW || !okH || size.width() <= 0 || size.height() <= 0 || size.width() > 32768 ||
        size.height() > 32768)
        return false;
    std::unique_ptr<DisplayModeSwitch> modes = makeSwitch();
    if (!modes || modes->currentSize() == size)
        return false;
    zlog::ScreenShr.info("display mode %dx%d given back after an unfinished share", size.width(),
                         size.height());
    modes->setSize(size);
    return true;
}

std::vector<QSize> ResolutionSetting::offeredSizes(const std::vector<DisplayModeSwitch::Mode>& modes)
{
    std::vector<QSize> out;
    // Starts invalid, so it matches no first size. It changes with accepted sizes only: 1280x720,
    // 1920x1080, 1280x720 gives one entry, while 1280x720, 1024x768, 1280x720 gives three.
    QSize last;
    for (const DisplayModeSwitch::Mode& m : modes) {
        const QSize s = m.size;
        // The bounds are exclusive: widths 801 to 1919 and heights 601 to 1439 pass, so 1920x1080
        // falls out by its width alone.
        if (m.depth != 32 || s.width() <= 800 || s.width() >= 1920 || s.height() <= 600 || s.height() >= 1440)
            continue;
        if (s == last)
            continue;
        last = s;
        out.push_back(s);
    }
    return out;
}

// The parent counts when the dialog is created; later calls return the existing dialog whatever
// they pass.
ResolutionSetting* ResolutionSetting::instance(QWidget* parent)
{
    if (!g_instance)
        g_instance = new ResolutionSetting(parent);
    return g_instance;
}

ResolutionSetting* ResolutionSetting::current()
{
    return g_instance;
}

void ResolutionSetting::destroyInstance()
{
    delete g_instance.data();
}

ResolutionSetting::ResolutionSetting(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_modes(makeSwitch())
{
    setTitleBar(new StandardTitleBar(this, 1), false);
    auto* content = new QWidget(this);
    content->setObjectName("ResolutionSet");
    content->setFixedSize(445, 180);
    content->setWindowTitle(tr("Resolution setting"));
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* explain =
        new QLabel(tr("Your resolution has gone beyond the range of screen sharing, please choose the "
                      "appropriate resolution:"),
                   content);
    explain->setObjectName("l_explain");
    explain->setFixedHeight(40);
    explain->setWordWrap(true);
    explain->setIndent(5);
    layout->addWidget(explain);
    auto* group = new QGroupBox(content);
    group->setObjectName("groupBox");
    auto* row = new QHBoxLayout(group);
    row->setObjectName("horizontalLayout_2");
    row->setSpacing(2);
    row->setContentsMargins(2, 2, 2, 2);
    auto* label = new QLabel(tr("Resolutions of support:"), group);
    label->setObjectName("label");
    label->setFixedHeight(21);
    m_combo = new QComboBox(group);
    m_combo->setObjectName("comboBox");
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(label);
    row->addWidget(m_combo);
    layout->addWidget(group);
    auto* bottom = new QWidget(content);
    bottom->setObjectName("widget");
    bottom->setFixedHeight(30);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setObjectName("horizontalLayout");
    bottomRow->setSpacing(2);
    bottomRow->setContentsMargins(2, 2, 2, 2);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, bottom);
    m_buttons->setObjectName("buttonBox");
    bottomRow->addWidget(m_buttons);
    layout->addWidget(bottom);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    fillResolutions();
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ResolutionSetting::slot_proveApply);
    // Where its buttons lie, for support sessions and scripts.
    new PlaceLogger(this, "Resolution dialog", [this] {
        return QList<QPair<QString, QWidget*>>{{"okButton", m_buttons->button(QDialogButtonBox::Ok)},
                                               {"cancelButton", m_buttons->button(QDialogButtonBox::Cancel)}};
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ResolutionSetting::slot_rejectApply);
}

// Members are destroyed after this body, so m_modes can still switch. Equal sizes mean there is
// nothing to undo; after 1280x720 was applied over 2560x1440 they differ.
ResolutionSetting::~ResolutionSetting()
{
    if (m_appliedSize != m_originalSize && m_originalSize.isValid()) {
        setDisplayResolution(m_originalSize.width(), m_originalSize.height());
        clearRecord();
    }
}

// Call this before a choice is applied: equal sizes mark the display as not switched, and this
// size is the one recorded and restored.
void ResolutionSetting::setCurrentSize(const QSize& size)
{
    m_originalSize = size;
    m_appliedSize = size;
}

void ResolutionSetting::fillResolutions()
{
    m_combo->clear();
    if (!m_modes)
        return;
    // slot_proveApply reads the QSize stored as item data, not the text, so the wording can change
    // freely.
    for (const QSize& s : offeredSizes(m_modes->modes()))
        m_combo->addItem(QString("%1 x %2").arg(s.width()).arg(s.height()), s);
}

void ResolutionSetting::setDisplayResolution(int width, int height)
{
    // A failure is not reported: the restore tries the earlier mode all the same.
    if (m_modes)
        m_modes->setSize(QSize(width, height));
}

void ResolutionSetting::slot_rejectApply()
{
    close();
}

void ResolutionSetting::slot_proveApply()
{
    // An empty list gives an invalid variant, and OK then accepts without a switch.
    const QVariant data = m_combo->currentData();
    if (data.canConvert<QSize>() && data.toSize().isValid()) {
        // The record is written on the first switch: going from 2560x1440 to 1280x720 stores
        // 2560x1440, and a second choice of 1600x900 finds the sizes unequal and leaves it alone.
        const QSize size = data.toSize();
        // Recorded before the switch, so a crash in between still gives it back.
        if (m_appliedSize == m_originalSize)
            writeRecord(m_originalSize);
        setDisplayResolution(size.width(), size.height());
        m_appliedSize = size;
    }
    // Only this choice accepts; Enter does not.
    QDialog::accept();
}
