/*
 * Switches the page between the player and the waiting panel, and turns the module's start, pause
 * and stop signals into messages and player updates. refreshState rebuilds the page from the
 * module's current state, so it serves the first display, a start, a stop and a change of the own
 * role alike. The slots here also have to call the player's onMediaStateChanged, because the
 * player does not connect to these three signals itself and would keep its old picture and
 * buttons. Services that are not supplied are skipped or replaced by a default.
 */
#include "meeting/media/ui/MediaShareUI.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/media/ui/MediaPlayList.h"
#include "meeting/media/ui/MediaPlayer.h"
#include "meeting/media/ui/MediaToolBar.h"
#include "meeting/widgets/PlaceLogger.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

MediaShareUI::MediaShareUI(QWidget* parent, MediaUiServices services)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("mediaShare"));
    resize(691, 536);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QWidget(this);
    m_title->setObjectName(QStringLiteral("mediaTitle"));
    m_title->setFixedHeight(27);
    auto* titleRow = new QHBoxLayout(m_title);
    titleRow->setContentsMargins(0, 0, 3, 3);
    m_state = new QLabel(tr("You have not begun media sharing!"), m_title);
    m_state->setObjectName(QStringLiteral("mediaShareState"));
    m_state->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_state->setAlignment(Qt::AlignCenter);
    // Nicknames go into this label; as plain text, markup in a name is shown as typed and not
    // interpreted.
    m_state->setTextFormat(Qt::PlainText);
    m_fullScreenBtn = new QToolButton(m_title);
    m_fullScreenBtn->setObjectName(QStringLiteral("fullScreenBtn"));
    m_fullScreenBtn->setFocusPolicy(Qt::NoFocus);
    m_fullScreenBtn->setAutoRaise(false);
    m_fullScreenBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_fullScreenBtn->setIcon(QIcon(QStringLiteral(":/Res/fullScreen.png")));
    m_fullScreenBtn->setText(tr("Full Screen"));
    titleRow->addWidget(m_state);
    titleRow->addWidget(m_fullScreenBtn);
    layout->addWidget(m_title);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("mediaClient"));
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setSpacing(0);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    m_player = new MediaPlayer(client, m_services);
    m_player->setStyleSheet(QStringLiteral("#mediaToolBar { background-color: rgb(0, 0, 0); }"));
    clientLayout->addWidget(m_player);
    m_defaultFrame = new QFrame(client);
    m_defaultFrame->setObjectName(QStringLiteral("mediaDefaultFrame"));
    auto* defaultLayout = new QVBoxLayout(m_defaultFrame);
    defaultLayout->addStretch(1);
    auto* desc = new QLabel(m_defaultFrame);
    desc->setObjectName(QStringLiteral("mediaDesc"));
    desc->setAlignment(Qt::AlignCenter);
    desc->setTextFormat(Qt::PlainText);
    desc->setStyleSheet(QStringLiteral("color: black;"));
    const QString word = m_services.presenterWord ? m_services.presenterWord() : QString();
    desc->setText(tr("Only the %1 can start media").arg(word));
    defaultLayout->addWidget(desc);
    defaultLayout->addStretch(1);
    clientLayout->addWidget(m_defaultFrame);
    layout->addWidget(client);

    if (QAction* full = m_services.action ? m_services.action(ACT_FULL_SCREEN) : nullptr) {
        // The default action replaces the text and icon set above and is what a click triggers;
        // the values above remain only when no action is supplied.
        m_fullScreenBtn->setDefaultAction(full);
        m_fullScreenBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // Where the player's controls lie, for support sessions and scripts.
    m_places = new PlaceLogger(this, "Media page", [this] {
        // The controls are looked up by object name at each call, so a button renamed in the
        // frame, the bar or the list has to be renamed here too; findChild returns null for a name
        // it does not find.
        QList<QPair<QString, QWidget*>> shown;
        shown.append({"mediaPicFrame", m_player->picFrame()});
        for (const char* name : {"OpenMediaBtn"})
            shown.append({name, m_player->picFrame()->findChild<QWidget*>(name)});
        for (const char* name : {"PlayProgressBar", "MediaPlayBtn", "MediaStopBtn", "MediaListBtn"})
            shown.append({name, m_player->toolBar()->findChild<QWidget*>(name)});
        for (const char* name : {"PlayModeBtn", "ListAddBtn", "ListDelBtn", "ListClearBtn"})
            shown.append({name, m_player->playList()->findChild<QWidget*>(name)});
        return shown;
    });
    // Queued, so that the places are read only after the player's own slot has shown or hidden the
    // list and control is back in the event loop.
    connect(
        m_player->toolBar(), &MediaToolBar::s_showPlayList, m_places, [this] { m_places->update(); },
        Qt::QueuedConnection);
    // Uses the player and m_places, so both must exist by now. This first call also shows a share
    // that was already running when the page was created.
    refreshState();
    if (MediaMgr* media = m_services.media ? m_services.media() : nullptr) {
        connect(media, &MediaMgr::s_mediaStart, this, &MediaShareUI::slot_notifyStartMedia);
        connect(media, &MediaMgr::s_mediaStop, this, &MediaShareUI::slot_notifyStopMedia);
        connect(media, &MediaMgr::s_mediaPause, this, &MediaShareUI::slot_notifyPauseMedia);
    }
    // The slot does not read the two role arguments, so zeros are enough; the role itself is asked
    // through isPresenter.
    if (m_services.watchRoles)
        m_services.watchRoles(this, [this](short termId) { slot_actorTypeChanged(termId, 0, 0); });
    if (m_services.addFloatItem)
        m_services.addFloatItem();
}

