// The page base's default answers and its two flags, as the main window relies on them.
#include "meeting/mainwindow/ui/CTabPageBase.h"

#include <QAction>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <type_traits>

namespace {

class PlainPage : public CTabPageBase {
  public:
    using CTabPageBase::CTabPageBase;
    Conference::TabID getMainTabId() override { return Conference::TabID{-1, 8}; }
};

// Exists only for the assertion below: it inherits the constructors but leaves getMainTabId pure,
// so the compiler must refuse to create one.
class PageWithoutId : public CTabPageBase {
  public:
    using CTabPageBase::CTabPageBase;
};

// Every page names its main TabID: one that does not cannot be made.
static_assert(std::is_abstract_v<CTabPageBase>);
static_assert(std::is_abstract_v<PageWithoutId>);
static_assert(!std::is_abstract_v<PlainPage>);

TEST(TabPageBase, AFreshPageAnswersTheDefaults)
{
    QWidget parent;
    PlainPage page(&parent);
    EXPECT_EQ(page.parentWidget(), &parent);
    EXPECT_FALSE(page.isWindow());
    EXPECT_EQ(page.titleAction(), nullptr);
    EXPECT_FALSE(page.isFullScreen());
    EXPECT_FALSE(page.isTabHidden());
    EXPECT_FALSE(page.hasSubPages());
    // The default accepts any id, negative owners included, even though hasSubPages is false; a
    // page with real sub pages has to override it to be stricter.
    for (Conference::TabID any : {Conference::TabID{0, 0}, Conference::TabID{3, 9}, Conference::TabID{-1, 4}})
        EXPECT_TRUE(page.isSubPageValid(any));
    // The default current sub page is {0, 0}, unrelated to the page's own main id of {-1, 8}.
    const Conference::TabID current = page.getCurrentSubPageId();
    EXPECT_EQ(current.ownerID, 0);
    EXPECT_EQ(current.index, 0);
}

TEST(TabPageBase, TheFlagsAreIndependentAndTheNoOpsChangeNothing)
{
    PlainPage page(nullptr);
    QAction action(nullptr);
    page.setTitleAction(&action);
    QSignalSpy changed(&page, &CTabPageBase::s_demoSubPageChanged);

    page.setFullScreen(true);
    EXPECT_TRUE(page.isFullScreen());
    EXPECT_FALSE(page.isTabHidden());
    page.setTabHidden(true);
    // Full screen is switched off while the tab is hidden, so a shared flag or a setter that
    // clears both would fail the next two checks.
    page.setFullScreen(false);
    EXPECT_FALSE(page.isFullScreen());
    EXPECT_TRUE(page.isTabHidden());

    // These base versions store nothing: after {3, 9} is set, the current index is still 0 and no
    // change signal has been sent.
    page.setCurrentSubPage({3, 9});
    page.setSubPageRemind({3, 9}, true);
    page.refreshPage();
    page.resetPage();
    EXPECT_EQ(page.getCurrentSubPageId().index, 0);
    EXPECT_TRUE(page.isTabHidden()) << "a reset leaves the flags alone";
    EXPECT_EQ(page.titleAction(), &action);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
