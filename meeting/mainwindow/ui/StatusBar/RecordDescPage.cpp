/*
 * A tool-tip window that follows the mouse over its owner strip: an event filter on the owner and
 * the window's own enter and leave events feed one single-shot timer, which shows or hides it 200
 * ms later. Its texts are pulled from the owner's recorder and state by updateInfo, on showing and
 * whenever the owner calls it.
 */
#include "meeting/mainwindow/ui/StatusBar/RecordDescPage.h"

#include "meeting/mainwindow/ui/StatusBar/RecordPage.h"
#include "platform/TextHelpers.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QWidget* row(QWidget* parent, const char* name, QLabel* caption, QLabel* value, QToolButton* button)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setMinimumHeight(22);
    w->setMaximumHeight(22);
    auto* layout = new QHBoxLayout(w);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    caption->setParent(w);
    value->setParent(w);
    value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(caption);
    layout->addWidget(value);
    if (button) {
        button->setParent(w);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(80);
        layout->addWidget(button);
    }
    return w;
}

// Made without a parent; row() adopts the label.
QLabel* named(const char* name, const QString& text = {})
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

} // namespace

RecordDescPage::RecordDescPage(RecordPage* owner)
    : QDialog(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_owner(owner)
{
    setObjectName("RecordDescPage");
    auto* config = new QToolButton;
    config->setObjectName("configBtn");
    config->setText(tr("Config..."));
    auto* open = new QToolButton;
    open->setObjectName("openFileBtn");
    open->setText(tr("Open dir"));
    m_status = named("labelStatus");
    m_time = named("labelTime");
    m_fileSize = named("labelFileSZ");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(row(this, "widget_2", named("label1", tr("Record status: ")), m_status, nullptr));
    layout->addWidget(row(this, "widget_3", named("label2", tr("Record time: ")), m_time, config));
    layout->addWidget(row(this, "widget_4", named("label3", tr("Record file: ")), m_fileSize, open));
    setTabOrder(config, open);

    owner->installEventFilter(this);
    m_timer.setSingleShot(true);
    // Three rows of 22 plus margins of 6 above and below make 78, which fits the 80.
    setFixedSize(200, 80);
    connect(&m_timer, &QTimer::timeout, this, &RecordDescPage::slot_Timeout);
    connect(open, &QToolButton::clicked, this, &RecordDescPage::s_OpenVideoFile);
    connect(config, &QToolButton::clicked, this, &RecordDescPage::s_Config);
}

QString RecordDescPage::sizeText(int64_t bytes)
{
    return QString::asprintf("%.1fMB", double(bytes) / 1048576.0);
}

void RecordDescPage::showPopup()
{
    if (!QApplication::activeWindow())
        return;
    const QPoint corner = m_owner->mapToGlobal(QPoint(m_owner->width(), 0));
    // Puts the bottom right corner on the strip's top right one: with that at (1300, 700) and a
    // size of 200 by 80 the window goes to (1100, 620).
    move(corner - QPoint(width(), height()));
    updateInfo();
    show();
    // Also called by the owner when a recording ends; a hide still pending from the mouse must not
    // close the window just opened.
    m_timer.stop();
}

void RecordDescPage::updateInfo()
{
    MeetRecord* recorder = m_owner->recorder();
    const int64_t size = recorder ? recorder->recordFileSize() : 0;
    QString status;
    // The numbers are RecordPage's states. Idle reads as Stopped when the recorder reports a file
    // size above 0, and as Un-recording otherwise.
    switch (m_owner->state()) {
    case 0:
        status = size > 0 ? tr("Stopped") : tr("Un-recording");
        break;
    case 1:
    case 2:
        status = tr("Recording");
        break;
    case 3:
        status = tr("Pausing");
        break;
    case 4:
        status = tr("Stopping");
        break;
    default:
        break;
    }
    m_status->setText(status);
    m_time->setText(secondsToTimeText(recorder ? recorder->recordedSeconds() : 0));
    m_fileSize->setText(sizeText(size));
}

void RecordDescPage::schedule(bool show)
{
    m_pendingShow = show;
    // Starting again restarts the one timer, so the last wish wins: enter at 0 ms and leave at 100
    // ms gives a single hide at 300 ms, and the window never appears.
    m_timer.start(200);
}

void RecordDescPage::slot_Timeout()
{
    if (m_pendingShow)
        showPopup();
    else
        hide();
}

bool RecordDescPage::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_owner) {
        if (e->type() == QEvent::Enter)
            schedule(true);
        else if (e->type() == QEvent::Leave)
            schedule(false);
    }
    return QDialog::eventFilter(watched, e);
}

void RecordDescPage::enterEvent(QEnterEvent* e)
{
    // Moving from the strip onto the window has just scheduled a hide; stopping it keeps the
    // buttons within reach.
    m_timer.stop();
    QDialog::enterEvent(e);
}

void RecordDescPage::leaveEvent(QEvent* e)
{
    schedule(false);
    QDialog::leaveEvent(e);
}