bool MediaShareUI::isPresenter() const
{
    return m_services.isPresenter && m_services.isPresenter();
}

// Shows either the player or the waiting panel, never both. While nothing is shared the presenter
// gets the player and everybody else the panel; during a share everyone gets the player. A missing
// module or missing media info counts as nothing shared.
void MediaShareUI::refreshState()
{
    MediaMgr* media = m_services.media ? m_services.media() : nullptr;
    Conference::MediaInfo* info = media ? media->getMediaState() : nullptr;
    if (!info || info->state == Conference::MEDIA_IDLE) {
        m_state->setText(tr("There is no media sharing currently!"));
        zlog::Media.info("media page: nobody shares");
        const bool presenter = isPresenter();
        m_defaultFrame->setVisible(!presenter);
        m_player->showFor(presenter);
        m_places->update();
        return;
    }
    const QString name = m_services.nickname ? m_services.nickname(info->operID) : QString();
    m_state->setText(tr("%1 is video sharing...").arg(name));
    zlog::Media.info("media page: %d shares", int(info->operID));
    m_defaultFrame->hide();
    m_player->showFor(true);
    m_places->update();
}

void MediaShareUI::eventLine(short termId, const QString& word)
{
    const QString name = m_services.nickname ? m_services.nickname(termId) : QString();
    // Both values go in with one arg call, so a nickname that itself contains "%2" is not filled
    // with the word, as it would be by two calls in a row.
    if (m_services.systemMessage)
        m_services.systemMessage(tr("\"%1\" has %2 media sharing.").arg(name, word));
}

void MediaShareUI::slot_notifyStartMedia(short termID)
{
    refreshState();
    eventLine(termID, tr("started"));
    m_player->onMediaStateChanged();
}

// A pause changes neither who shares nor which panel is shown, so the page is not rebuilt here.
void MediaShareUI::slot_notifyPauseMedia(short termID, bool bPause)
{
    eventLine(termID, bPause ? tr("paused") : tr("resumed"));
    m_player->onMediaStateChanged();
}

void MediaShareUI::slot_actorTypeChanged(short termId, char, char)
{
    const short own = m_services.myTermId ? m_services.myTermId() : short(0);
    // Only the own role decides between player and panel and which controls the bar offers, so
    // changes of other members end here.
    if (termId != own)
        return;
    refreshState();
    m_player->refreshControls();
}

// The player is brought to the stopped state before a next file is started, so that clearing the
// old picture cannot hit the new playback. For any reason other than finished or error, next stays
// empty and nothing follows.
void MediaShareUI::slot_notifyStopMedia(short operatorID, MediaMgr::STOP_REASON reason, QString desc)
{
    refreshState();
    eventLine(operatorID, tr("stopped"));
    m_player->onMediaStateChanged();
    QString next;
    if (reason == MediaMgr::STOP_FINISHED || reason == MediaMgr::STOP_ERROR)
        next = m_player->nextItem();
    if (reason == MediaMgr::STOP_ERROR) {
        const QString text = tr("open \"%1\" failed: %2").arg(m_player->currentPath(), desc);
        zlog::Media.warning("media failed, next: %s", qUtf8Printable(next));
        // The third argument tells the box whether there is a file to go on with. Answer 1 means
        // go on, and it is also assumed when no box is supplied; any other answer drops the next
        // file.
        const int answer = m_services.failureBox ? m_services.failureBox(tr("Tips"), text, !next.isEmpty(),
                                                                         kFailureCountdownSeconds)
                                                 : 1;
        if (answer != 1)
            next.clear();
    }
    // The role is asked only now, after the box has been answered, so a presenter who lost the
    // role meanwhile starts nothing.
    if (!next.isEmpty() && isPresenter())
        m_player->playFile(next);
}

void MediaShareUI::setFullScreen(bool full)
{
    if (m_services.setFloatItemVisible)
        m_services.setFloatItemVisible(full);
    // The title row with its full-screen button disappears in full screen; the way back is the
    // bar's exit button, which setFullScreen of the player brings up.
    m_title->setVisible(!full);
    m_player->setFullScreen(full);
}
