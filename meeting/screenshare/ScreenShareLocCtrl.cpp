#include "meeting/screenshare/ScreenShareLocCtrl.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/screenshare/CScreenInfo.h"
#include "meeting/screenshare/ScreenCtrlMsg.h"
#include "meeting/screenshare/ShareSize.h"
#include "platform/SteadyClock.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <stdlib.h>

namespace {

constexpr int kCheckMs = 100;
constexpr int kMoveThresholdPx = 8;
constexpr int64_t kResumeMs = 2000;

// The injector's button of a mouse message; 0 for none, -1 for one it does not know.
int injectorButton(const ScreenCtrlMsg::Message& m)
{
    switch (m.button) {
    case ScreenCtrlMsg::NoButton:
        return 0;
    case ScreenCtrlMsg::LeftButton:
        return InputInjector::Left;
    case ScreenCtrlMsg::MiddleButton:
        return InputInjector::Middle;
    case ScreenCtrlMsg::RightButton:
        return InputInjector::Right;
    case ScreenCtrlMsg::Wheel:
        return m.action == ScreenCtrlMsg::Up ? InputInjector::WheelDown : InputInjector::WheelUp;
    case ScreenCtrlMsg::ExtraButton:
        return InputInjector::Extra;
    default:
        return -1;
    }
}

// The capture's own cut of the share, over a grabber kept for the executor's run.
class CaptureShareRegion {
  public:
    QRegion operator()(int monitorIndex, const VScreenShare::SSCFG& cfg)
    {
        if (monitorIndex != m_monitorIndex) {
            m_grabber->SelectMonitor(monitorIndex);
            m_monitorIndex = monitorIndex;
        }
        m_grabber->SetShareCfg(cfg);
        return m_grabber->SharedPart();
    }

  private:
    std::shared_ptr<CScreenInfo> m_grabber = std::make_shared<CScreenInfo>();
    int m_monitorIndex = -1; // the grabber starts on the primary monitor
};

} // namespace

ScreenCtrlPorts ScreenCtrlPorts::system()
{
    ScreenCtrlPorts ports;
    ports.makeInjector = [] { return makeXTestInjector(); };
    ports.monitorRect = [](int index) {
        CScreenInfo grabber;
        if (!grabber.SelectMonitor(index))
            return QRect();
        const ScreenRect r = grabber.MonitorRect();
        return QRect(r.left, r.top, r.Width(), r.Height());
    };
    ports.makeShareRegion = [] { return ScreenCtrlPorts::ShareRegionOf(CaptureShareRegion()); };
    ports.tickMs = [] { return platform::steadyClockMs(); };
    ports.doubleClickMs = [] {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        return app ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400;
    };
    return ports;
}

ScreenShareLocCtrl::ScreenShareLocCtrl(ScreenCtrlPorts ports) : m_ports(std::move(ports))
{
    qRegisterMetaType<VScreenShare::SSCFG>("VScreenShare::SSCFG");
    moveToThread(this);
    m_mouseTimer.moveToThread(this);
    m_mouseTimer.setInterval(kCheckMs);
}

ScreenShareLocCtrl::~ScreenShareLocCtrl()
{
    if (isRunning())
        stop();
}

ScreenShareLocCtrl& ScreenShareLocCtrl::instance()
{
    static ScreenShareLocCtrl executor(ScreenCtrlPorts::system());
    return executor;
}

void ScreenShareLocCtrl::start(int monitorIndex, short sharer)
{
    if (isRunning())
        return;
    // The call-back tells every member of grants and releases; a stopped executor keeps
    // them queued, and they belong to a share that is over.
    QCoreApplication::removePostedEvents(this);
    const auto unique = static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection);
    connect(&m_mouseTimer, &QTimer::timeout, this, &ScreenShareLocCtrl::slot_CheckLocalMouseMove, unique);
    connect(this, &ScreenShareLocCtrl::s_SetController, this, &ScreenShareLocCtrl::slot_SetController,
            unique);
    connect(this, &ScreenShareLocCtrl::s_ControlNotified, this, &ScreenShareLocCtrl::slot_ControlNotified,
            unique);
    connect(this, &ScreenShareLocCtrl::s_ShareStopped, this, &ScreenShareLocCtrl::slot_ShareStopped, unique);
    connect(this, &ScreenShareLocCtrl::s_HandCtlMsg, this, &ScreenShareLocCtrl::slot_HandCtlMsg, unique);
    connect(this, &ScreenShareLocCtrl::s_SetShareCfg, this, &ScreenShareLocCtrl::slot_SetShareCfg, unique);
    m_monitorIndex = monitorIndex;
    m_sharer = sharer;
    m_doubleClickMs = m_ports.doubleClickMs ? m_ports.doubleClickMs() : 400;
    QThread::start(QThread::InheritPriority);
}

