#include "meeting/portal/ui/PortalUi.h"

#include "meeting/core/modules/RunWindows.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ui/LoginDlg.h"
#include "meeting/portal/ui/LoginMainDlg.h"
#include "meeting/portal/ui/languageSel.h"

void registerPortalUi()
{
    setManagerWindowFactory([](const RunFacts& facts) -> ManagerRunWindow* {
        // The account pages an ended run left behind go when the next one starts.
        portal::removeLeftPages();
        return LoginMainDlg::instance(facts);
    });
    setMeetingLoginStarter(&LoginDlg::startMeetingLogin);
    setLanguageDialogRunner([](QWidget* parent, const QString& runLanguage) {
        languageSel dialog(parent, runLanguage);
        dialog.exec();
    });
}
