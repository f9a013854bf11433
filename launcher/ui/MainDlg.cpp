#include "launcher/ui/MainDlg.h"

#include "launcher/CmdParamList.h"
#include "launcher/HaulerApp.h"
#include "launcher/LauncherInstance.h"
#include "launcher/LauncherLog.h"
#include "launcher/ui/LangText.h"
#include "launcher/ui/RoundTopRegion.h"
#include "platform/notice/UserNotice.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/statvfs.h>
#include <unistd.h>

// The close button: drawn by hand, brighter while the mouse is over it or it is down.
class CloseButton : public QAbstractButton {
  public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
    }
    bool hot() const { return underMouse() || isDown(); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (hot())
            p.fillRect(box, QColor(232, 72, 72));
        QPen pen(hot() ? Qt::white : QColor(225, 233, 236), 2);
        p.setPen(pen);
        const QRectF cross =
            box.adjusted(box.width() * 0.28, box.height() * 0.28, -box.width() * 0.28, -box.height() * 0.28);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

namespace {

// Dialog units of the window's template at the size its font gives them.
constexpr double kPxPerUnit = 1.75;

int du(double units)
{
    return static_cast<int>(units * kPxPerUnit + 0.5);
}

QPixmap programIcon(int sizePx)
{
    const ZtLauncherResources* table = launcherResourceTable();
    const unsigned char* data = nullptr;
    size_t size = 0;
    QPixmap pixmap;
    if (table->loadIcon(table, 128, sizePx, &data, &size))
        pixmap.loadFromData(data, static_cast<uint>(size), "PNG");
    return pixmap;
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QString textOf(LangKey key)
{
    return fromUtf8(CLangText::instance().GetText(key));
}

int64_t fileSystemFreeBytes(const std::string& folder)
{
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0)
        return -1;
    return static_cast<int64_t>(fs.f_bfree) * static_cast<int64_t>(fs.f_frsize);
}

} // namespace

CMainDlg::CMainDlg(const std::string& programDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_programDir(programDir), m_thread(std::make_unique<CUpdateThread>(programDir))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(du(250), du(69));
    m_status = new QLabel(this);
    m_status->setGeometry(du(6), du(33), du(238), du(11));
    m_status->setAttribute(Qt::WA_TranslucentBackground);
    m_status->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
    m_progress = new QProgressBar(this);
    m_progress->setGeometry(du(15), du(46), du(220), du(13));
    m_progress->setTextVisible(false);
    m_closeButton = new CloseButton(this);
    m_closeButton->setGeometry(du(236), 0, du(14), du(14));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { close(); });
    messageBox = [this](MessageKind kind, const QString& caption, const QString& text) {
        // Without anybody to answer (no display, a terminal), the message goes to
        // stderr and a question is answered No.
        if (!platform::messageBoxWanted(std::getenv("DISPLAY"), std::getenv("QT_QPA_PLATFORM"),
                                        ::isatty(2) != 0)) {
            std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                         text.toLocal8Bit().constData());
            return kind != MessageQuestion;
        }
        QMessageBox box(kind == MessageError     ? QMessageBox::Critical
                        : kind == MessageWarning ? QMessageBox::Warning
                                                 : QMessageBox::Question,
                        caption, text,
                        kind == MessageQuestion ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                        isVisible() ? this : nullptr);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        return box.exec() != QMessageBox::No;
    };
    freeBytes = fileSystemFreeBytes;
    exitProcess = [](int code) { _exit(code); };
}

CMainDlg::~CMainDlg()
{
    // The thread may wait inside a transfer: let it end before its object goes.
    while (m_thread->IsRunning()) {
        m_thread->transfer().StopThread(0);
        m_thread->Resume();
        m_thread->WaitThread(100);
    }
}

void CMainDlg::OnInitDialog()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = parentWidget() ? parentWidget()->geometry()
                       : screen       ? screen->availableGeometry()
                                      : QRect();
    if (!area.isEmpty())
        move(area.center() - QPoint(width() / 2, height() / 2));
    setRoundTopRegion(this);
    setWindowTitle(fromUtf8(CLangText::instance().format(LangPreparing, CHaulerApp::GetBusinessWord())));
    m_bigIcon = programIcon(32);
    QIcon icon;
    icon.addPixmap(m_bigIcon);
    icon.addPixmap(programIcon(16));
    setWindowIcon(icon);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_statusText = fromUtf8(CLangText::instance().format(LangQuerying, CHaulerApp::GetBusinessWord()));
    RefreshStatusText();
    QTimer::singleShot(10, this, [this] { OnStartTimer(); });
    m_spinTimer = new QTimer(this);
    connect(m_spinTimer, &QTimer::timeout, this, [this] { OnSpinTimer(); });
    m_spinTimer->start(300);
    // The stall check counts transfer time only: a start command or the local update
    // may take long without any progress.
    m_stallTimer = new QTimer(this);
    connect(m_stallTimer, &QTimer::timeout, this, [this] { OnStallClock(); });
    const int period = static_cast<int>(m_stall.periodMs());
    m_stallTimer->start(std::min(1000, std::max(50, period / 10)));
    m_stallClock.start();
    m_stall.start(0);
    m_percent = 0;
    BuildLayers();
}