void ScreenShareLocCtrl::stop()
{
    quit();
    wait();
}

void ScreenShareLocCtrl::run()
{
    // The display connection belongs to this thread.
    m_injector = m_ports.makeInjector ? m_ports.makeInjector() : nullptr;
    if (m_injector && !m_injector->open()) {
        zlog::ScreenShr.error("ScreenShareLocCtrl: no input display!");
        m_injector.reset();
    }
    m_shareRegionOf = m_ports.makeShareRegion ? m_ports.makeShareRegion() : nullptr;
    readMonitor();
    exec();
    m_mouseTimer.stop();
    releaseHeld("the executor stops");
    m_controller = 0;
    m_toldByCallback = false;
    m_shareRegionOf = nullptr;
    m_injector.reset();
}

void ScreenShareLocCtrl::slot_SetController(short controller)
{
    if (m_toldByCallback)
        return;
    changeController(controller);
}

void ScreenShareLocCtrl::slot_ControlNotified(short operID, short target)
{
    m_toldByCallback = true;
    const bool bySharer = m_sharer != 0 && operID == m_sharer;
    changeController(bySharer ? target : 0);
}

void ScreenShareLocCtrl::slot_ShareStopped()
{
    m_toldByCallback = true;
    m_sharer = 0;
    changeController(0);
}

void ScreenShareLocCtrl::changeController(short controller)
{
    if (controller != m_controller)
        releaseHeld("control changes");
    m_controller = controller;
    m_lastMoveTime = 0;
    m_paused = false;
    m_lastDownTime = 0;
    m_lastPos = QPoint(-1, -1);
    m_pointerDropLogged = false;
    m_keyDropLogged = false;
    int x = 0, y = 0;
    if (m_injector && m_injector->pointer(x, y))
        m_lastPos = QPoint(x, y);
    m_mouseTimer.start(kCheckMs);
}

void ScreenShareLocCtrl::slot_SetShareCfg(VScreenShare::SSCFG cfg)
{
    m_cfg = cfg;
    readMonitor();
}

void ScreenShareLocCtrl::readMonitor()
{
    m_monitor = m_ports.monitorRect ? m_ports.monitorRect(m_monitorIndex) : QRect();
}

void ScreenShareLocCtrl::slot_HandCtlMsg(short operID, QByteArray msg)
{
    if (msg.isEmpty())
        return;
    // Nobody controls until this sharer gives control; id 0 is nobody.
    if (m_controller == 0 || operID != m_controller) {
        zlog::ScreenShr.info("ScreenShareLocCtrl operid:%d, controller:%d!", operID, m_controller);
        return;
    }
    if (m_paused) {
        zlog::ScreenShr.info("ScreenShareLocCtrl msg giverup, (paused)");
        return;
    }
    const uint8_t kind = uint8_t(msg[0]);
    if (kind == ScreenCtrlMsg::KeyKind)
        DoKeyEvent(msg);
    else if (kind == ScreenCtrlMsg::MouseKind)
        DoMouseEvent(msg);
}

QRegion ScreenShareLocCtrl::shareRegion()
{
    if (m_monitor.isEmpty() || !m_shareRegionOf)
        return QRegion();
    return m_shareRegionOf(m_monitorIndex, m_cfg).intersected(m_monitor);
}

void ScreenShareLocCtrl::releaseHeld(const char* why)
{
    if (m_heldButtons.empty() && m_heldKeys.empty())
        return;
    zlog::ScreenShr.info("ScreenShareLocCtrl: %s, releasing %d buttons and %d keys", why,
                         int(m_heldButtons.size()), int(m_heldKeys.size()));
    if (m_injector) {
        for (int button : m_heldButtons)
            m_injector->button(button, false);
        for (unsigned long keysym : m_heldKeys)
            m_injector->key(keysym, false);
    }
    m_heldButtons.clear();
    m_heldKeys.clear();
}

void ScreenShareLocCtrl::logDropOnce(bool& logged, const char* text)
{
    if (logged)
        return;
    logged = true;
    zlog::ScreenShr.warning("%s", text);
}

