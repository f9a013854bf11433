// The meeting information panel's recording on the server: the button that counts the
// recorded time, the server's answers, and the portal page of the recordings.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"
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

#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

namespace telcon {

using confinfo::clockText;
using confinfo::panelAudio;
using confinfo::panelLogin;
using confinfo::showFailure;

QString ConfInfo::recordTimeText(int seconds)
{
    return QStringLiteral("(%1)").arg(clockText(seconds));
}

QString ConfInfo::recordDownloadLink(const QString& portalPage, int meetId, int loginId,
                                     const QString& accessKey)
{
    QString page = portalPage;
    if (!page.contains(QLatin1String("://")))
        page.prepend(QLatin1String("http://"));
    QUrl url(page);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("meetId"), QString::number(meetId));
    query.addQueryItem(QStringLiteral("memId"), QString::number(loginId));
    // Every character that could end the value or start another item is encoded.
    query.addQueryItem(QStringLiteral("accessKey"), QString::fromLatin1(QUrl::toPercentEncoding(accessKey)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

void ConfInfo::setRecordIcon(bool recording)
{
    pushButton_REC->setIcon(
        QIcon(recording ? QStringLiteral(":/Res/stoprecord.png") : QStringLiteral(":/Res/startrecord.png")));
}

void ConfInfo::updateRecButton(bool recording)
{
    if (recording) {
        pushButton_REC->setText(tr("Stop%1").arg(recordTimeText(m_recordSeconds)));
    } else {
        pushButton_REC->setText(tr("Start record"));
        setRecordIcon(false);
    }
}

void ConfInfo::RECBtnClicked()
{
    AudioMgr* audio = panelAudio();
    if (!audio)
        return;
    if (!audio->isRecording()) {
        audio->startRecord();
        return;
    }
    audio->stopRecord();
    const RunFacts facts = m_runFacts->get();
    // The portal takes the member's access key in the query (it has no token of its
    // own); the link is shown to this user only and never logged.
    const QString link = recordDownloadLink(OemInfo::instance().getUrl(confinfo::kRecordPageUrl),
                                            facts.getMeetID(), facts.getLoginID(), facts.getAccount());
    const QString text = QStringLiteral("<html><body>%1<a href=\"%2\">%3</a></body></html>")
                             .arg(tr("You can find the recording download link in \nthe meeting information "
                                     "of web meeting list."),
                                  link.toHtmlEscaped(), tr("Download web"));
    PopupInfoDat dat(this, HelpRecordDownload, true);
    dat.setShowTime(20);
    dat.setText(text);
    dat.setAnchor(pushButton_REC, true, QRect(-1, -1, -1, -1));
    PopupInfoControl::instance()->popInfo(dat);
}

void ConfInfo::slot_RecordStateChanged(bool bRecording)
{
    if (bRecording) {
        pushButton_REC->setText(tr("Stop record"));
        setRecordIcon(true);
        sysMsg(tr("The meeting record started!"));
        if (CLoginMgr* login = panelLogin())
            getAppDataSaveFile()->setString(AppData::pstnRecordTime, QString::number(login->getSvrTime()));
        m_recordTimer->start(1000);
        updateRecButton(true);
        return;
    }
    pushButton_REC->setText(tr("Start record"));
    setRecordIcon(false);
    sysMsg(tr("The meeting record stoped!"));
    m_recordTimer->stop();
    m_recordSeconds = 0;
    updateRecButton(false);
}

void ConfInfo::slot_getRecordState(bool bRecording)
{
    if (!bRecording) {
        pushButton_REC->setText(tr("Start record"));
        setRecordIcon(false);
        // A recording that ended while the console was away leaves no clock behind: its
        // ticks would turn the button back into "Stop", and the next start counts from 0.
        m_recordTimer->stop();
        m_recordSeconds = 0;
        return;
    }
    pushButton_REC->setText(tr("Stop record"));
    setRecordIcon(true);
    CLoginMgr* login = panelLogin();
    if (!login)
        return;
    bool ok = false;
    const uint started = getAppDataSaveFile()->getString(AppData::pstnRecordTime).toUInt(&ok, 10);
    if (!ok)
        return;
    m_recordSeconds = login->getSvrTime() - static_cast<int>(started);
    m_recordTimer->start(1000);
    updateRecButton(true);
}

void ConfInfo::slot_updateRecTime()
{
    ++m_recordSeconds;
    if (m_recordSeconds % 5 == 0)
        zlog::Main.info("ConfInfo: recording for %d s", m_recordSeconds);
    updateRecButton(true);
}

void ConfInfo::slot_StartRecordFailed(const QString& errInfo)
{
    sysMsg(tr("Start the meeting recording failure!(%1)").arg(errInfo));
}

void ConfInfo::slot_StopRecordFailed(const QString& errInfo)
{
    sysMsg(tr("Stop the meeting recording failure!(%1)").arg(errInfo));
}

} // namespace telcon
