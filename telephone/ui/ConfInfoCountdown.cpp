// The meeting information panel's countdown to the automatic call: its text and link,
// the server's begin, and cancelling the countdown.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"
#include "telephone/ui/ConfInfo.h"
#include "telephone/ui/ConfInfoSupport.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include <QLabel>
#include <QTimer>

namespace telcon {

using confinfo::clockText;
using confinfo::showFailure;

QString ConfInfo::countdownTimeText(int seconds)
{
    if (seconds >= 86400)
        return tr("%1 days").arg(seconds / 86400);
    return clockText(seconds);
}

void ConfInfo::updateCountdownText()
{
    const bool linkWasHidden = label_close_countdown->isHidden();
    showCountdownText();
    if (m_places && label_close_countdown->isHidden() != linkWasHidden)
        m_places->update();
}

void ConfInfo::showCountdownText()
{
    VPstnCtrol* pstn = telcon::pstn();
    QString text;
    if (pstn && pstn->isConferenceBegan()) {
        text = tr("The meeting is processing...");
        label_close_countdown->hide();
    } else if (m_countdown <= 0) {
        text = tr("Waiting the host to join");
        label_close_countdown->hide();
    } else {
        text = countdownTimeText(m_countdown) + QLatin1Char(' ') + tr(" later start to call automatically");
        label_close_countdown->setText(
            m_cancelPending ? tr("Canceling...")
                            : QStringLiteral("<a href='0'>%1</a>").arg(tr("Cancel the automatic call")));
        label_close_countdown->show();
    }
    // The ticks go on while the console is disconnected; its text stays until the login.
    if (!m_dropped)
        label_countdown->setText(text);
}

void ConfInfo::pstnMeetDataSlot(bool bBegan, int countdown)
{
    m_countdown = bBegan ? 0 : countdown;
    zlog::Main.info("ConfInfo: began %d, automatic call in %d s", bBegan ? 1 : 0, m_countdown);
    if (m_countdown > 0)
        m_countdownTimer.start(1000);
    else
        m_countdownTimer.stop();
    updateMeetInfo();
    updateEnableState();
    updateCountdownText();
}

void ConfInfo::slot_countTimeout()
{
    if (m_countdown > 0)
        --m_countdown;
    if (m_countdown % 5 == 0)
        zlog::Main.info("ConfInfo: automatic call in %d s", m_countdown);
    updateCountdownText();
    if (m_countdown <= 0)
        m_countdownTimer.stop();
}

void ConfInfo::conferenceBeganSlot()
{
    m_countdownTimer.stop();
    m_countdown = 0;
    updateMeetInfo();
    updateEnableState();
    updateCountdownText();
    QTimer::singleShot(confinfo::kCallInHintMs, this, &ConfInfo::slot_callInSug);
}

void ConfInfo::clickedLinkSlot(const QString&)
{
    zlog::Main.info("ConfInfo: cancel the automatic call");
    // First: without a connection the refusal comes back from within the request.
    m_cancelPending = true;
    label_close_countdown->setText(tr("Canceling..."));
    if (VPstnCtrol* pstn = telcon::pstn())
        pstn->cancelCountdownSync();
}

void ConfInfo::slot_cancelCountdown()
{
    if (m_countdown > 0)
        clickedLinkSlot(QString());
}

void ConfInfo::cancelCountdownSlot(bool bSucess)
{
    zlog::Main.info("ConfInfo: countdown cancelled: %d", bSucess ? 1 : 0);
    m_cancelPending = false;
    if (bSucess) {
        m_countdownTimer.stop();
        m_countdown = 0;
        updateCountdownText();
        return;
    }
    const QString text = tr("Cancel the countdown failure.");
    sysMsg(text);
    label_close_countdown->setText(QStringLiteral("<a href='0'>%1</a>").arg(tr("Cancel the automatic call")));
    showFailure(this, tr("Operating failure"), text);
}

} // namespace telcon
