/*
 * Lists windows that can be shared and remembers the one the user picks. fillWindowList puts one
 * row per window into the model, with the window's id stored beside the title. A double click goes
 * to slot_doubleClicked, and StartShare passes the selected row to the same slot, so the choice is
 * stored and the dialog accepted in one place. The chosen values hold their defaults until then,
 * so they are meant to be read after the dialog was accepted.
 */
#include "meeting/screenshare/ui/CEnumWndDlg.h"

#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 32;
}

CEnumWndDlg::CEnumWndDlg(QWidget* parent, ScreenViewServices services)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_services(std::move(services))
{
    setObjectName("CEnumWndDlg");
    setTitleBar(new StandardTitleBar(this, 1), false);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("VLayout");
    layout->setSpacing(2);
    layout->setContentsMargins(2, 2, 2, 2);
    m_list = new QTableView(content);
    m_list->setObjectName("WndList");
    m_list->setAlternatingRowColors(true);
    m_list->setShowGrid(false);
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setIconSize(QSize(24, 24));
    m_list->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("HLayout");
    buttons->setSpacing(2);
    buttons->addStretch(1);
    m_start = new QPushButton(tr("Start share"), content);
    m_start->setObjectName("startAppShare");
    m_cancel = new QPushButton(tr("Cancel"), content);
    m_cancel->setObjectName("cancelButton");
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setContentWidget(content, true);
    setFixedSize(500, 400);
    setWindowTitle(tr("Select the program you want to share"));
    setRejectAcceptEnabled(true, false);

    m_model = new QStandardItemModel(0, 1, this);
    m_list->setModel(m_model);
    fillWindowList();
    m_list->setFocus();
    connect(m_list, &QTableView::doubleClicked, this, &CEnumWndDlg::slot_doubleClicked);
    connect(m_start, &QPushButton::clicked, this, &CEnumWndDlg::StartShare);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    // Where the rows and buttons lie, for support sessions and scripts.
    new PlaceLogger(this, "Program picker", [this] {
        QList<QPair<QString, QWidget*>> shown{{"startAppShare", m_start}, {"cancelButton", m_cancel}};
        return shown;
    });
}

CEnumWndDlg::~CEnumWndDlg() = default;

void CEnumWndDlg::fillWindowList()
{
    // The list can be filled again: the old rows go first, and the selection with them.
    m_model->removeRows(0, m_model->rowCount());
    const platform::X11WindowList windows;
    for (const platform::XWindowInfo& info : windows.pickableWindows()) {
        auto* item = new QStandardItem(info.title);
        // Titles may repeat, so the id identifies the row. It is stored as a 64-bit number, and
        // slot_doubleClicked reads it back in the same type.
        item->setData(QVariant::fromValue<qulonglong>(info.id), kHandleRole);
        const platform::XWindowIcon icon = windows.icon(info.id, kIconSize);
        if (!icon.isNull()) {
            // The image only borrows icon's pixels, which end with this pass of the loop; that is
            // why the row's icon is made from a copy().
            const QImage image(reinterpret_cast<const uchar*>(icon.argb.data()), icon.width, icon.height,
                               icon.width * 4, QImage::Format_ARGB32);
            item->setIcon(QIcon(QPixmap::fromImage(image.copy())));
        }
        m_model->appendRow(item);
    }
    m_list->setColumnWidth(0, width());
}

void CEnumWndDlg::slot_doubleClicked(QModelIndex index)
{
    // Column 0 carries the data, whichever cell was hit. An invalid index finds no item, and the
    // dialog stays open with its earlier values.
    QStandardItem* item = m_model->itemFromIndex(index.sibling(index.row(), 0));
    if (!item)
        return;
    m_chosen = platform::XWindowId(item->data(kHandleRole).toULongLong());
    m_chosenTitle = item->text();
    const platform::X11WindowList windows;
    // The process is looked up at the moment of choosing, so chosenProcess() needs no query of its
    // own.
    m_chosenPid = windows.pidOf(m_chosen);
    // Only this choice accepts; Enter does not.
    QDialog::accept();
}

void CEnumWndDlg::StartShare()
{
    // Rows are selected singly, so the first index is enough. With none selected the dialog stays
    // open and, if a message box is supplied, asks for a choice.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) {
        slot_doubleClicked(selected.first());
        return;
    }
    if (m_services.messageBox)
        m_services.messageBox(ScreenViewServices::Box::Information, tr("Tip"),
                              tr("Please select a program you want to share!"));
}