void ScreenShareLocCtrl::DoKeyEvent(const QByteArray& msg)
{
    ScreenCtrlMsg::Message m;
    if (ScreenCtrlMsg::parse(msg, m) != ScreenCtrlMsg::Parsed::Key) {
        zlog::ScreenShr.error("DoKeyEvent: Invalide key msg size(%d)!", int(msg.size()));
        return;
    }
    const char* upDown = m.up ? "UP" : "DOWN";
    const unsigned long keysym = ScreenCtrlMsg::keysymOf(m.virtualKey, m.extended);
    QRect focus;
    if (!m_injector || !m_injector->focusRect(focus) || !shareRegion().contains(focus.center())) {
        // A key pressed here is let go wherever the focus has gone meanwhile.
        if (m_injector && m.up && m_heldKeys.erase(keysym)) {
            m_injector->key(keysym, false);
            return;
        }
        logDropOnce(m_keyDropLogged, "DoKeyEvent: the focus lies outside the share, keys dropped");
        return;
    }
    const bool ok = keysym != 0 && m_injector->key(keysym, !m.up);
    if (!ok)
        zlog::ScreenShr.error("DoKeyEvent: (%d, %s) failed! (err:0x%x)", m.virtualKey, upDown,
                              keysym == 0 ? 1 : 0);
    if (m.up)
        m_heldKeys.erase(keysym);
    else if (ok)
        m_heldKeys.insert(keysym);
}

void ScreenShareLocCtrl::DoMouseEvent(const QByteArray& msg)
{
    ScreenCtrlMsg::Message m;
    if (ScreenCtrlMsg::parse(msg, m) != ScreenCtrlMsg::Parsed::Mouse) {
        zlog::ScreenShr.error("DoMouseEvent: Invalide mouse msg size(%d)!", int(msg.size()));
        return;
    }
    // The viewers see a monitor larger than a share sends scaled down.
    const QPoint target = m_monitor.topLeft() + sharesize::toSource(QPoint(m.x, m.y), m_monitor.size());
    const int button = injectorButton(m);
    if (!m_injector || !shareRegion().contains(target)) {
        // A button pressed inside is let go where the pointer was left, never pressed here.
        if (m_injector && m.action == ScreenCtrlMsg::Up && m_heldButtons.erase(button)) {
            m_injector->button(button, false);
            return;
        }
        logDropOnce(m_pointerDropLogged, "DoMouseEvent: the pointer lies outside the share, input dropped");
        return;
    }
    if (button < 0)
        zlog::ScreenShr.error("DoMouseEvent: Err mouse key: %d", m.button);
    zlog::ScreenShr.info("DoMouseEvent: %s(x:%d,y:%d)",
                         ScreenCtrlMsg::mouseText(m.action, m.button).toUtf8().constData(), m.x, m.y);
    const int64_t now = m_ports.tickMs();
    const bool wheel = button == InputInjector::WheelUp || button == InputInjector::WheelDown;
    const bool press = m.action != ScreenCtrlMsg::Up;
    bool ok = m_injector->moveTo(target.x(), target.y());
    if (ok && button > 0 && !wheel && m.action == ScreenCtrlMsg::DoubleClick) {
        const int64_t past = now - m_lastDownTime;
        if (past > m_doubleClickMs) {
            zlog::ScreenShr.info("DoMouseEvent: create a clickMsg! (sysDBClickTime:%d, clickPastTime:%d)",
                                 m_doubleClickMs, int(past));
            ok = m_injector->button(button, true) && m_injector->button(button, false);
        }
    }
    if (m.action == ScreenCtrlMsg::Down)
        m_lastDownTime = now;
    if (ok && button > 0) {
        // A wheel notch is a press and a release of its button.
        const bool pressOrRelease = !wheel && m.action != ScreenCtrlMsg::Move;
        ok = wheel ? m_injector->button(button, true) && m_injector->button(button, false)
                   : (!pressOrRelease || m_injector->button(button, press));
        if (pressOrRelease && !press)
            m_heldButtons.erase(button);
        else if (pressOrRelease && ok)
            m_heldButtons.insert(button);
    }
    if (ok)
        m_lastPos = target;
    else
        zlog::ScreenShr.error("DoMouseEvent: SimulateMouseEvent failed! (err:0x%x)", 0);
}

void ScreenShareLocCtrl::slot_CheckLocalMouseMove()
{
    int x = 0, y = 0;
    if (!m_injector || !m_injector->pointer(x, y))
        return;
    const QPoint pos(x, y);
    const int64_t now = m_ports.tickMs();
    // Before the first reading there is nothing to compare with.
    const bool known = m_lastPos != QPoint(-1, -1);
    if (known && (abs(pos.x() - m_lastPos.x()) > kMoveThresholdPx ||
                  abs(pos.y() - m_lastPos.y()) > kMoveThresholdPx)) {
        m_lastMoveTime = now;
        if (!m_paused) {
            zlog::ScreenShr.info("pause remoteCtrl, lastPos:%d-%d, curPos:%d-%d", m_lastPos.x(),
                                 m_lastPos.y(), pos.x(), pos.y());
            m_paused = true;
            releaseHeld("the sharer moves the mouse");
            emit s_pauseRemote(true);
        }
    } else if (m_paused && now - m_lastMoveTime > kResumeMs) {
        zlog::ScreenShr.info("pause remoteCtrl finished!");
        m_paused = false;
        emit s_pauseRemote(false);
    }
    m_lastPos = pos;
}
