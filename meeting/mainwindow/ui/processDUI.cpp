#include "meeting/mainwindow/ui/processDUI.h"

#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/forms/ui_processLst.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>

namespace {

processDUI* g_processDUI = nullptr;

} // namespace

processDUI* processDUI::instance(const QList<BandwidthProgram>& list, QWidget* parent)
{
    if (!g_processDUI)
        g_processDUI = new processDUI(list, parent);
    return g_processDUI;
}

processDUI* processDUI::current()
{
    return g_processDUI;
}

processDUI::processDUI(const QList<BandwidthProgram>& list, QWidget* parent)
    : QNoNCDialog(parent,
                  Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint),
      m_ui(std::make_unique<Ui_processLst>()), m_list(list)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(OemInfo::instance().appIcon().pixmap(32, 32));
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    m_ui->push_cancel->setText(QCoreApplication::translate("processLst", "Enter the %1")
                                   .arg(UIBusinessMgr::instance().meetingText()));

    QTableWidget* table = m_ui->tableWidget;
    table->setContentsMargins(2, 0, 2, 0);
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->verticalScrollBar()->installEventFilter(this);
    table->verticalHeader()->setDefaultSectionSize(24);
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QCoreApplication::translate("processLst", "software name"),
                                      QCoreApplication::translate("processLst", "detail information")});
    table->setColumnWidth(0, 200);
    table->setColumnWidth(1, 300);
    table->setRowCount(static_cast<int>(m_list.size()));
    for (int row = 0; row < m_list.size(); ++row) {
        const BandwidthProgram& program = m_list.at(row);
        auto* name = new QTableWidgetItem(program.fileName);
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Checked);
        // The whole record travels with the row for the end button.
        name->setData(Qt::UserRole + 1, QVariant::fromValue(program));
        table->setItem(row, 0, name);
        table->setItem(row, 1, new QTableWidgetItem(program.description));
    }
    connect(m_ui->push_ok, &QPushButton::clicked, this, &processDUI::slot_process_exit);
    connect(m_ui->push_cancel, &QPushButton::clicked, this, &processDUI::close);

    reportFailures = [](QWidget* parent, const QString& text) {
        ZTMsgBox::information(parent, QCoreApplication::translate("processDection", "sign"), text,
                              ZTMsgBox::Ok);
    };
}

processDUI::~processDUI()
{
    if (g_processDUI == this)
        g_processDUI = nullptr;
}

void processDUI::slot_process_exit()
{
    QList<BandwidthProgram> checked;
    for (int row = 0; row < m_ui->tableWidget->rowCount(); ++row) {
        QTableWidgetItem* item = m_ui->tableWidget->item(row, 0);
        if (item && item->checkState() == Qt::Checked)
            checked << item->data(Qt::UserRole + 1).value<BandwidthProgram>();
    }
    close();
    QString failed;
    for (const BandwidthProgram& program : std::as_const(checked))
        if (!endProgram(program))
            failed += program.description + QLatin1Char('\n');
    if (!failed.isEmpty())
        reportFailures(parentWidget(), QCoreApplication::translate(
                                           "processDection",
                                           "Close the following softs failed, please do it by yourself: \n") +
                                           failed);
}

void checkBandwidthPrograms(const QList<RunningProcess>& processes)
{
    const QList<BandwidthProgram> found = bandwidth::findPrograms(processes);
    if (found.isEmpty())
        return;
    processDUI::instance(found, nullptr)->exec();
}
