#include "telephone/ui/bgMusicUi.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/MusicNotice.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace telcon {

namespace {

bgMusicUi* g_consoleMusic = nullptr;
const QColor kPlayingColour(49, 134, 155);

AudioMgr* musicAudio()
{
    return moduleAs<AudioMgr>(MODULE_AUDIO);
}

CMemberMgr* musicMembers()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

} // namespace

bgMusicUi* bgMusicUi::instance(QWidget* parent, std::shared_ptr<SharedRunFacts> facts)
{
    if (!g_consoleMusic)
        g_consoleMusic = new bgMusicUi(parent, std::move(facts));
    return g_consoleMusic;
}

bgMusicUi* bgMusicUi::current()
{
    return g_consoleMusic;
}

bgMusicUi::bgMusicUi(QWidget* parent, std::shared_ptr<SharedRunFacts> facts)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_runFacts(facts ? std::move(facts) : std::make_shared<SharedRunFacts>())
{
    initUi();
    connect(btn_start, &QPushButton::clicked, this, &bgMusicUi::slot_btnStartClick);
    connect(slid_voice, &QSlider::valueChanged, this, &bgMusicUi::slot_volumnChange);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &bgMusicUi::slot_itemDoubleClicked);
    connect(m_list, &QListWidget::currentRowChanged, this, &bgMusicUi::slot_currentRowChanged);
    connect(btn_ok, &QPushButton::clicked, this, &bgMusicUi::slot_OnOk);
    connect(m_timer, &QTimer::timeout, this, &bgMusicUi::updateTime);
    if (AudioMgr* audio = musicAudio()) {
        connect(audio, &AudioMgr::s_getPlayMusicVolumn, this, &bgMusicUi::slot_getPlayMusicVolumn);
        connect(audio, &AudioMgr::s_getPlayMusicFinish, this, &bgMusicUi::slot_getPlayMusic);
        connect(audio, &AudioMgr::s_playBackgroundMusic, this, &bgMusicUi::slot_PlayBackgroundMusic);
    }
    if (CMemberMgr* members = musicMembers())
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &bgMusicUi::slot_actorChanged);

    // The pieces and buttons, for support sessions and scripts.
    PlaceLogger::forPoints(this, QStringLiteral("Music"), [this] {
        QList<QPair<QString, QPoint>> points;
        for (int row = 0; row < m_list->count(); ++row) {
            const QRect r = m_list->visualItemRect(m_list->item(row));
            if (m_list->viewport()->rect().contains(r.center()))
                points.append({m_musicNames.value(row), m_list->viewport()->mapToGlobal(r.center())});
        }
        for (QPushButton* b : {btn_start, btn_ok})
            points.append({b->objectName(), b->mapToGlobal(b->rect().center())});
        return points;
    });
}

bgMusicUi::~bgMusicUi()
{
    if (g_consoleMusic == this)
        g_consoleMusic = nullptr;
}

void bgMusicUi::initUi()
{
    m_elapsedSeconds = 0;
    m_playingRow = -1;
    m_isPlaying = false;
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("bgMusicForm");
    content->resize(420, 336);
    content->setFixedWidth(420);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(2);
    column->setContentsMargins(2, 2, 2, 2);
    m_list = new QListWidget(content);
    m_list->setObjectName("listWidget");
    m_list->setAlternatingRowColors(true);
    column->addWidget(m_list);
    m_emptyNote = new QLabel(tr("The server has no music to play."), content);
    m_emptyNote->setObjectName("emptyNote");
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setWordWrap(true);
    m_emptyNote->hide();
    column->addWidget(m_emptyNote, 1);
    auto* bar = new QWidget(content);
    bar->setObjectName("widget");
    auto* row = new QHBoxLayout(bar);
    const QMargins margins = row->contentsMargins();
    row->setContentsMargins(2, margins.top(), 2, margins.bottom());
    btn_start = new QPushButton(tr("Start"), bar);
    btn_start->setObjectName("btn_start");
    btn_start->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    btn_start->setFixedWidth(75);
    row->addWidget(btn_start);
    auto* volume = new QHBoxLayout();
    volume->setSpacing(1);
    auto* speaker = new QLabel(bar);
    speaker->setObjectName("label");
    speaker->setPixmap(QPixmap(QStringLiteral(":/Res/laba.png")));
    volume->addWidget(speaker);
    slid_voice = new QSlider(Qt::Horizontal, bar);
    slid_voice->setObjectName("slid_voice");
    slid_voice->setFixedWidth(90);
    volume->addWidget(slid_voice);
    row->addLayout(volume);
    row->addStretch(1);
    btn_ok = new QPushButton(tr("Ok"), bar);
    btn_ok->setObjectName("btn_ok");
    row->addWidget(btn_ok);
    column->addWidget(bar);
    content->setWindowTitle(tr("Music setting"));
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);
    setAttribute(Qt::WA_DeleteOnClose);
    slid_voice->setRange(0, 100);
    m_timer = new QTimer(this);
    loadMusicList();
    askPlaying();
    if (AudioMgr* audio = musicAudio())
        audio->getPlayMusicVolumn();
}

