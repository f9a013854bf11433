/*
 * Offers a small search box over the visible members and reports the id of the one whose nickname
 * was entered. refreshMemberList fills the edit's word list and the nickname map together;
 * findFinishedSlot looks in that map, so a search is only as current as the last refresh.
 */
#include "meeting/members/ui/QFindDlg.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QHBoxLayout>

namespace {
QFindDlg* g_findDlg = nullptr;
}

QFindDlg* QFindDlg::instance()
{
    if (!g_findDlg) {
        fullMeetUi* ui = getFullMeetUi();
        g_findDlg = new QFindDlg(ui ? ui->getMainWidget() : nullptr);
    }
    return g_findDlg;
}

QFindDlg::QFindDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    // The first dialog built registers itself, so instance() also finds one that was constructed
    // directly.
    if (!g_findDlg)
        g_findDlg = this;
    auto* bar = new StandardTitleBar(this, 1);
    bar->setTitle(tr("Find the attendees"));
    setTitleBar(bar, false);
    auto* content = new QWidget(this);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(6, 6, 6, 6);
    m_edit = new QFindEdit(content);
    m_edit->setObjectName("QDlgFindEdit");
    m_edit->setPlaceholderText(tr("Search with nickname"));
    layout->addWidget(m_edit);
    setContentWidget(content, true);
    connect(m_edit, &QFindEdit::s_findFinished, this, &QFindDlg::findFinishedSlot);
    connect(m_edit, &QFindEdit::s_addMenber, this, &QFindDlg::findFinishedSlot);
    setObjectName("FindDlg");
    setFixedSize(310, 90);
    hide();
}

QFindDlg::~QFindDlg()
{
    if (g_findDlg == this)
        g_findDlg = nullptr;
}

void QFindDlg::refreshMemberList()
{
    // Both lists are emptied before the module check, so without a member module every search
    // misses.
    m_edit->wordList().clear();
    m_members.clear();
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    if (!members)
        return;
    const MembersMap visible = members->getMembers(true);
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        const QString nick = QString::fromStdString(it.value()->member.nickname);
        // Members sharing a nickname add two words but one map entry, which keeps the id visited
        // last.
        m_members[nick] = it.key();
        m_edit->wordList().append(nick);
    }
}

void QFindDlg::findFinishedSlot(QString str)
{
    const auto it = m_members.constFind(str);
    if (it != m_members.cend()) {
        // A hit hides the dialog instead of closing it, so the instance stays for the next search.
        emit s_findtermID(it.value());
        hide();
        return;
    }
    // On a miss the dialog stays open with the text selected, and typing replaces it.
    m_edit->selectAll();
}