void CMainDlg::BuildLayers()
{
    clearLayers();
    const int r = width();
    const int b = height();
    addGradient(edgesRect(0, 0, r, 40), QColor(83, 138, 216), QColor(99, 147, 247), TopToBottom);
    addSolidColor(edgesRect(0, 40, r, b), QColor(225, 233, 236));
    addIcon(edgesRect(8, 4, 40, 36), m_bigIcon);
    addText(edgesRect(44, 12, r - 100, 40), windowTitle().left(259));
    const QColor border(97, 152, 225);
    addSolidColor(edgesRect(0, 0, r, 2), border);
    addSolidColor(edgesRect(0, b - 2, r, b), border);
    addSolidColor(edgesRect(0, 0, 2, b), border);
    addSolidColor(edgesRect(r - 2, 0, r, b), border);
}

void CMainDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Draw(painter, rect(), rect());
}

void CMainDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    setRoundTopRegion(this);
}

void CMainDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc do nothing.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CMainDlg::mousePressEvent(QMouseEvent* event)
{
    // The window is dragged by its title band.
    if (event->button() == Qt::LeftButton && event->position().y() < 40) {
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void CMainDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void CMainDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void CMainDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    OnClose();
}

bool CMainDlg::ask(MessageKind kind, const QString& caption, const QString& text)
{
    return messageBox ? messageBox(kind, caption, text) : kind != MessageQuestion;
}

void CMainDlg::OnStartTimer()
{
    const int cmdVer = CCmdParamList::instance().getIntValue("-CMDVER");
    if (cmdVer != 0) {
        logDownLoadError("cmdLineVer:%d, dstCmdLineVer:%d!", cmdVer, 0);
        OnUpdateFinish(URC_NEED_RESETUP);
        return;
    }
    CheckDiskSpace();
    m_thread->setHandle(this);
    m_thread->setCommandPrefix(CHaulerApp::instance().commandPrefix().empty()
                                   ? std::string("ztmt:")
                                   : CHaulerApp::instance().commandPrefix());
    m_thread->setTrustedServers(CTrustedServers::forProgram(m_programDir));
    if (!m_thread->StartThread(this)) {
        logDownLoadError("Start update thread failed!");
        ExitUpdate(-1);
    }
}

void CMainDlg::CheckDiskSpace()
{
    const int64_t free = freeBytes ? freeBytes(m_programDir) : -1;
    // An unknown amount warns of nothing.
    if (free < 0 || free >= kLowDiskBytes)
        return;
    std::string folder = m_programDir;
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    ask(MessageWarning, textOf(LangWarning),
        fromUtf8(CLangText::instance().format(LangLowDiskSpace, folder)));
}

void CMainDlg::OnSpinTimer()
{
    if (++m_spinCounter > 3)
        m_spinCounter = 0;
    RefreshStatusText();
}

void CMainDlg::OnStallClock()
{
    const bool counting = m_thread->isTransferring() && !m_thread->IsSuspended();
    // The period runs from the last change of the progress.
    if (!m_stall.tick(m_stallClock.elapsed(), m_percent, counting))
        return;
    m_stallTimer->stop();
    const int percent = m_stall.lastPercent();
    logDownLoadError("Update percent not change for a long time! (percent:%d, for:%lld ms)", percent,
                     static_cast<long long>(m_stall.stillMs()));
    // The transfer ends here too: the box names the file, and the servers hear no more.
    const UpdateFailure why = m_thread->stopStalled(percent, static_cast<int>(m_stall.stillMs() / 1000));
    if (why.failed())
        SetErrorText(why.userText());
    OnUpdateFinish(URC_DOWNLOAD_ERR);
}

char CMainDlg::GetSpinChar(int counter)
{
    switch (counter) {
    case 0:
        return '|';
    case 1:
        return '/';
    case 2:
        return '-';
    default:
        return '\\';
    }
}

void CMainDlg::RefreshStatusText()
{
    m_status->setText(m_statusText + QLatin1Char(GetSpinChar(m_spinCounter)));
}

QString CMainDlg::statusLine() const
{
    return m_status->text();
}

QString CMainDlg::errorText() const
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    return m_errorText;
}

