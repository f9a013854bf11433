// The "Pub-QA" and "My-QA" pages offscreen: the placeholder grey before the first list and
// red after an empty one, the entries per state and page, markup of members shown as text,
// badges only while a page is hidden, and the count of a list after a re-login.
#include "QaUiFixture.h"

#include "meeting/qa/ui/quesText.h"

#include <QToolButton>

using namespace qauitest;

namespace {

// Feeds the pages through the module's slots and login signals, as the running client would be,
// then reads back the text they show, their badges and the ask button. Wording is checked on the
// plain text, which has no formatting; colour needs the HTML, where Qt writes it as lower-case
// #rrggbb. Tests that check clock times switch the process to UTC and drop the setting at their
// end.
bool hasColour(quesText* view, const char* colour)
{
    return view->toHtml().contains(QLatin1String(colour));
}

// Adds nothing to the fixture; TEST_F takes the suite's name from the class, so these tests are
// listed and filtered as Pages.
class Pages : public QaUi {};

TEST_F(Pages, PlaceholderIsGreyFirstAndRedAfterAnEmptyList)
{
    // Both pages exist before any list arrives, which is the only moment the grey placeholder can
    // be seen.
    allQuesUi pub(nullptr, peers);
    myQuesUi own(nullptr, peers);
    EXPECT_TRUE(pub.view()->toPlainText().isEmpty());
    EXPECT_TRUE(own.view()->toPlainText().startsWith("You can click button \"I will ask\" to ask questions"));
    EXPECT_TRUE(hasColour(own.view(), "#818181"));

    // The own question being answered (state 1) is not listed either.
    qa.slot_getQuesListFinished({question(1, C::QS_REPLYING, kMe, "mine")});
    EXPECT_EQ(pub.view()->toPlainText(), "None");
    EXPECT_TRUE(hasColour(pub.view(), "#ff0000"));
    EXPECT_EQ(own.view()->toPlainText(), own.view()->placeholder());
    EXPECT_TRUE(hasColour(own.view(), "#ff0000"));

    // The first publication replaces "None".
    qa.slot_replyQuesNotify(1, C::QuesDeal{C::QS_NOT_PUBLIC, "yes", kOther, 200, 0, 0, 0, 0});
    // The reply before this has stored the answer and the state QS_NOT_PUBLIC; publishing is what
    // brings the question onto the public page.
    qa.slot_publicQuesNotify(1, true, kOther);
    EXPECT_FALSE(pub.view()->toPlainText().contains("None"));
    EXPECT_TRUE(pub.view()->toPlainText().contains("Question: mine"));
}

TEST_F(Pages, EntriesFollowStateAndPage)
{
    // The header's tabs show as spaces.
    qputenv("TZ", "UTC");
    tzset();
    // An empty text means the question adds no entry in that mode. Only the published state shows
    // on both pages, with "publiced" on one and "Answered" on the other.
    const struct {
        C::QuesState state;
        const char* publicText;
        const char* ownText;
    } cases[] = {
        {C::QS_NOT_REPLIED, "", "Bob 00:01:40\nQuestion: q"},
        {C::QS_REPLYING, "", ""},
        {C::QS_NOT_PUBLIC, "", "Bob 00:01:40 (00:03:20 Answered)\nQuestion: q\nAnswer: a"},
        {C::QS_PUBLISHED, "Bob 00:01:40 (00:03:20 publiced)\nQuestion: q\nAnswer: a",
         "Bob 00:01:40 (00:03:20 Answered)\nQuestion: q\nAnswer: a"},
        {C::QS_DELETED, "", ""},
    };
    // The view is used without a page around it, so the test supplies the name and time lookups
    // that the entries are built with.
    quesText view;
    quesText::Texts texts;
    texts.nickname = [this](short t) { return members.getNicknameWithHistory(t); };
    texts.time = [this](int s) { return qa.getQuesTimeText(s); };
    view.setTexts(texts);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The answer time 200 is 3 minutes 20 seconds, hence 00:03:20 in the expected headers.
        const C::QuesInf q = question(1, c.state, kMe, "q", "a", 200);
        for (int mode : {0, 1}) {
            // Entries are appended, so without clearing, the text of the previous case would still
            // be there.
            view.clear();
            view.appendQuestion(q, mode);
            EXPECT_EQ(view.toPlainText(), QString(mode == 0 ? c.publicText : c.ownText)) << mode;
        }
    }
    qunsetenv("TZ");
    tzset();
}

