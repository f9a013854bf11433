#include "platform/notice/UserNotice.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// A local X display (":N", "unix:N") whose socket accepts: without one, making an
// application object would end the process instead of showing anything.
bool displayReachable(const char* display)
{
    std::string text = display;
    if (text.rfind("unix:", 0) == 0)
        text.erase(0, 4);
    if (text.empty() || text[0] != ':')
        return true; // a remote display: let the toolkit try
    const std::string number = text.substr(1, text.find('.') - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", number.c_str());
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool messageBoxWanted(const char* display, const char* qpaPlatform, bool stderrIsTerminal)
{
    if (stderrIsTerminal)
        return false;
    // Off-screen and minimal platforms draw for nobody.
    if (qpaPlatform &&
        (std::strcmp(qpaPlatform, "offscreen") == 0 || std::strcmp(qpaPlatform, "minimal") == 0))
        return false;
    return display && *display;
}

void tellUser(const std::string& title, const std::string& reason)
{
    std::fprintf(stderr, "%s: %s\n", title.c_str(), reason.c_str());
    std::fflush(stderr);
    if (!messageBoxWanted(std::getenv("DISPLAY"), std::getenv("QT_QPA_PLATFORM"),
                          ::isatty(STDERR_FILENO) == 1))
        return;
    std::unique_ptr<QApplication> ownApplication;
    if (!QCoreApplication::instance()) {
        if (!displayReachable(std::getenv("DISPLAY")))
            return;
        static int argc = 1;
        static char name[] = "zentor";
        static char* argv[] = {name, nullptr};
        ownApplication = std::make_unique<QApplication>(argc, argv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return;
    }
    QMessageBox::warning(nullptr, QString::fromStdString(title), QString::fromStdString(reason));
}

} // namespace platform
