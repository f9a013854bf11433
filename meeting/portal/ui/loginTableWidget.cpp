#include "meeting/portal/ui/loginTableWidget.h"

#include "meeting/core/settings/UIBusinessMgr.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

bool MeetTimeItem::operator<(const QTableWidgetItem& other) const
{
    const auto* item = dynamic_cast<const MeetTimeItem*>(&other);
    if (!item)
        return QTableWidgetItem::operator<(other);
    return static_cast<uint32_t>(m_startTime) < static_cast<uint32_t>(item->m_startTime);
}

bool OperatorItem::operator<(const QTableWidgetItem& other) const
{
    const auto* item = dynamic_cast<const OperatorItem*>(&other);
    if (!item)
        return QTableWidgetItem::operator<(other);
    return static_cast<uint32_t>(m_status) < static_cast<uint32_t>(item->m_status);
}

loginTableWidget::loginTableWidget(QWidget* parent) : QTableWidget(parent)
{
    m_tip = new QLabel(this);
    m_tip->setTextFormat(Qt::RichText);
    m_tip->hide();
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &loginTableWidget::slot_sortIndicatorChanged, Qt::UniqueConnection);
}

QString loginTableWidget::columnTitle(int column)
{
    switch (column) {
    case 0:
        return tr("Time");
    case 1:
        return tr("Subject");
    case 2:
        return UIBusinessMgr::instance().hostText();
    case 3:
        return tr("Scale");
    case 4:
        return tr("Operation");
    default:
        return QString();
    }
}

void loginTableWidget::setupHeader()
{
    if (m_mode == 1) {
        setColumnCount(5);
        for (int i = 0; i < 5; ++i) {
            auto* item = new QTableWidgetItem(columnTitle(i));
            if (i != 4)
                item->setToolTip(tr("Click to sort"));
            setHorizontalHeaderItem(i, item);
        }
        sortByColumn(0, Qt::DescendingOrder);
    } else {
        setColumnCount(3);
        if (!horizontalHeaderItem(0))
            setHorizontalHeaderItem(0, new QTableWidgetItem(tr("Subject")));
        setHorizontalHeaderItem(1, new QTableWidgetItem(columnTitle(2)));
        if (!horizontalHeaderItem(2))
            setHorizontalHeaderItem(2, new QTableWidgetItem(tr("Operation")));
        sortByColumn(2, Qt::AscendingOrder);
    }
}

void loginTableWidget::initItem(QTableWidgetItem* item, bool centred)
{
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::Alignment()));
}

