/*
 * Fills two views from the question module and counts what the member has not seen yet. The
 * module's signals reach each page's slots, which read the current records back from the module,
 * refill or extend the quesText view and pass a new count to setUnreadCount. That base method
 * alone decides whether the count stands or, on a visible page, drops to 0 and moves the stored
 * last-seen time. A complete list restarts the count from that time, while single notifications
 * add one to it. The own-questions page also follows the login state, which enables its ask
 * button.
 */
#include "meeting/qa/ui/QuestionPages.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/qa/ui/logQuesUi.h"
#include "meeting/qa/ui/quesText.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace C = Conference;

namespace {

// The badge numbers given to setRemindCount. Each page has its own pair, 5 and 8 or 6 and 9; with
// a shared number one page's count would overwrite the other's.
constexpr int kPublishedTabBadge = 5;
constexpr int kPublishedItemBadge = 8;
constexpr int kOwnTabBadge = 6;
constexpr int kOwnItemBadge = 9;

} // namespace

QuestionPagePeers QuestionPagePeers::fromRegistry()
{
    QuestionPagePeers peers;
    peers.qa = moduleAs<CNRCMgr>(MODULE_NRTCOMM);
    peers.members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    peers.login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    return peers;
}

QuestionPageBase::QuestionPageBase(QWidget* parent, const QuestionPagePeers& peers, int seenSetting,
                                   int tabBadge, int itemBadge)
    : QWidget(parent), m_peers(peers), m_seenSetting(seenSetting), m_tabBadge(tabBadge),
      m_itemBadge(itemBadge)
{
    m_view = new quesText(this);
    m_view->setObjectName("textEdit");
    quesText::Texts texts;
    // The lambdas below keep these raw pointers, so the modules must outlive the view's use of
    // them. With a null module the texts are empty.
    CMemberMgr* members = peers.members;
    CNRCMgr* qa = peers.qa;
    texts.nickname = [members](short t) { return members ? members->getNicknameWithHistory(t) : QString(); };
    texts.time = [qa](int s) { return qa ? qa->getQuesTimeText(s) : QString(); };
    texts.typeName = [qa](const QString& key) { return qa ? qa->getQuesTypeName(key) : QString(); };
    m_view->setTexts(texts);
}

int QuestionPageBase::lastSeen() const
{
    // With no stored time this is 0, so a new list counts every record that has a later time.
    return getAppDataSaveFile()->getInt(m_seenSetting, 0);
}

// Slots pass m_unread + 1 without asking whether the page is visible. With 2 unread, a hidden page
// goes to 3; a visible one ends at 0.
void QuestionPageBase::setUnreadCount(int count)
{
    m_unread = count;
    if (isVisible()) {
        m_unread = 0;
        // Must be the server's clock, since slot_getAlldata compares it with the publish and
        // handling times in the records. Without a login module 0 is stored, as if nothing had
        // been seen.
        getAppDataSaveFile()->setInt(m_seenSetting, m_peers.login ? m_peers.login->getSvrTime() : 0);
    }
    // Only a changed count is logged; the badges are set on every call.
    if (m_unread != m_shownUnread)
        zlog::AnsQues.detail("question badges %d/%d show %d.", m_tabBadge, m_itemBadge, m_unread);
    m_shownUnread = m_unread;
    RemindItemMgr::instance().setRemindCount(m_tabBadge, m_unread);
    RemindItemMgr::instance().setRemindCount(m_itemBadge, m_unread);
}

allQuesUi::allQuesUi(QWidget* parent, const QuestionPagePeers& peers)
    : QuestionPageBase(parent, peers, AppData::pubQARemindIndex, kPublishedTabBadge, kPublishedItemBadge)
{
    setObjectName("allQues");
    setWindowTitle(tr("All question"));
    resize(308, 322);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_view);
    if (CNRCMgr* qa = peers.qa) {
        connect(qa, &CNRCMgr::s_receiveQuesList, this, &allQuesUi::slot_getAlldata);
        connect(qa, &CNRCMgr::s_publicQuesNotify, this, &allQuesUi::slot_publicQues);
        connect(qa, &CNRCMgr::s_modifyQuesNotify, this, &allQuesUi::slot_modifyQues);
        connect(qa, &CNRCMgr::s_quesTypeChangeNotify, this, &allQuesUi::slot_quesTypeChangeNotify);
        connect(qa, &CNRCMgr::s_delQuesNotify, this, &allQuesUi::slot_delQues);
        connect(qa, &CNRCMgr::s_delAllQuesNotify, this, &allQuesUi::slot_delAllQues);
    }
    // The page is not visible yet, so this clears both badges and leaves the stored last-seen time
    // alone.
    setUnreadCount(0);
}

