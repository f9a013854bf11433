// The member search's miss: an unknown nickname finds nobody and leaves its text selected.
#include "meeting/members/ui/QFindDlg.h"
#include "meeting/widgets/QFindEdit.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(MemberSearch, UnknownNicknameSelectsTheText)
{
    QFindDlg dlg(nullptr);
    QSignalSpy found(&dlg, &QFindDlg::s_findtermID);
    dlg.findEdit()->setText("Nobody");
    dlg.findFinishedSlot("Nobody");
    EXPECT_EQ(found.count(), 0);
    EXPECT_EQ(dlg.findEdit()->selectedText(), "Nobody");
}

} // namespace
