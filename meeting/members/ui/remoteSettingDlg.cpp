#include "meeting/members/ui/remoteSettingDlg.h"

#include "meeting/members/ui/RtabAudio.h"
#include "meeting/members/ui/RtabVideo.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

remoteSettingDlg* g_remoteSettingDlg = nullptr;

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    return named(new QLabel(text, parent), name);
}

} // namespace

remoteSettingDlg* remoteSettingDlg::instance(short termId, QWidget* parent)
{
    if (!g_remoteSettingDlg)
        g_remoteSettingDlg = new remoteSettingDlg(termId, parent);
    return g_remoteSettingDlg;
}

remoteSettingDlg::remoteSettingDlg(short termId, QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_termId(termId)
{
    initUi();
    connectButtons();
}

remoteSettingDlg::~remoteSettingDlg()
{
    if (g_remoteSettingDlg == this)
        g_remoteSettingDlg = nullptr;
    delete m_tabs[0];
    delete m_tabs[1];
}

void remoteSettingDlg::initUi()
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    m_content = new QWidget(this);
    buildForm(m_content);
    setContentWidget(m_content, true);
    setWindowTitle(m_content->windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabs[0] = new RtabAudio(this, m_termId);
    m_tabs[1] = new RtabVideo(this, m_termId);
    control<QTabWidget>("tabWidget")->setCurrentIndex(0);
}

void remoteSettingDlg::buildForm(QWidget* content)
{
    content->setObjectName(QStringLiteral("remoteSetting"));
    content->setWindowTitle(QStringLiteral("remote setting"));
    content->resize(450, 352);
    content->setFixedWidth(450);
    auto* layout = new QVBoxLayout(content);
    auto* tabs = named(new QTabWidget(content), "tabWidget");
    layout->addWidget(tabs);

    auto* audio = named(new QWidget(tabs), "tab_audio");
    auto* audioLayout = new QVBoxLayout(audio);
    auto* devices = named(new QGroupBox(tr("device selection"), audio), "groupBox");
    auto* devGrid = new QGridLayout(devices);
    devGrid->addWidget(label(devices, "label", tr("input device:")), 0, 0);
    devGrid->addWidget(named(new QComboBox(devices), "QB_inputDev"), 0, 1);
    devGrid->addWidget(label(devices, "label_2", tr("output device:")), 1, 0);
    devGrid->addWidget(named(new QComboBox(devices), "QB_outputDev"), 1, 1);
    devGrid->setColumnStretch(1, 1);
    audioLayout->addWidget(devices);

    auto* params = named(new QGroupBox(tr("parameter setting"), audio), "groupBox_3");
    auto* paramLayout = new QVBoxLayout(params);
    auto* row3 = named(new QWidget(params), "widget_3");
    auto* row3Layout = new QHBoxLayout(row3);
    row3Layout->addWidget(label(row3, "label_4", tr("MIC boost:")));
    row3Layout->addWidget(named(new QCheckBox(row3), "cb_mb"));
    row3Layout->addWidget(label(row3, "l_eDelay", tr("Echo delay:")));
    row3Layout->addWidget(named(new QLineEdit(row3), "lineEdit_delay"));
    row3Layout->addStretch();
    paramLayout->addWidget(row3);
    auto* row7 = named(new QWidget(params), "widget_7");
    auto* row7Layout = new QHBoxLayout(row7);
    row7Layout->addWidget(label(row7, "label_6", tr("Device type:")));
    row7Layout->addWidget(named(new QRadioButton(tr("Output device"), row7), "rbt_p"));
    row7Layout->addWidget(named(new QRadioButton(tr("Headsets device"), row7), "rbt_h"));
    row7Layout->addStretch();
    paramLayout->addWidget(row7);
    auto* row4 = named(new QWidget(params), "widget_4");
    auto* row4Layout = new QHBoxLayout(row4);
    row4Layout->addWidget(label(row4, "label_3", tr("echo cancellation:")));
    auto* echo = named(new QCheckBox(row4), "rb_et");
    echo->setLayoutDirection(Qt::RightToLeft);
    row4Layout->addWidget(echo);
    row4Layout->addStretch();
    paramLayout->addWidget(row4);
    auto* row8 = named(new QWidget(params), "widget_8");
    auto* row8Layout = new QHBoxLayout(row8);
    row8Layout->addWidget(label(row8, "label_7", tr("Play volume:")));
    auto* slider = named(new QSlider(Qt::Horizontal, row8), "horizontalSlider");
    slider->setTickPosition(QSlider::TicksBelow);
    row8Layout->addWidget(slider);
    paramLayout->addWidget(row8);
    audioLayout->addWidget(params);
    tabs->addTab(audio, tr("Audio"));

    auto* camera = named(new QWidget(tabs), "tab_camera");
    auto* cameraLayout = new QVBoxLayout(camera);
    auto* camGroup = named(new QGroupBox(camera), "groupBox_2");
    auto* camRow = new QHBoxLayout(camGroup);
    camRow->addWidget(label(camGroup, "label_5", tr("camera device:")));
    camRow->addWidget(named(new QComboBox(camGroup), "QB_CamareDev"), 1);
    cameraLayout->addWidget(camGroup);
    cameraLayout->addStretch();
    tabs->addTab(camera, tr("Camera"));

    auto* buttons = named(new QWidget(content), "widget");
    auto* row = new QHBoxLayout(buttons);
    row->addStretch();
    row->addWidget(named(new QPushButton(tr("Ok"), buttons), "btn_ok"));
    row->addWidget(named(new QPushButton(tr("Cancel"), buttons), "btn_cancel"));
    layout->addWidget(buttons);
}

void remoteSettingDlg::connectButtons()
{
    connect(control<QPushButton>("btn_ok"), &QPushButton::clicked, this, &remoteSettingDlg::slot_proveApply);
    connect(control<QPushButton>("btn_cancel"), &QPushButton::clicked, this,
            &remoteSettingDlg::slot_rejectApply);
}

void remoteSettingDlg::slot_rejectApply()
{
    close();
}

void remoteSettingDlg::slot_proveApply()
{
    m_tabs[0]->applySetting();
    m_tabs[1]->applySetting();
    close();
}
