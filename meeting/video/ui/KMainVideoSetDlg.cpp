#include "meeting/video/ui/KMainVideoSetDlg.h"

#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace videoui;

namespace {
constexpr int kFormWidth = 519;
constexpr int kFormHeight = 488;
constexpr int kIconColumnWidth = 40;

template <typename W> W* placed(W* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}
} // namespace

KMainVideoSetDlg::KMainVideoSetDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    auto* bar = new StandardTitleBar(this, 1);
    setTitleBar(bar, false);
    bar->setTitle(tr("Select the attendee's video"));
    auto* content = new QWidget(this);
    buildForm(content);
    setContentWidget(content, true);

    m_presenter->setText(tr("The current %1").arg(UIBusinessMgr::instance().presenterText()));
    connect(m_cancel, &QPushButton::clicked, this, &KMainVideoSetDlg::on_pb_cancel_clicked);
    connect(m_confirm, &QPushButton::clicked, this, &KMainVideoSetDlg::on_pb_confirm_clicked);
    connect(m_curSpeaker, &QRadioButton::clicked, this, &KMainVideoSetDlg::on_rb_curSpeaker_toggled);
    connect(m_presenter, &QRadioButton::clicked, this, &KMainVideoSetDlg::on_rb_presenter_toggled);
    connect(m_spec, &QRadioButton::clicked, this, &KMainVideoSetDlg::on_rb_spec_toggled);
    connect(m_actors, &QTableWidget::clicked, this, &KMainVideoSetDlg::on_rb_specItem_clicked);
    connect(m_actors, &QTableWidget::doubleClicked, this, &KMainVideoSetDlg::on_rb_specItem_doubleClicked);

    WINDOW_MODE mode = WINDOW_MODE(-1);
    short focusTermId = 0;
    if (VideoMgr* v = video())
        v->getFocusWindow(mode, focusTermId);
    switch (int(mode)) {
    case Conference::WM_SPEC:
        m_spec->setChecked(true);
        break;
    case Conference::WM_CUR_SPEAKER:
        m_curSpeaker->setChecked(true);
        break;
    case Conference::WM_PRESENTER:
        m_presenter->setChecked(true);
        break;
    default:
        break;
    }
    fillMembers(int(mode), focusTermId);
}

void KMainVideoSetDlg::buildForm(QWidget* content)
{
    content->setObjectName("Dialog_MainSet");
    content->setFixedSize(kFormWidth, kFormHeight);
    content->setWindowTitle(tr("Setup the primary video"));
    placed(new QLabel(tr("Select the primary video"), content), "label", {20, 30, 161, 21});
    m_curSpeaker =
        placed(new QRadioButton(tr("Follow the speaker"), content), "rb_curSpeaker", {40, 60, 299, 16});
    m_presenter = placed(new QRadioButton(QStringLiteral("xxx"), content), "rb_presenter", {40, 80, 289, 16});
    m_spec = placed(new QRadioButton(tr("Specially Participant"), content), "rb_spec", {40, 100, 321, 16});
    m_actors = placed(new QTableWidget(content), "tw_Actors", {60, 120, 441, 301});
    m_confirm = placed(new QPushButton(tr("OK"), content), "pb_confirm", {330, 450, 75, 23});
    m_cancel = placed(new QPushButton(tr("Cancel"), content), "pb_cancel", {420, 450, 75, 23});
}

void KMainVideoSetDlg::fillMembers(int mode, short focusTermId)
{
    QList<short> groups[3];
    if (CMemberMgr* m = members()) {
        const MembersMap computers = m->getMembersByTermType(Conference::TERM_PC, true);
        for (auto it = computers.cbegin(); it != computers.cend(); ++it) {
            const int status = m->getVideoStatus(it.key());
            groups[status == Conference::VS_OPENED ? 0 : status == Conference::VS_CLOSED ? 1 : 2] << it.key();
        }
    }
    const int rows = groups[0].size() + groups[1].size() + groups[2].size();
    m_actors->setRowCount(rows);
    m_actors->setColumnCount(2);
    m_actors->setColumnWidth(0, m_actors->width() - kIconColumnWidth);
    m_actors->setColumnWidth(1, kIconColumnWidth);
    m_actors->setShowGrid(false);
    m_actors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_actors->horizontalHeader()->hide();
    m_actors->verticalHeader()->hide();
    m_actors->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_actors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_actors->setSelectionMode(QAbstractItemView::SingleSelection);
    const QIcon icons[2] = {QIcon(":/Res/vedio_open.png"), QIcon(":/Res/vedio_close.png")};
    int row = 0;
    for (int g = 0; g < 3; ++g) {
        for (short t : groups[g]) {
            auto* name = new QTableWidgetItem(nickname(t));
            name->setData(kTermIdRole, int(t));
            m_actors->setItem(row, 0, name);
            if (g < 2)
                m_actors->setItem(row, 1, new QTableWidgetItem(icons[g], QString()));
            if (mode == Conference::WM_SPEC && t == focusTermId)
                m_actors->selectRow(row);
            ++row;
        }
    }
}

void KMainVideoSetDlg::send(int mode, short termId)
{
    if (VideoMgr* v = video())
        v->setFocusWindow(WINDOW_MODE(mode), termId);
}

void KMainVideoSetDlg::on_pb_cancel_clicked()
{
    close();
}

void KMainVideoSetDlg::on_pb_confirm_clicked()
{
    int mode = -1;
    short termId = 0;
    if (m_presenter->isChecked()) {
        mode = Conference::WM_PRESENTER;
    } else if (m_curSpeaker->isChecked()) {
        mode = Conference::WM_CUR_SPEAKER;
    } else if (m_spec->isChecked()) {
        const QModelIndexList chosen = m_actors->selectionModel()->selectedRows();
        if (chosen.isEmpty() || !m_actors->item(chosen.first().row(), 0)) {
            ZTMsgBox::information(this, tr("The primary video settings"),
                                  tr("You must specify the member of the lock video"), ZTMsgBox::Ok, 0, -1);
            return;
        }
        mode = Conference::WM_SPEC;
        termId = static_cast<short>(m_actors->item(chosen.first().row(), 0)->data(kTermIdRole).toInt());
    }
    // Nothing is checked only when the server's mode was none of the three: no choice
    // was made, so nothing goes out.
    if (mode >= 0)
        send(mode, termId);
    close();
}

void KMainVideoSetDlg::on_rb_curSpeaker_toggled()
{
    m_actors->clearSelection();
}

void KMainVideoSetDlg::on_rb_presenter_toggled()
{
    m_actors->clearSelection();
}

void KMainVideoSetDlg::on_rb_spec_toggled() {}

void KMainVideoSetDlg::on_rb_specItem_clicked(const QModelIndex&)
{
    m_spec->setChecked(true);
}

void KMainVideoSetDlg::on_rb_specItem_doubleClicked(const QModelIndex& mi)
{
    QTableWidgetItem* name = m_actors->item(mi.row(), 0);
    if (name)
        send(Conference::WM_SPEC, static_cast<short>(name->data(kTermIdRole).toInt()));
    close();
}
