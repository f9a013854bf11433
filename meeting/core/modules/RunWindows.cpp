#include "meeting/core/modules/RunWindows.h"

#include <atomic>

namespace {
ManagerWindowFactory g_managerFactory = nullptr;
MeetingLoginStarter g_loginStarter = nullptr;
std::atomic<int> g_loginSuccessCount{0};
} // namespace

void setManagerWindowFactory(ManagerWindowFactory factory)
{
    g_managerFactory = factory;
}

ManagerWindowFactory managerWindowFactory()
{
    return g_managerFactory;
}

void setMeetingLoginStarter(MeetingLoginStarter starter)
{
    g_loginStarter = starter;
}

MeetingLoginStarter meetingLoginStarter()
{
    return g_loginStarter;
}

int meetingLoginSuccessCount()
{
    return g_loginSuccessCount.load();
}

void noteMeetingLoginSuccess()
{
    ++g_loginSuccessCount;
}

namespace {
LanguageDialogRunner g_languageRunner = nullptr;
} // namespace

void setLanguageDialogRunner(LanguageDialogRunner runner)
{
    g_languageRunner = runner;
}

LanguageDialogRunner languageDialogRunner()
{
    return g_languageRunner;
}
