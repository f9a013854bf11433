/*
 * Queues members' requests for the host's decision in two file-level variables: the open dialog
 * and a list of waiting term IDs. instance() either creates the dialog or appends the applicant to
 * the list. Either button runs answer(), which reports the decision and closes the dialog; closing
 * deletes it, and the destructor clears the pointer and schedules openNext() for whoever waits.
 */
#include "meeting/members/ui/applyDemoDlg.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

applyDemoDlg* g_applyDemoDlg = nullptr;
QList<short> g_waiting;

QString nicknameOf(short termId)
{
    CMemberMgr* m = memberdlg::members();
    return m ? m->getNickname(termId) : QString();
}

// Opens the dialog of the first applicant still in the meeting, while the own member
// can still answer.
void openNext(QPointer<QWidget> parent)
{
    CMemberMgr* m = memberdlg::members();
    // An open dialog keeps the list, because its own destructor will resume it. With no dialog and
    // no host role the list is dropped, since the own member can no longer decide.
    if (g_applyDemoDlg || !m || !m->isHost()) {
        if (!g_applyDemoDlg)
            g_waiting.clear();
        return;
    }
    while (!g_waiting.isEmpty()) {
        const short next = g_waiting.takeFirst();
        // With 4 and 7 waiting and 4 gone, 4 is discarded and the dialog opens for 7.
        if (!m->memberExists(next))
            continue;
        applyDemoDlg* dlg = applyDemoDlg::instance(next, parent.data());
        dlg->show();
        return;
    }
}

} // namespace

applyDemoDlg* applyDemoDlg::instance(short termId, QWidget* parent)
{
    if (!g_applyDemoDlg) {
        // A request can arrive between the old dialog's destruction and openNext(); removing the
        // ID here prevents the same applicant from being asked about twice.
        g_waiting.removeAll(termId);
        g_applyDemoDlg = new applyDemoDlg(termId, parent);
    } else if (termId != g_applyDemoDlg->m_termId && !g_waiting.contains(termId)) {
        g_waiting.append(termId);
    }
    // This may be another applicant's dialog: with 5 open, a call for 7 returns the dialog of 5
    // and leaves 7 in the list.
    return g_applyDemoDlg;
}

applyDemoDlg* applyDemoDlg::current()
{
    return g_applyDemoDlg;
}

QList<short> applyDemoDlg::waiting()
{
    return g_waiting;
}

applyDemoDlg::applyDemoDlg(short termId, QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_termId(termId)
{
    initUi();
    connectButtons();
    if (CMemberMgr* m = memberdlg::members())
        connect(m, &CMemberMgr::s_left, this, &applyDemoDlg::memberLeft);
}

applyDemoDlg::~applyDemoDlg()
{
    // The constructor is public, so a dialog made without instance() must leave the shared state
    // alone.
    if (g_applyDemoDlg != this)
        return;
    g_applyDemoDlg = nullptr;
    if (!g_waiting.isEmpty()) {
        // The next dialog is created from the event loop, not inside this destructor. By then the
        // parent may be deleted too, and QPointer turns that into null.
        QPointer<QWidget> parent = parentWidget();
        QTimer::singleShot(0, [parent] { openNext(parent); });
    }
}

void applyDemoDlg::initUi()
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("applyDemoDlg"));
    content->setWindowTitle(tr("Tip"));
    content->resize(397, 87);
    auto* layout = new QVBoxLayout(content);
    m_label = new QLabel(content);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // Nicknames are the members' own text: never rich text.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);
    auto* buttons = new QWidget(content);
    buttons->setObjectName(QStringLiteral("widget"));
    auto* row = new QHBoxLayout(buttons);
    row->addItem(new QSpacerItem(68, 20, QSizePolicy::Expanding));
    auto* give = new QPushButton(tr("Grant permission"), buttons);
    give->setObjectName(QStringLiteral("giveRight"));
    row->addWidget(give);
    row->addItem(new QSpacerItem(67, 20, QSizePolicy::Expanding));
    auto* reject = new QPushButton(tr("Reject the request"), buttons);
    reject->setObjectName(QStringLiteral("rejectRight"));
    row->addWidget(reject);
    row->addItem(new QSpacerItem(68, 20, QSizePolicy::Expanding));
    layout->addWidget(buttons);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);

    // Both values go into one arg() call, so a nickname containing "%2" is not itself replaced.
    m_label->setText(tr("%1 is applying to become the %2...")
                         .arg(nicknameOf(m_termId), UIBusinessMgr::instance().presenterText()));
}

void applyDemoDlg::connectButtons()
{
    connect(findChild<QPushButton*>(QStringLiteral("giveRight")), &QPushButton::clicked, this,
            &applyDemoDlg::slot_proveApply);
    connect(findChild<QPushButton*>(QStringLiteral("rejectRight")), &QPushButton::clicked, this,
            &applyDemoDlg::slot_rejectApply);
}

void applyDemoDlg::answer(bool allow)
{
    const QString presenter = UIBusinessMgr::instance().presenterText();
    const QString text = allow ? tr("You approve %1's applying to become the %2.")
                               : tr("You reject %1's applying to become the %2.");
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(text.arg(nicknameOf(m_termId), presenter), 0);
    if (CMemberMgr* m = memberdlg::members())
        m->allowDemoActor(m_termId, allow);
    // WA_DeleteOnClose turns this into deletion, which is what moves the line on.
    close();
}

void applyDemoDlg::slot_proveApply()
{
    answer(true);
}

void applyDemoDlg::slot_rejectApply()
{
    answer(false);
}

void applyDemoDlg::memberLeft(short, Conference::Member member, std::string)
{
    g_waiting.removeAll(member.termID);
}