QLabel* loginTableWidget::greyLabel(const QString& text)
{
    // Portal texts never reach this label: only our own words.
    auto* label = new QLabel(QString("<span style='color:#535353'>%1</span>").arg(text));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

loginOperCell* loginTableWidget::operationCell(int meetId)
{
    auto* cell = new loginOperCell(nullptr, meetId);
    connect(cell, &loginOperCell::s_lableClicked, this, &loginTableWidget::s_lableClicked);
    return cell;
}

void loginTableWidget::addMeetingRow(const httpCmdMgr::MeetInfo& info)
{
    setSortingEnabled(false);
    const int row = rowCount();
    insertRow(row);
    auto* time = new MeetTimeItem(info.StartTime);
    initItem(time, false);
    time->setData(Qt::UserRole, info.ID);
    time->setText(timeText(info.StartTime));
    setItem(row, 0, time);
    auto* subject = new QTableWidgetItem(info.Subject);
    // A cell too narrow for its text elides it: the tool tip holds all of it.
    subject->setToolTip(info.Subject);
    initItem(subject, false);
    setItem(row, 1, subject);
    auto* host = new QTableWidgetItem(info.HostName);
    host->setToolTip(info.HostName);
    initItem(host, true);
    setItem(row, 2, host);
    auto* scale = new QTableWidgetItem;
    initItem(scale, true);
    if (info.MeetStatus != 0) {
        scale->setText(info.MemberCount < 0 ? QString("*") : QString::number(info.MemberCount));
        setItem(row, 3, scale);
        if (info.MemberCount < 0 && !m_scaleHidden) {
            m_scaleHidden = true;
            adjustColumnWidths();
        }
        setCellWidget(row, 4, operationCell(info.ID));
    } else {
        scale->setText("*");
        setItem(row, 3, scale);
        setCellWidget(row, 4, greyLabel(tr("Unstart")));
    }
    setSortingEnabled(true);
}

void loginTableWidget::addHistoryRow(const httpCmdMgr::MeetInfo& info)
{
    setSortingEnabled(false);
    const int row = rowCount();
    insertRow(row);
    auto* subject = new QTableWidgetItem(info.Subject);
    // A cell too narrow for its text elides it: the tool tip holds all of it.
    subject->setToolTip(info.Subject);
    initItem(subject, false);
    subject->setData(Qt::UserRole, info.ID);
    setItem(row, 0, subject);
    auto* host = new QTableWidgetItem(info.HostName);
    host->setToolTip(info.HostName);
    initItem(host, true);
    setItem(row, 1, host);
    auto* status = new OperatorItem(info.MeetStatus);
    initItem(status, false);
    setItem(row, 2, status);
    if (info.MeetStatus == 2)
        setCellWidget(row, 2, greyLabel(tr("Ended")));
    else
        setCellWidget(row, 2, operationCell(info.ID));
    setSortingEnabled(true);
}

void loginTableWidget::clearRows()
{
    setRowCount(0);
}

int loginTableWidget::meetIdOfRow(int row) const
{
    const QTableWidgetItem* first = item(row, 0);
    return first ? first->data(Qt::UserRole).toInt() : -1;
}

void loginTableWidget::adjustColumnWidths()
{
    int widths[5] = {140, 0, 80, 80, 60};
    if (m_scaleHidden) {
        widths[3] = 0;
        setColumnHidden(3, true);
    }
    const int total = width();
    if (m_mode == 1) {
        int sum = 0;
        for (int i = 0; i < 5; ++i)
            sum += widths[i];
        widths[1] = total - 2 - sum - 18;
        for (int i = 0; i < 5 && i < columnCount(); ++i)
            setColumnWidth(i, widths[i]);
    } else if (columnCount() >= 3) {
        setColumnWidth(0, total - 160);
        setColumnWidth(1, 80);
        setColumnWidth(2, 60);
    }
}

void loginTableWidget::showTip(bool visible)
{
    m_tip->adjustSize();
    m_tip->setVisible(visible);
    m_tip->move((width() - m_tip->width()) / 2, (height() - m_tip->height()) / 2);
}

void loginTableWidget::setTipLoading(bool loading)
{
    m_tip->setWordWrap(false);
    m_tip->setMinimumWidth(0);
    m_tip->setMaximumWidth(QWIDGETSIZE_MAX);
    m_tip->setText(QString("<h2><font color=black>%1</font></h2>")
                       .arg(loading ? tr("Loading...") : tr("Failed to load!")));
    m_tip->adjustSize();
}

void loginTableWidget::setTipFailed(const QString& cause)
{
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setFixedWidth(std::max(200, std::min(500, width() - 20)));
    m_tip->setText(QString("<h2><font color=black>%1</font></h2><p>%2</p>")
                       .arg(tr("Failed to load!"), cause.toHtmlEscaped()));
    m_tip->adjustSize();
    m_tip->move((width() - m_tip->width()) / 2, (height() - m_tip->height()) / 2);
}

QString loginTableWidget::timeText(int startTime)
{
    return timeText(startTime, QDate::currentDate());
}

QString loginTableWidget::timeText(int startTime, const QDate& today)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(startTime).toLocalTime();
    if (local.date() == today)
        return local.toString("hh:mm:ss");
    return local.toString("hh:mm:ss (yyyy-MM-dd)");
}

void loginTableWidget::slot_sortIndicatorChanged(int logicalIndex, Qt::SortOrder order)
{
    if (logicalIndex == 4) {
        // The operation column has nothing to sort by: back to the last accepted column.
        sortByColumn(m_sortColumn, m_sortOrder);
        return;
    }
    m_sortColumn = logicalIndex;
    m_sortOrder = order;
}

void loginTableWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    QTableWidget::mouseDoubleClickEvent(event);
}

void loginTableWidget::showEvent(QShowEvent* event)
{
    QTableWidget::showEvent(event);
    adjustColumnWidths();
}