TEST_F(Pages, MarkupInQuestionsAnswersAndNamesShowsAsText)
{
    allQuesUi pub(nullptr, peers);
    qa.slot_getQuesTypeFinished({C::QuesType{"k", "<b>Type</b>", false}});
    C::QuesInf q = question(7, C::QS_PUBLISHED, kOther, "<img src=\"file:///etc/passwd\">&amp;\nline two",
                            "<a href=\"http://x\">click</a>", 200, 300);
    q.ask.typeID = "k";
    qa.slot_getQuesListFinished({q});
    const QString text = pub.view()->toPlainText();
    EXPECT_TRUE(text.contains("Ann <i>host</i>")) << qPrintable(text);
    // The literal "&amp;" has to survive as five characters; shown as "&", it would have been
    // decoded as HTML.
    EXPECT_TRUE(text.contains("Question: <img src=\"file:///etc/passwd\">&amp;\nline two"))
        << qPrintable(text);
    EXPECT_TRUE(text.contains("Type: <b>Type</b>"));
    EXPECT_TRUE(text.contains("Answer: <a href=\"http://x\">click</a>"));
    // Escaped markup is stored as "&lt;a href", so a raw "<a href" in the HTML would mean that a
    // real link was made.
    EXPECT_FALSE(pub.view()->toHtml().contains("<a href"));
}

TEST_F(Pages, BadgesCountOnlyWhileThePageIsHidden)
{
    allQuesUi pub(nullptr, peers);
    myQuesUi own(nullptr, peers);
    qa.slot_getQuesListFinished({question(1, C::QS_NOT_PUBLIC, kMe, "mine", "a", 900),
                                 question(2, C::QS_NOT_REPLIED, kOther, "theirs")});
    // Answered before the page was last seen (setting 0): counts once.
    EXPECT_EQ(badge(6), 1);
    EXPECT_EQ(badge(9), 1);
    EXPECT_EQ(badge(5), 0);
    // Neither page has been shown yet, so both publications count: badge 5 goes from 0 to 2.
    qa.slot_publicQuesNotify(1, true, kOther);
    qa.slot_publicQuesNotify(2, true, kOther);
    EXPECT_EQ(badge(5), 2);
    EXPECT_EQ(badge(8), 2);

    // Brought to the front: cleared, and the server time is the last-seen mark.
    pub.show();
    // The clock is set before setUnreadCount(0), because that call stores the current server time
    // as the last-seen mark.
    login.now = 5000;
    pub.setUnreadCount(0);
    EXPECT_EQ(badge(5), 0);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::pubQARemindIndex, 0), 5000);
    // 6000 is later than the mark of 5000, so it is the visible page, not the time, that keeps the
    // badge at 0.
    qa.slot_modifyQuesNotify(1, C::QuesDeal{C::QS_PUBLISHED, "b", kOther, 6000, kOther, 6000, 0, 0});
    EXPECT_EQ(badge(5), 0);
    pub.hide();
    qa.slot_modifyQuesNotify(1, C::QuesDeal{C::QS_PUBLISHED, "c", kOther, 6100, kOther, 6100, 0, 0});
    // 1 and not 2: the change made while the page was visible is not counted afterwards.
    EXPECT_EQ(badge(5), 1);
    // A change of a question that is not published counts nothing.
    qa.slot_askQuesNotify(3, C::QuesAsk{"", 0, kOther, "new"});
    qa.slot_modifyQuesNotify(3, C::QuesDeal{C::QS_NOT_REPLIED, "", 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(badge(5), 1);
}

TEST_F(Pages, ListAfterAReloginIsCountedAfreshNotOnTop)
{
    allQuesUi pub(nullptr, peers);
    myQuesUi own(nullptr, peers);
    getAppDataSaveFile()->setInt(AppData::pubQARemindIndex, 250);
    getAppDataSaveFile()->setInt(AppData::myQARemindIndex, 250);
    // Against marks of 250, the public page counts question 2 (300) but not question 1 (200), and
    // question 3 is unpublished: 1. The own page counts the answers at 300 and 400: 2.
    const C::QuesList list = {question(1, C::QS_PUBLISHED, kMe, "old", "a", 200, 200),
                              question(2, C::QS_PUBLISHED, kMe, "new", "b", 300, 300),
                              question(3, C::QS_NOT_PUBLIC, kMe, "newer", "c", 400)};
    // The same list comes twice; counts added up would read 2 and 4 in the second round.
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        qa.slot_getQuesListFinished(list);
        EXPECT_EQ(badge(5), 1);
        EXPECT_EQ(badge(6), 2);
    }
}

TEST_F(Pages, AskButtonFollowsTheLogin)
{
    // Set before the page is built, since the button's first state is taken from the login at
    // construction.
    login.state = 1;
    myQuesUi own(nullptr, peers);
    EXPECT_FALSE(own.askButton()->isEnabled());
    emit login.s_loginSuccess();
    EXPECT_TRUE(own.askButton()->isEnabled());
    emit login.s_systemDropped();
    EXPECT_FALSE(own.askButton()->isEnabled());
    // A page opened after the login gets no s_loginSuccess, so it has to find the state by itself.
    login.state = 2;
    myQuesUi later(nullptr, peers);
    EXPECT_TRUE(later.askButton()->isEnabled());
}

} // namespace
