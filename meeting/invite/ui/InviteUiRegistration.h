// The invite dialog joins the run: the member panel reaches it through InviteDialogs.
#pragma once

void registerInviteUi();