void allQuesUi::refill()
{
    if (m_peers.qa)
        m_view->setQuestions(m_peers.qa->getQuesByState(C::QS_PUBLISHED), quesText::VIEW_PUBLIC);
}

void allQuesUi::slot_getAlldata(bool)
{
    if (!m_peers.qa)
        return;
    refill();
    // A list after a re-login is counted afresh against the last-seen time: what the
    // earlier list counted is in it again.
    const int seen = lastSeen();
    int count = 0;
    // A question counts once even when both times are newer. With a last-seen time of 1000, one
    // published at 900 and handled at 1200 counts; one with 900 and 950 does not.
    for (const C::QuesInf* q : m_peers.qa->getQuesByState(C::QS_PUBLISHED))
        if (q->deal.publishTime > seen || q->deal.dealTime > seen)
            ++count;
    setUnreadCount(count);
}

void allQuesUi::slot_publicQues(int id, bool publish)
{
    if (!m_peers.qa)
        return;
    const C::QuesInf* q = m_peers.qa->getQuesInf(id);
    if (!q)
        return;
    // A withdrawn question has to leave the view, which takes a refill; the unread count stays as
    // it is. A newly published one is only appended.
    if (!publish) {
        refill();
        return;
    }
    m_view->appendQuestion(*q, quesText::VIEW_PUBLIC);
    setUnreadCount(m_unread + 1);
}

void allQuesUi::slot_modifyQues(int id)
{
    const C::QuesInf* q = m_peers.qa ? m_peers.qa->getQuesInf(id) : nullptr;
    // An edit to a question that is not published does not concern this page and must not raise
    // its badges.
    if (!q || q->deal.state != C::QS_PUBLISHED)
        return;
    refill();
    setUnreadCount(m_unread + 1);
}

void allQuesUi::slot_quesTypeChangeNotify(int id, std::string)
{
    // A new type is treated like any other edit, so on a published question it also adds one to
    // the unread count.
    slot_modifyQues(id);
}

void allQuesUi::slot_delQues(int)
{
    refill();
}

void allQuesUi::slot_delAllQues()
{
    refill();
}

myQuesUi::myQuesUi(QWidget* parent, const QuestionPagePeers& peers)
    : QuestionPageBase(parent, peers, AppData::myQARemindIndex, kOwnTabBadge, kOwnItemBadge)
{
    setObjectName("myQues");
    setWindowTitle(tr("My question"));
    resize(337, 407);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(this);
    body->setObjectName("widget_2");
    outer->addWidget(body);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setObjectName("verticalLayout_2");
    bodyLayout->setSpacing(0);
    bodyLayout->setContentsMargins(2, 2, 2, 1);
    // The base class made the view a child of the page itself; here it moves into the body, above
    // the button bar.
    m_view->setParent(body);
    bodyLayout->addWidget(m_view);
    auto* bar = new QWidget(body);
    bar->setObjectName("widget_4");
    bar->setFixedHeight(28);
    bodyLayout->addWidget(bar);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName("horizontalLayout_3");
    barLayout->setSpacing(0);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_ask = new QToolButton(bar);
    m_ask->setObjectName("toolButton");
    m_ask->setText(tr("I will ask"));
    m_ask->setFixedHeight(23);
    barLayout->addWidget(m_ask);
    barLayout->addItem(new QSpacerItem(305, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    new PlaceLogger(this, "My questions", [this] {
        return QList<QPair<QString, QWidget*>>{{"I will ask", m_ask}};
    });

    const UIBusinessMgr& business = UIBusinessMgr::instance();
    m_view->setPlaceholder(
        tr("You can click button \"I will ask\" to ask questions , %1/%2/%3 will see and reply")
            .arg(business.hostText(), business.presenterText(), business.assistantText()));
    // A page made after the login would otherwise wait for the next one.
    m_ask->setEnabled(peers.login && peers.login->getLoginState() == CLoginMgr::LoggedIn);
    connect(m_ask, &QToolButton::clicked, this, &myQuesUi::slot_Queslog);
    if (CNRCMgr* qa = peers.qa) {
        connect(qa, &CNRCMgr::s_receiveQuesList, this, &myQuesUi::slot_getAlldata);
        connect(qa, &CNRCMgr::s_modifyQuesNotify, this, &myQuesUi::slot_modifyQues);
        connect(qa, &CNRCMgr::s_replyQuesNotify, this, &myQuesUi::slot_replyQues);
        connect(qa, &CNRCMgr::s_delQuesNotify, this, &myQuesUi::slot_delQues);
        connect(qa, &CNRCMgr::s_askQuesFail, this, &myQuesUi::slot_askQuesFail);
    }
    if (CLoginMgr* login = peers.login) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &myQuesUi::loginSuccessSlot);
        connect(login, &CLoginMgr::s_systemDropped, this, &myQuesUi::systemDroppedSlot);
    }
    setUnreadCount(0);
}

