#include "meeting/portal/ui/PortalUi.h"

#include "meeting/core/modules/RunWindows.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ui/LoginDlg.h"
#include "meeting/portal/ui/LoginMainDlg.h"
#include "meeting/portal/ui/languageSel.h"

void registerPortalUi()
{
    setManagerWindowFactory([]() -> ManagerRunWindow* {
        // The account pages an ended run left behind go when the next one starts.
        portal::removeLeftPages();
        return LoginMainDlg::instance();
    });
    setMeetingLoginStarter(&LoginDlg::startMeetingLogin);
    setLanguageDialogRunner([](QWidget* parent) {
        languageSel dialog(parent);
        dialog.exec();
    });
}
