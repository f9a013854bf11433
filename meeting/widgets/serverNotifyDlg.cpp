/*
 * Keeps one shared notice dialog that is built on demand and destroys itself when closed.
 * instance() creates it or returns the open one, and the destructor clears the shared pointer so
 * that the next call builds a new one. The id selects the text, which goes to the label and, when
 * that hook is set, to showSysMsg as well.
 */
#include "meeting/widgets/serverNotifyDlg.h"

#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/WidgetPeers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
serverNotifyDlg* g_serverNotifyDlg = nullptr;
}

serverNotifyDlg* serverNotifyDlg::instance(int id)
{
    // The id is used for a new dialog; while one is open it is returned with its text unchanged.
    if (!g_serverNotifyDlg) {
        const WidgetPeers& peers = widgetPeers();
        g_serverNotifyDlg = new serverNotifyDlg(id, peers.mainWidget ? peers.mainWidget() : nullptr);
    }
    return g_serverNotifyDlg;
}

serverNotifyDlg* serverNotifyDlg::current()
{
    return g_serverNotifyDlg;
}

serverNotifyDlg::serverNotifyDlg(int id, QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 0), true);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("serverNotifyDlg"));
    content->setWindowTitle(QCoreApplication::translate("serverNotifyDlg", "Notice"));
    content->resize(357, 95);
    auto* layout = new QVBoxLayout(content);
    m_info = new QLabel(content);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setWordWrap(true);
    layout->addWidget(m_info);
    auto* buttons = new QWidget(content);
    buttons->setObjectName(QStringLiteral("widget"));
    auto* row = new QHBoxLayout(buttons);
    row->addItem(new QSpacerItem(67, 20, QSizePolicy::Expanding));
    auto* ok = new QPushButton(QCoreApplication::translate("serverNotifyDlg", "I know!"), buttons);
    ok->setObjectName(QStringLiteral("okBtn"));
    row->addWidget(ok);
    row->addItem(new QSpacerItem(68, 20, QSizePolicy::Expanding));
    layout->addWidget(buttons);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    // Closing deletes the dialog, so it must live on the heap, and callers must not keep the
    // pointer past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because it writes to the label created above.
    setNotifyId(id);
}

serverNotifyDlg::~serverNotifyDlg()
{
    // The comparison keeps the destruction of some other instance from clearing the shared
    // pointer.
    if (g_serverNotifyDlg == this)
        g_serverNotifyDlg = nullptr;
}

void serverNotifyDlg::setNotifyId(int id)
{
    // Any id but 1 leaves the label as it is and sends no system message.
    if (id != 1)
        return;
    const QString text = QCoreApplication::translate(
        "serverNotifyDlg", "Enterprise account balance will be finished, please recharge!");
    if (const auto& showSysMsg = widgetPeers().showSysMsg)
        showSysMsg(text, 0);
    m_info->setText(text);
}