void bgMusicUi::loadMusicList()
{
    if (AudioMgr* audio = musicAudio())
        for (const std::string& name : audio->getMusicList())
            addMusicItem(QString::fromStdString(name));
    if (m_list->count() == 0) {
        btn_start->setEnabled(false);
        // A blank box would look broken: the window says why there is nothing to pick.
        m_list->hide();
        m_emptyNote->show();
    }
}

void bgMusicUi::addMusicItem(const QString& name)
{
    auto* item = new QListWidgetItem(name);
    item->setSizeHint(QSize(260, 24));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    m_list->addItem(item);
    const int row = m_list->row(item);
    if (row >= 0)
        m_musicNames.insert(row, name);
}

void bgMusicUi::askPlaying()
{
    if (AudioMgr* audio = musicAudio())
        audio->getPlayBGMusic();
}

QString bgMusicUi::elapsedText(int seconds)
{
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("(%1:%2:%3)").arg(two(seconds / 3600), two(seconds % 3600 / 60), two(seconds % 60));
}

void bgMusicUi::setPlaying(bool playing)
{
    m_isPlaying = playing;
    btn_start->setText(playing ? tr("Stop") : tr("Start"));
}

void bgMusicUi::updateItemText(bool timing, int row)
{
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return;
    if (!timing) {
        m_elapsedSeconds = 0;
        item->setText(m_musicNames.value(row));
        return;
    }
    item->setText(m_musicNames.value(row) + QStringLiteral("\t\t") + elapsedText(m_elapsedSeconds));
}

void bgMusicUi::highlightRow(int row, bool on)
{
    QListWidgetItem* item = m_list->item(row);
    if (!item)
        return;
    item->setBackground(on ? QBrush(kPlayingColour) : QBrush());
}

QString bgMusicUi::currentMusicName() const
{
    const int row = m_list->currentRow() >= 0 ? m_list->currentRow() : 0;
    return m_musicNames.value(row);
}

void bgMusicUi::selectPlayingMusic(const QString& name)
{
    zlog::Main.info("bgMusicUi: the server plays \"%s\"", name.toUtf8().constData());
    int found = -1;
    for (int row = 0; row < m_list->count() && !name.isEmpty(); ++row)
        if (m_musicNames.value(row) == name) {
            found = row;
            break;
        }
    if (found == m_playingRow && found >= 0 && m_isPlaying)
        return; // already shown playing: the time keeps counting
    if (m_playingRow >= 0 && m_playingRow != found) {
        highlightRow(m_playingRow, false);
        updateItemText(false, m_playingRow);
    }
    if (found < 0) {
        m_timer->stop();
        m_elapsedSeconds = 0;
        setPlaying(false);
        m_playingRow = -1;
        return;
    }
    m_elapsedSeconds = 0;
    m_list->setCurrentRow(found);
    m_list->item(found)->setSelected(true);
    highlightRow(found, true);
    setPlaying(true);
    m_timer->start(1000);
    m_playingRow = found;
    updateItemText(true, found);
}

void bgMusicUi::slot_btnStartClick()
{
    AudioMgr* audio = musicAudio();
    if (!audio)
        return;
    const QString name = currentMusicName();
    const bool wasPlaying = m_isPlaying;
    if (wasPlaying) {
        highlightRow(m_playingRow, false);
        audio->stopPlayMusic();
        m_timer->stop();
        updateItemText(false, m_playingRow);
        m_playingRow = -1;
    } else {
        const int row = m_list->currentRow() >= 0 ? m_list->currentRow() : 0;
        highlightRow(row, true);
        audio->startPlayMusic(name, slid_voice->value());
        m_timer->stop();
        m_elapsedSeconds = 0;
        updateItemText(false, m_playingRow);
        m_playingRow = row;
        m_timer->start(1000);
        updateItemText(true, m_playingRow);
    }
    setPlaying(!wasPlaying);
    // What the server does may differ from what was asked (a refused piece).
    askPlaying();
}

