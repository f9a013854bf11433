/*
 * Shows one tool button that opens the music dialog and mirrors the state of the audio module.
 * Signals for a fetched, started or stopped piece switch the button between a still picture and an
 * animation. A separate signal names the member who acted and becomes a line in the message area;
 * it leaves the icon alone. Whatever lies outside the widget, except the dialog, is reached
 * through Sources, whose entries may be empty.
 */
#include "meeting/mainwindow/ui/StatusBar/bgMusicPage.h"

#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/BgMusicDialog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/ProcessInstance.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/MusicNotice.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

// The audio module is looked up once, here, while the member module and the main window are looked
// up at each call. An audio module registered after this point is therefore not noticed by the
// page.
bgMusicPage::Sources bgMusicPage::runSources()
{
    Sources s;
    s.audio = dynamic_cast<AudioMgr*>(ModuleRegistry::instance().model(MODULE_AUDIO));
    s.nickname = [](short termId) {
        auto* members = dynamic_cast<CMemberMgr*>(ModuleRegistry::instance().model(MODULE_MEMBER));
        return members ? members->getNickname(termId) : QString();
    };
    s.showSysMsg = [](const QString& text) {
        if (fullMeetUi* ui = getFullMeetUi())
            ui->showSysMsg(text, 0);
    };
    return s;
}

bgMusicPage::bgMusicPage(QWidget* parent, Qt::WindowFlags flags, Sources sources)
    : QWidget(parent, flags), m_sources(std::move(sources))
{
    m_button = new cMoveToolBtn(this);
    m_button->setObjectName("bkMusicBtn");
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_button->setText(tr("Background music setting"));
    m_button->setToolTip(tr("Background music setting"));
    m_button->setIcon(QIcon(":/Res/bgmusic.png"));
    m_button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_button);
    connectSignals();
}

bool bgMusicPage::isAnimating() const
{
    return m_button->isRunning();
}

void bgMusicPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The caption goes under the icon where the bar is tall enough for both; the 30 pixel
    // bar would cut it in half, so there it goes beside the icon.
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (m_button->sizeHint().height() > height())
        m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void bgMusicPage::connectSignals()
{
    connect(m_button, &QToolButton::clicked, this, &bgMusicPage::slot_setBGMusic);
    // Without an audio module the button still opens the dialog, but its icon stays still and no
    // notices are made.
    if (AudioMgr* audio = m_sources.audio) {
        connect(audio, &AudioMgr::s_getPlayMusicFinish, this, &bgMusicPage::slot_getPlayMusic);
        connect(audio, &AudioMgr::s_stopPlayMusic, this, &bgMusicPage::slot_stopPlayMusic);
        connect(audio, &AudioMgr::s_startPlayMusic, this, &bgMusicPage::slot_startPlayMusic);
        connect(audio, &AudioMgr::s_playBackgroundMusic, this, &bgMusicPage::slot_PlayBackgroundMusic);
    }
}

void bgMusicPage::slot_setBGMusic()
{
    if (BgMusicDialog* dialog = ProcessInstance<BgMusicDialog>::instance())
        dialog->showBgMusicDialog(this);
}

void bgMusicPage::showStaticIcon()
{
    // Stopped first, so the still picture is set on a button that no longer runs its animation.
    m_button->stop();
    m_button->setIcon(QIcon(":/Res/bgmusic.png"));
}

void bgMusicPage::showAnimatedIcon()
{
    // A second start begins again at the first frame.
    m_button->stop();
    m_button->setFileName(":/Res/bgMusicGif.gif");
    m_button->start();
}

void bgMusicPage::slot_getPlayMusic(std::string strName)
{
    // The name serves as a flag: empty means that nothing plays. Its text is not shown here.
    if (strName.empty())
        showStaticIcon();
    else
        showAnimatedIcon();
}

void bgMusicPage::slot_stopPlayMusic()
{
    showStaticIcon();
}

void bgMusicPage::slot_startPlayMusic()
{
    showAnimatedIcon();
}

void bgMusicPage::slot_PlayBackgroundMusic(short operatorID, bool sPlay)
{
    // Without a nickname source the notice is still built, with an empty name. The flag goes to
    // musicNoticeText, which chooses the wording.
    const QString name = m_sources.nickname ? m_sources.nickname(operatorID) : QString();
    if (m_sources.showSysMsg)
        m_sources.showSysMsg(musicNoticeText(name, sPlay));
}
