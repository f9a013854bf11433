#include "meeting/mainwindow/ui/bgMusicUi.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/mainwindow/forms/ui_bgMusicForm.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QListWidget>
#include <QTimer>

namespace {

bgMusicUi* g_music = nullptr;

constexpr int kTickMs = 1000;
constexpr int kIdleVolume = 50;
const QColor kPlayingColour(49, 134, 155);

} // namespace

bgMusicUi::Services bgMusicUi::Services::program()
{
    Services s;
    s.audio = [] { return moduleAs<AudioMgr>(MODULE_AUDIO); };
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    return s;
}

bgMusicUi* bgMusicUi::instance(QWidget* parent)
{
    if (!g_music)
        g_music = new bgMusicUi(parent);
    return g_music;
}

bgMusicUi* bgMusicUi::current()
{
    return g_music;
}

QString bgMusicUi::timeText(int seconds)
{
    return QStringLiteral("(%1:%2:%3)")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bgMusicUi::bgMusicUi(QWidget* parent, Services services)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_ui(std::make_unique<Ui_bgMusicForm>()), m_services(std::move(services))
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    setRejectAcceptEnabled(true, true);
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->slid_voice->setRange(0, 100);
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);

    AudioMgr* audio = m_services.audio();
    if (audio) {
        for (const std::string& name : audio->getMusicList()) {
            const QString text = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
            auto* item = new QListWidgetItem(text, m_ui->listWidget);
            item->setSizeHint(QSize(260, 24));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            m_names.insert(m_ui->listWidget->count() - 1, text);
        }
        audio->getPlayBGMusic();
        audio->getPlayMusicVolumn();
        connect(audio, &AudioMgr::s_getPlayMusicVolumn, this, &bgMusicUi::slot_getPlayMusicVolumn);
        connect(audio, &AudioMgr::s_getPlayMusicFinish, this, &bgMusicUi::slot_getPlayMusic);
    } else {
        zlog::Main.warning("background music unavailable: no audio module");
    }
    connect(m_ui->btn_start, &QPushButton::clicked, this, &bgMusicUi::slot_btnStartClick);
    connect(m_ui->slid_voice, &QSlider::valueChanged, this, &bgMusicUi::slot_volumnChange);
    connect(m_ui->listWidget, &QListWidget::itemDoubleClicked, this, &bgMusicUi::slot_itemDoubleClicked);
    connect(m_ui->listWidget, &QListWidget::currentRowChanged, this, &bgMusicUi::slot_currentRowChanged);
    if (CMemberMgr* members = m_services.members())
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &bgMusicUi::slot_actorChanged);
    connect(m_ui->btn_ok, &QPushButton::clicked, this, &bgMusicUi::slot_OnOk);
    connect(m_timer, &QTimer::timeout, this, &bgMusicUi::updateTime);
    slot_currentRowChanged(m_ui->listWidget->currentRow());
}

bgMusicUi::~bgMusicUi()
{
    if (g_music == this)
        g_music = nullptr;
}

void bgMusicUi::setPlaying(bool playing)
{
    m_playing = playing;
    m_ui->btn_start->setText(playing ? tr("Stop") : tr("Start"));
}

void bgMusicUi::setRowHighlight(int row, bool on)
{
    if (QListWidgetItem* item = m_ui->listWidget->item(row))
        item->setBackground(on ? QBrush(kPlayingColour) : QBrush());
}

void bgMusicUi::resetRowText(int row)
{
    if (QListWidgetItem* item = m_ui->listWidget->item(row))
        item->setText(m_names.value(row));
}

void bgMusicUi::showTimeText()
{
    if (QListWidgetItem* item = m_ui->listWidget->item(m_playingRow))
        item->setText(m_names.value(m_playingRow) + QStringLiteral("\t\t") + timeText(m_elapsed));
}

void bgMusicUi::slot_btnStartClick()
{
    AudioMgr* audio = m_services.audio();
    if (m_playing) {
        setRowHighlight(m_playingRow, false);
        if (audio)
            audio->stopPlayMusic();
        m_timer->stop();
        resetRowText(m_playingRow);
        m_elapsed = 0;
        m_playingRow = -1;
    } else {
        const int current = m_ui->listWidget->currentRow();
        setRowHighlight(current, true);
        QListWidgetItem* item = m_ui->listWidget->currentItem();
        if (!item)
            item = m_ui->listWidget->item(0);
        // The piece's name, not the time text a former play left on the row.
        const QString name = item ? m_names.value(m_ui->listWidget->row(item)) : QString();
        if (audio && item)
            audio->startPlayMusic(name, m_ui->slid_voice->value());
        m_timer->stop();
        m_elapsed = 0;
        resetRowText(m_playingRow);
        m_playingRow = current;
        if (m_playingRow >= 0)
            m_timer->start(kTickMs);
        showTimeText();
    }
    setPlaying(!m_playing);
}

void bgMusicUi::slot_getPlayMusicVolumn(int volumn)
{
    const QSignalBlocker block(m_ui->slid_voice);
    m_ui->slid_voice->setValue(m_playing ? volumn : kIdleVolume);
}

void bgMusicUi::slot_getPlayMusic(std::string strName)
{
    const QString name = QString::fromUtf8(strName.data(), static_cast<int>(strName.size()));
    for (int row = 0; row < m_ui->listWidget->count(); ++row) {
        if (m_names.value(row) != name)
            continue;
        m_ui->listWidget->setCurrentRow(row);
        m_ui->listWidget->item(row)->setSelected(true);
        setRowHighlight(row, true);
        setPlaying(true);
        m_timer->start(kTickMs);
        m_playingRow = row;
        showTimeText();
        return;
    }
    setPlaying(false);
    m_playingRow = -1;
}

void bgMusicUi::slot_volumnChange(int volumn)
{
    if (!m_playing)
        return;
    if (AudioMgr* audio = m_services.audio())
        audio->setPlayMusicVolumn(volumn);
}

void bgMusicUi::slot_itemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    m_timer->stop();
    resetRowText(m_playingRow);
    m_elapsed = 0;
    setRowHighlight(m_playingRow, false);
    m_playingRow = m_ui->listWidget->row(item);
    setRowHighlight(m_playingRow, true);
    if (AudioMgr* audio = m_services.audio())
        audio->startPlayMusic(m_names.value(m_playingRow), m_ui->slid_voice->value());
    setPlaying(true);
    m_timer->start(kTickMs);
    showTimeText();
}

void bgMusicUi::slot_currentRowChanged(int currentRow)
{
    const bool any = m_ui->listWidget->count() > 0;
    m_ui->btn_start->setEnabled(any);
    if (!any) {
        setPlaying(false);
        return;
    }
    if (QListWidgetItem* item = m_ui->listWidget->item(currentRow))
        item->setSelected(true);
}

void bgMusicUi::slot_actorChanged(short terminalId, char, char)
{
    CMemberMgr* members = m_services.members();
    if (!members || terminalId != members->getMyTermID())
        return;
    if (!members->isPresenter() && !members->isHost())
        close();
}

void bgMusicUi::slot_OnOk()
{
    close();
}

void bgMusicUi::updateTime()
{
    ++m_elapsed;
    showTimeText();
}
