/*
 * Plugs InviteUI in behind the InviteDialogs interface; the adapter is a function-local static, so
 * the registered pointer outlives the call.
 */
#include "meeting/invite/ui/InviteUiRegistration.h"

#include "meeting/core/modules/InviteDialogs.h"
#include "meeting/invite/ui/InviteUI.h"

namespace {

class InviteDialogsImpl : public InviteDialogs {
  public:
    void showInviteDlg(QWidget* parent) override { InviteUI::showInviteDlg(parent); }
};

} // namespace

void registerInviteUi()
{
    static InviteDialogsImpl dialogs;
    InviteDialogs::setInstance(&dialogs);
}
