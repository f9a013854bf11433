/*
 * Builds the dialog that says the system is muted and lets the user unmute the audio device or
 * leave it muted. instance hands out one shared dialog, creating it when none exists, and leaves
 * showing it to the caller. The device named at creation is the one DisMute acts on.
 */
#include "meeting/members/ui/MutePrompt.h"

#include "meeting/core/base/AudioDeviceControl.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Becomes null by itself when the dialog is destroyed, for example with its parent, so instance
// then builds a new one instead of returning a dangling pointer.
QPointer<MutePrompt> g_prompt;
}

MutePrompt::MutePrompt(const QString& deviceName, QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_device(deviceName)
{
    setWindowTitle(tr("Mute prompt"));
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("MutePromt");
    content->resize(523, 200);
    auto* row = new QHBoxLayout(content);
    row->setObjectName("horizontalLayout_3");
    auto* picture = new QLabel(content);
    picture->setObjectName("label");
    picture->setPixmap(QPixmap(":/Res/windows-mute.png"));
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(picture);
    auto* right = new QWidget(content);
    right->setObjectName("widget_4");
    auto* column = new QVBoxLayout(right);
    column->setObjectName("verticalLayout_2");
    auto* text = new QLabel(right);
    text->setObjectName("label_2");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    text->setText(
        tr("<h2><font color = red>Tips:</font></h2> The system has been muted, please click the \"turn "
           "off\" button  below to close it."));
    column->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("horizontalLayout_2");
    m_ok = new QPushButton(tr("turn off"), right);
    m_ok->setObjectName("butOk");
    m_cancel = new QPushButton(tr("cancel"), right);
    m_cancel->setObjectName("butCal");
    buttons->addWidget(m_ok);
    // The expanding spacer pushes the two buttons to opposite ends of the row.
    buttons->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    row->addWidget(right, 1);
    setContentWidget(content, true);
    // Cancel only closes the window and leaves the device's mute state untouched.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ok, &QPushButton::clicked, this, &MutePrompt::DisMute);
}

MutePrompt::~MutePrompt() = default;

// The arguments matter only when a dialog is created; while one exists it is returned with the
// device and parent it already has.
MutePrompt* MutePrompt::instance(const QString& deviceName, QWidget* parent)
{
    if (!g_prompt)
        g_prompt = new MutePrompt(deviceName, parent);
    return g_prompt;
}

void MutePrompt::DisMute()
{
    setAudioDevMute(false, m_device);
    close();
}
