#include "ShareSteps.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/MarkPayload.h"

#include <QColor>
#include <QDir>

#include <cstdio>
#include <cstdlib>

ShareSteps::ShareSteps(QString pictureDir, Wait wait)
    : m_pictureDir(std::move(pictureDir)), m_wait(std::move(wait))
{
}

ShareSteps::~ShareSteps() = default;

void ShareSteps::watch(VScreenShare* s)
{
    if (!s || s == m_watched)
        return;
    m_watched = s;
    QObject::connect(s, &VScreenShare::s_notifyRequestCtrlRight, &m_watcher,
                     [this](short op) { m_asker = op; });
    QObject::connect(s, &VScreenShare::s_notifyMarkData, &m_watcher,
                     [this](const Conference::MarkData& mark) {
                         CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
                         if (!members || mark.termID != members->getMyTermID())
                             m_marks << mark;
                     });
}

bool ShareSteps::sharerStep(VScreenShare* s, const QStringList& w, QString& why)
{
    const QString what = w.value(1);
    if (what == "window") {
        const QColor colour(w.value(2));
        if (!colour.isValid() || !m_window.open(colour)) {
            why = "share window <#rrggbb> (and a display)";
            return false;
        }
        return true;
    }
    if (what == "give" || what == "reject") {
        if (!m_asker) {
            why = "nobody asked for control";
            return false;
        }
        if (what == "give")
            s->giveCtrlRight(m_asker);
        else
            s->rejectCtrlReq(m_asker, Ice::Byte(w.value(2).toInt()));
        return true;
    }
    if (what == "ask") {
        s->requestCtrlRight();
        return true;
    }
    if (what == "click") {
        bool xOk = false, yOk = false;
        const QPoint at(w.value(2).toInt(&xOk), w.value(3).toInt(&yOk));
        if (!xOk || !yOk) {
            why = "share click <x> <y>";
            return false;
        }
        s->sendMouseMsg(1, 1, at);
        s->sendMouseMsg(2, 1, at);
        return true;
    }
    if (what == "release") {
        s->releaseCtrlRight(s->getCtrlerID());
        return true;
    }
    if (what != "mark") {
        why = "share start|stop|window|give|reject|release|ask|click|mark";
        return false;
    }
    const QString how = w.value(2);
    if (how == "start")
        s->startMarked();
    else if (how == "stop")
        s->stopMarked();
    else if (how == "allow" || how == "deny")
        s->enableOtherMark(how == "allow");
    else if (how == "line" && w.size() == 8 && QColor(w.value(7)).isValid()) {
        CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        MarkStroke line;
        line.type = MarkStroke::Line;
        line.color = QColor(w.value(7));
        line.points = {QPoint(w.value(3).toInt(), w.value(4).toInt()),
                       QPoint(w.value(5).toInt(), w.value(6).toInt())};
        s->sendMarkData(markpayload::encodeMark(line, members ? members->getMyTermID() : 0));
    } else {
        why = "share mark start|stop|allow|deny|line x1 y1 x2 y2 #rrggbb";
        return false;
    }
    return true;
}

VScreenShare* ShareSteps::share()
{
    return moduleAs<VScreenShare>(MODULE_SCREEN_SHARE);
}

QImage ShareSteps::picture()
{
    VScreenShare* s = share();
    return s ? s->getScreenImage().copy() : QImage();
}

bool ShareSteps::centreNear(const QImage& image, QRgb colour, int tolerance, QString& seen)
{
    if (image.isNull()) {
        seen = "no picture";
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int x0 = rgb.width() / 4, y0 = rgb.height() / 4;
    long long sum[3] = {0, 0, 0};
    long long n = 0;
    for (int y = y0; y < y0 + rgb.height() / 2; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = x0; x < x0 + rgb.width() / 2; ++x, ++n) {
            sum[0] += qRed(line[x]);
            sum[1] += qGreen(line[x]);
            sum[2] += qBlue(line[x]);
        }
    }
    if (n == 0)
        return false;
    const int r = int(sum[0] / n), g = int(sum[1] / n), b = int(sum[2] / n);
    seen = QString("%1x%2, centre rgb(%3, %4, %5)").arg(rgb.width()).arg(rgb.height()).arg(r).arg(g).arg(b);
    return std::abs(r - qRed(colour)) <= tolerance && std::abs(g - qGreen(colour)) <= tolerance &&
           std::abs(b - qBlue(colour)) <= tolerance;
}