QString CMainDlg::closeButtonIcon() const
{
    return m_closeButton->hot() ? QStringLiteral("hot") : QStringLiteral("normal");
}

void CMainDlg::OnClose()
{
    m_thread->SuspendUpdate();
    const bool yes = ask(MessageQuestion, textOf(LangWarning), textOf(LangCloseWarning));
    m_thread->ResumeUpdate();
    if (yes) {
        logDownLoadInfo("***User close update!");
        ExitUpdate(-1);
    }
}

QString CMainDlg::resultText(int code) const
{
    // The run's own account of what failed (a file, a host, a full disk) says more
    // than the text of its result code.
    const QString reason = errorText();
    if (!reason.isEmpty() && code != URC_SVR_MEET_STOPPED && IsUpdateFailure(code))
        return reason;
    switch (code) {
    case URC_PARAM_ERR:
        return textOf(LangInvalidParams);
    case URC_NEED_RESETUP:
        return textOf(LangVersionStopped);
    case URC_MEETINFO_ERR:
        return textOf(LangInvalidInfo);
    case URC_DOWNLOAD_ERR:
        return textOf(LangDownloadFailed);
    case URC_SVR_ERR:
        return textOf(LangServerError);
    case URC_LOCAL_STATE_ERR:
        return textOf(LangLocalError);
    case URC_START_NEWUPDATE_ERR:
        return textOf(LangStartUpdaterFailed);
    case URC_LOCAL_UPDATE_ERR:
        return textOf(LangLocalUpdateFailed);
    case URC_START_MEET_ERR:
        return textOf(LangStartFailed);
    case URC_LOCAL_FILE_COPY_ERR:
        return textOf(LangFileUpdateFailed);
    case URC_SVR_MEET_STOPPED:
        return fromUtf8(CLangText::instance().format(LangMeetingEnded, CHaulerApp::GetBusinessWord()));
    default:
        return textOf(LangUnknownError);
    }
}

void CMainDlg::OnUpdateFinishMsg(int code)
{
    // A stall and the thread's own result may both arrive: the first one ends the run.
    if (m_finished)
        return;
    m_finished = true;
    if (code == URC_NO_ERR) {
        logDownLoadInfo("Update successful finished! (exitCode:%d)", code);
    } else if (code == URC_NEW_UPDATER) {
        logDownLoadInfo("start a new update to continue! (pid:%d)", m_newUpdaterPid.load());
    } else {
        logDownLoadInfo("Update failed! (exitCode:%d)", code);
        if (m_showState.load() >= 1)
            ask(MessageError, textOf(LangError), resultText(code));
    }
    ExitUpdate(code);
}

void CMainDlg::ExitUpdate(int code)
{
    logDownLoadInfo("Update Process exit(%d)!", code);
    CHaulerApp::instance().Stop();
    StopTrace();
    if (exitProcess)
        exitProcess(code);
}

void CMainDlg::OnUpdateProgressMsg(int percent)
{
    m_progress->setValue(percent);
    m_percent = percent;
}

void CMainDlg::OnUpdateStatusMsg(const QString& text)
{
    m_statusText = text;
    RefreshStatusText();
}

void CMainDlg::OnUpdateFinish(int code)
{
    QMetaObject::invokeMethod(
        this, [this, code] { OnUpdateFinishMsg(code); }, Qt::QueuedConnection);
}

void CMainDlg::OnUpdateProgress(int percent)
{
    QMetaObject::invokeMethod(
        this, [this, percent] { OnUpdateProgressMsg(percent); }, Qt::QueuedConnection);
}

void CMainDlg::ShowUI(int showCommand)
{
    m_showState = showCommand != 0 ? 2 : 0;
    // Widgets live on the window's thread: the change itself is queued there.
    QMetaObject::invokeMethod(
        this, [this, showCommand] { setVisible(showCommand != 0); }, Qt::QueuedConnection);
}

void CMainDlg::SetStatusText(const std::string& text)
{
    const QString copy = fromUtf8(text);
    QMetaObject::invokeMethod(
        this, [this, copy] { OnUpdateStatusMsg(copy); }, Qt::QueuedConnection);
}

void CMainDlg::OnNewUpdater(int pid)
{
    m_newUpdaterPid = pid;
}

void CMainDlg::SetErrorText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_errorLock);
    m_errorText = fromUtf8(text);
}
