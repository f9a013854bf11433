/*
 * Builds a fixed-size dialog around a two-column table and lifts chat bans from it. The
 * constructor makes the widgets and then fills the table once from the ban list. Each row carries
 * its terminal id twice, in the data of the name cell and as the target of its link, so a click is
 * matched by id and not by row number. Both slots take rows out of the table themselves and tell
 * the chat module to end the ban.
 */
#include "meeting/chat/ui/ImForbidMgrDlg.h"

#include "meeting/core/modules/CIMMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Neither module is owned, and either may be null: the list is then empty or shows no names.
ImForbidMgrDlg::ImForbidMgrDlg(QWidget* parent, CIMMgr* chat_, CMemberMgr* members_)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), chat(chat_),
      members(members_)
{
    // The dialog deletes itself when closed, so it must be created with new, and a pointer to it
    // is dead after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("ImForbidMgr");
    content->setWindowTitle(tr("Forbid chat Management"));
    content->setMinimumSize(450, 320);
    content->setMaximumSize(450, 320);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(tr("list persons of forbidden chat："), content));
    list = new QTableWidget(0, 2, content);
    list->setObjectName("imForbidList");
    list->setHorizontalHeaderLabels({tr("NikeName"), tr("Operation")});
    list->setAlternatingRowColors(true);
    list->horizontalHeader()->setDefaultSectionSize(220);
    list->horizontalHeader()->setMinimumSectionSize(100);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    auto* removeAll = new QPushButton(tr("Remove all"), content);
    removeAll->setObjectName("removeAllBtn");
    removeAll->setMaximumWidth(100);
    buttons->addWidget(removeAll);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* closeButton = new QPushButton(tr("Close"), content);
    closeButton->setObjectName("closeBtn");
    closeButton->setMaximumWidth(100);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    setContentWidget(content, true);
    connect(removeAll, &QPushButton::clicked, this, &ImForbidMgrDlg::slot_removeAllBtnClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because it needs the table made above.
    fillList();
}

void ImForbidMgrDlg::fillList()
{
    // With sorting on, setting the name could move the row at once, and the link would then be put
    // into a different row.
    list->setSortingEnabled(false);
    list->setUpdatesEnabled(false);
    const QSet<short> forbidden = chat ? chat->forbidList() : QSet<short>();
    for (short termID : forbidden) {
        auto* name = new QTableWidgetItem(members ? members->getNicknameWithHistory(termID) : QString());
        // The id is kept with the cell because sorting and removals change row numbers.
        name->setData(Qt::UserRole, int(termID));
        auto* link =
            new QLabel(QStringLiteral("<a href='%1'>%2</a>").arg(termID).arg(tr("Remove").toHtmlEscaped()));
        link->setAlignment(Qt::AlignCenter);
        link->setTextFormat(Qt::RichText);
        connect(link, &QLabel::linkActivated, this, &ImForbidMgrDlg::slot_clickedLink);
        const int row = list->rowCount();
        // The table owns the items and cell widgets given to it and deletes them with their row.
        list->insertRow(row);
        list->setItem(row, 0, name);
        list->setCellWidget(row, 1, link);
    }
    list->setUpdatesEnabled(true);
    // The set has no useful order, so the finished table is sorted once by name.
    list->sortByColumn(0, list->horizontalHeader()->sortIndicatorOrder());
}

int ImForbidMgrDlg::findRow(short termID) const
{
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem* item = list->item(row, 0);
        if (item && item->data(Qt::UserRole).toInt() == termID)
            return row;
    }
    return -1;
}

// A link whose id is not in the table, such as one already removed, changes nothing.
void ImForbidMgrDlg::slot_clickedLink(const QString& link)
{
    const short termID = static_cast<short>(link.toInt());
    const int row = findRow(termID);
    if (row < 0)
        return;
    list->removeRow(row);
    if (chat)
        chat->setIMForbidStatus(termID, false);
}

void ImForbidMgrDlg::slot_removeAllBtnClicked()
{
    // Runs from the bottom up, since removing a row shifts the rows below it and a forward walk
    // would skip some.
    for (int row = list->rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem* item = list->item(row, 0);
        if (!item)
            continue;
        if (chat)
            chat->setIMForbidStatus(static_cast<short>(item->data(Qt::UserRole).toInt()), false);
        list->removeRow(row);
    }
}