bool ShareSteps::step(const QStringList& w, int, QString& why, bool& ok)
{
    const QString verb = w.value(0);
    if (verb != "share" && verb != "sharepng")
        return false;
    ok = false;
    VScreenShare* s = share();
    if (!s) {
        why = "no screen-share module (the client runs it only with --acssvr)";
        return true;
    }
    if (verb == "sharepng") {
        const QImage image = picture();
        if (image.isNull()) {
            why = "no picture received";
            return true;
        }
        ok = image.save(QDir(m_pictureDir).filePath(w.value(1)));
        if (!ok)
            why = "cannot write " + w.value(1);
        return true;
    }
    watch(s);
    if (w.value(1) == "start") {
        s->setShareCfg(VScreenShare::SSCFG());
        s->startScreenShare();
        ok = true;
    } else if (w.value(1) == "stop") {
        s->stopScreenShare();
        ok = true;
    } else {
        ok = sharerStep(s, w, why);
    }
    return true;
}

bool ShareSteps::waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok)
{
    const QString what = w.value(0);
    if (what != "sharing" && what != "sharecolour" && what != "clicks" && what != "ctrlrequest" &&
        what != "marks" && what != "marking" && what != "control" && what != "key")
        return false;
    const QString text = w.join(' ');
    if (what == "key") {
        const bool down = w.value(2) == "down";
        ok = m_wait([&] { return m_window.keyDown(w.value(1)) == down; }, timeoutMs, why, text);
        return true;
    }
    VScreenShare* s = share();
    if (!s) {
        why = "no screen-share module (the client runs it only with --acssvr)";
        ok = false;
        return true;
    }
    watch(s);
    if (what == "ctrlrequest") {
        m_asker = 0;
        ok = m_wait([&] { return m_asker != 0; }, timeoutMs, why, text);
        return true;
    }
    if (what == "clicks") {
        const int n = w.value(1).toInt();
        ok = m_wait([&] { return m_window.presses().size() >= n; }, timeoutMs, why, text);
        for (; m_printedClicks < m_window.presses().size(); ++m_printedClicks) {
            const ShareTestWindow::Press& p = m_window.presses()[m_printedClicks];
            std::printf("click %d,%d %d\n", p.at.x(), p.at.y(), p.button);
        }
        std::fflush(stdout);
        return true;
    }
    if (what == "marks") {
        const int n = w.value(1).toInt();
        ok = m_wait([&] { return m_marks.size() >= n; }, timeoutMs, why, text);
        for (; m_printedMarks < m_marks.size(); ++m_printedMarks) {
            const Conference::MarkData& m = m_marks[m_printedMarks];
            const QByteArray payload(reinterpret_cast<const char*>(m.data.data()), int(m.data.size()));
            std::printf("mark %d %d %s\n", int(m.termID), m.color, payload.toHex().constData());
        }
        std::fflush(stdout);
        return true;
    }
    if (what == "marking") {
        ok = m_wait([&] { return s->isMarking() == (w.value(1) == "yes"); }, timeoutMs, why, text);
        return true;
    }
    if (what == "control") {
        CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        const short me = members ? members->getMyTermID() : 0;
        ok = m_wait([&] { return (me != 0 && s->getCtrlerID() == me) == (w.value(1) == "yes"); }, timeoutMs,
                    why, text);
        return true;
    }
    if (what == "sharing") {
        ok = m_wait([&] { return s->isSharing() == (w.value(1) == "yes"); }, timeoutMs, why, text);
        return true;
    }
    const bool unlike = w.value(1).startsWith('!');
    const QColor colour(unlike ? w.value(1).mid(1) : w.value(1));
    const int tolerance = w.value(2).toInt();
    QString seen;
    ok = colour.isValid() && m_wait(
                                 [&] {
                                     const QImage image = picture();
                                     const bool near = centreNear(image, colour.rgb(), tolerance, seen);
                                     return !image.isNull() && near != unlike;
                                 },
                                 timeoutMs, why, text);
    if (!ok)
        why += " (last seen: " + seen + ")";
    return true;
}