short myQuesUi::myTermID() const
{
    return m_peers.members ? m_peers.members->getMyTermID() : short(0);
}

// The asker is read from the module's table, so an id the table does not hold is never the
// member's own.
bool myQuesUi::isOwn(int id) const
{
    const C::QuesInf* q = m_peers.qa ? m_peers.qa->getQuesInf(id) : nullptr;
    return q && q->ask.asker == myTermID();
}

void myQuesUi::refill()
{
    if (m_peers.qa)
        m_view->setQuestions(m_peers.qa->getQuesOfTerm(myTermID()), quesText::VIEW_OWN);
}

void myQuesUi::slot_getAlldata(bool)
{
    if (!m_peers.qa)
        return;
    // Counted afresh against the last-seen time, as on the published page.
    const int seen = lastSeen();
    int count = 0;
    // Only the handling time is compared here; the publish time, which the published page also
    // checks, plays no part.
    for (const C::QuesInf* q : m_peers.qa->getQuesOfTerm(myTermID()))
        if (q->deal.dealTime > seen)
            ++count;
    setUnreadCount(count);
    refill();
}

void myQuesUi::slot_modifyQues(int id)
{
    // The module reports edits to everyone's questions; only the member's own may refill this page
    // and raise its badges.
    if (!isOwn(id))
        return;
    refill();
    setUnreadCount(m_unread + 1);
}

void myQuesUi::slot_replyQues(int id)
{
    // A reply counts like an edit: one more unread, or 0 on a visible page.
    slot_modifyQues(id);
}

void myQuesUi::slot_delQues(int id)
{
    // The record must still be in the module's table when this runs, since isOwn looks the asker
    // up there. The unread count is left alone.
    if (isOwn(id))
        refill();
}

void myQuesUi::slot_askQuesFail(C::QuesAsk)
{
    ZTMsgBox::information(this, tr("Sign"), tr("Submit the question failed!"), ZTMsgBox::Ok, 0, -1);
}

void myQuesUi::slot_Queslog()
{
    logQuesUi* dialog = logQuesUi::instance(this, m_peers);
    // The dialog may be the same object at the next click. Without the unique connection each
    // click would add another, and one question would be appended and counted several times.
    connect(dialog, &logQuesUi::s_logQues, this, &myQuesUi::slot_addQues, Qt::UniqueConnection);
    if (dialog->isHidden())
        dialog->show();
    dialog->activateWindow();
}

void myQuesUi::slot_addQues(C::QuesInf ques)
{
    // The record comes from the dialog by value, so it is shown without a lookup in the module's
    // table.
    m_view->appendQuestion(ques, quesText::VIEW_OWN);
    setUnreadCount(m_unread + 1);
}

void myQuesUi::loginSuccessSlot()
{
    m_ask->setEnabled(true);
}

void myQuesUi::systemDroppedSlot()
{
    // Only asking stops; the questions already shown stay readable until loginSuccessSlot enables
    // the button again.
    m_ask->setEnabled(false);
}