void bgMusicUi::playRow(int row)
{
    QListWidgetItem* item = m_list->item(row);
    AudioMgr* audio = musicAudio();
    if (!item || !audio)
        return;
    m_timer->stop();
    m_elapsedSeconds = 0;
    updateItemText(false, m_playingRow);
    highlightRow(m_playingRow, false);
    m_playingRow = row;
    highlightRow(row, true);
    audio->startPlayMusic(m_musicNames.value(row), slid_voice->value());
    setPlaying(true);
    m_timer->start(1000);
    updateItemText(true, row);
    askPlaying();
}

void bgMusicUi::slot_itemDoubleClicked(QListWidgetItem* item)
{
    if (item)
        playRow(m_list->row(item));
}

void bgMusicUi::slot_btnUpClick()
{
    const int current = m_list->currentRow();
    const int target = current < 0 ? 0 : current - 1;
    m_list->setCurrentRow(target, QItemSelectionModel::Select);
    if (QListWidgetItem* item = m_list->item(target)) {
        item->setSelected(true);
        if (m_isPlaying)
            playRow(target);
    }
}

void bgMusicUi::slot_btnDownclick()
{
    const int current = m_list->currentRow();
    const int target = current < 0 ? 0 : current + 1;
    if (target >= m_list->count())
        return;
    m_list->setCurrentRow(target, QItemSelectionModel::Select);
    if (QListWidgetItem* item = m_list->item(target)) {
        item->setSelected(true);
        if (m_isPlaying)
            playRow(target);
    }
}

void bgMusicUi::slot_getPlayMusicVolumn(int volumn)
{
    slid_voice->setValue(m_isPlaying ? volumn : 50);
}

void bgMusicUi::slot_getPlayMusic(const std::string& strName)
{
    selectPlayingMusic(QString::fromStdString(strName));
}

void bgMusicUi::slot_volumnChange(int volumn)
{
    if (!m_isPlaying)
        return;
    if (AudioMgr* audio = musicAudio())
        audio->setPlayMusicVolumn(volumn);
}

void bgMusicUi::slot_currentRowChanged(int currentRow)
{
    if (m_list->count() == 0) {
        btn_start->setEnabled(false);
        setPlaying(false);
        return;
    }
    btn_start->setEnabled(true);
    if (QListWidgetItem* item = m_list->item(currentRow))
        item->setSelected(true);
}

void bgMusicUi::slot_actorChanged(short terminalId, char, char)
{
    CMemberMgr* members = musicMembers();
    if (!members || terminalId != members->getMyTermID())
        return;
    if (!members->isPresenter() && !members->isHost()) {
        m_closeReason = "the own member is neither presenter nor host";
        close();
    }
}

void bgMusicUi::slot_OnOk()
{
    m_closeReason = "by OK";
    close();
}

void bgMusicUi::closeEvent(QCloseEvent* event)
{
    // The title bar's close button closes the window from inside the program; the window
    // system's close (a window manager, a task bar) arrives from outside.
    if (!m_closeReason)
        m_closeReason = event->spontaneous() ? "by the window system" : "by the close button";
    QNoNCDialog::closeEvent(event);
}

void bgMusicUi::hideEvent(QHideEvent* event)
{
    // Every way out (OK, the close button, the window system, the own role) passes here.
    if (!event->spontaneous()) {
        zlog::Main.info("bgMusicUi: closed %s", m_closeReason ? m_closeReason : "by the program");
        m_closeReason = nullptr;
    }
    QNoNCDialog::hideEvent(event);
}

void bgMusicUi::updateTime()
{
    ++m_elapsedSeconds;
    updateItemText(true, m_playingRow);
}

void bgMusicUi::slot_PlayBackgroundMusic(short operatorID, bool sPlay)
{
    CMemberMgr* members = musicMembers();
    // The console joins under a placeholder name (it is no participant): its own notice
    // names the operator it logged in as.
    const bool own = members && operatorID == members->getMyTermID();
    const QString name = own       ? m_runFacts->get().getNickName()
                         : members ? members->getNickname(operatorID)
                                   : QString();
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(musicNoticeText(name, sPlay), 0);
    askPlaying();
}

} // namespace telcon
