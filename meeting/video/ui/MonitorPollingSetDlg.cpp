/*
 * Turns one button into start and stop of a repeating timer, and passes each expiry on as a signal
 * for others to act on. The timer is the only polling state: the button's text and the spin box's
 * lock are derived from it after each change.
 */
#include "meeting/video/ui/MonitorPollingSetDlg.h"

#include "meeting/video/ui/PollingForm.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QPushButton>
#include <QSpinBox>

using namespace videoui;

MonitorPollingSetDlg::MonitorPollingSetDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 0), false);
    auto* content = new QWidget(this);
    content->setObjectName("MonitorPollingSetDlg");
    content->resize(386, 184);
    content->setWindowTitle(tr("Video polling settings"));
    const PollingForm form = buildPollingForm(content, 2, 3);
    m_spinBox = form.spinBox;
    m_pollingBtn = form.pollingButton;
    m_closeBtn = form.closeButton;
    setContentWidget(content, true);

    connect(&m_timer, &QTimer::timeout, this, &MonitorPollingSetDlg::s_Timeout2Polling);
    connect(m_closeBtn, &QPushButton::clicked, this, &MonitorPollingSetDlg::close);
    connect(m_pollingBtn, &QPushButton::clicked, this, &MonitorPollingSetDlg::OnPollingBtnClicked);
}

void MonitorPollingSetDlg::OnPollingBtnClicked()
{
    if (m_timer.isActive()) {
        m_timer.stop();
        emit s_stopPolling();
    } else if (m_spinBox->value() < kMinPollingIntervalS) {
        // The early return skips close(), so the dialog stays open for another value.
        refuseShortInterval(this);
        return;
    } else {
        // QTimer counts milliseconds, so 45 in the spin box gives an expiry every 45000 ms.
        m_timer.start(m_spinBox->value() * 1000);
        emit s_startPolling();
    }
    m_pollingBtn->setText(m_timer.isActive() ? tr("Stop polling") : tr("Start polling"));
    m_spinBox->setEnabled(!m_timer.isActive());
    close();
}
