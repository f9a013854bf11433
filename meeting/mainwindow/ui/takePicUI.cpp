/*
 * Shows the local camera in a dialog and hands its tile to KVideoUiControl to be saved or made
 * into a document. The constructor builds the widgets, asks for the tile and starts the camera;
 * the destructor stops it. g_takePicUI is shared by instance() and current(), and is cleared when
 * its dialog is destroyed, so the next instance() call builds a new one.
 */
#include "meeting/mainwindow/ui/takePicUI.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VideoMgr.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Owns nothing: the dialog deletes itself on closing, and its destructor resets this pointer.
takePicUI* g_takePicUI = nullptr;
constexpr signed char kOwnCamera = 1;

} // namespace

// The parent counts only when a dialog is built; an open dialog keeps the one it has.
takePicUI* takePicUI::instance(QWidget* parent)
{
    if (!g_takePicUI)
        g_takePicUI = new takePicUI(parent);
    return g_takePicUI;
}

takePicUI* takePicUI::current()
{
    return g_takePicUI;
}

takePicUI::takePicUI(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    // Registers a dialog that was constructed directly too, so current() finds it. An earlier
    // dialog keeps its place.
    if (!g_takePicUI)
        g_takePicUI = this;
    initUi();
    connectButtons();
}

takePicUI::~takePicUI()
{
    // A second dialog must not clear the pointer to the first.
    if (g_takePicUI == this)
        g_takePicUI = nullptr;
    if (VideoMgr* video = videoModule())
        video->stopLocalSetting();
}

void takePicUI::initUi()
{
    auto* title = new StandardTitleBar(this, 1);
    setTitleBar(title, true);

    auto* content = new QWidget(this);
    content->setObjectName("takePic");
    content->resize(816, 443);
    content->setAcceptDrops(true);
    content->setWindowTitle(tr("Photo preview"));
    auto* row = new QHBoxLayout(content);
    row->setObjectName("horizontalLayout_2");
    m_group = new QGroupBox(tr("Local video"), content);
    m_group->setObjectName("groupBox");
    m_group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* groupRow = new QHBoxLayout(m_group);
    groupRow->setObjectName("horizontalLayout");
    groupRow->setSpacing(2);
    groupRow->setContentsMargins(2, 2, 2, 2);
    m_picWid = new QWidget(m_group);
    m_picWid->setObjectName("picWid");
    m_picWid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Equal minimum and maximum sizes fix the picture at 640 x 400, whatever the size of the
    // dialog.
    m_picWid->setMinimumSize(640, 400);
    m_picWid->setMaximumSize(640, 400);
    groupRow->addWidget(m_picWid);
    row->addWidget(m_group);

    auto* buttons = new QWidget(content);
    buttons->setObjectName("tb_wid");
    auto* column = new QVBoxLayout(buttons);
    column->setObjectName("verticalLayout");
    column->setSpacing(2);
    column->setContentsMargins(2, 6, 2, 2);
    m_save = new QPushButton(tr("Save to file"), buttons);
    m_save->setObjectName("btn_Save");
    m_createDoc = new QPushButton(tr("New presentation"), buttons);
    m_createDoc->setObjectName("btn_CDoc");
    m_createDoc->setToolTip(tr("Create doc presentation by photo"));
    m_error = new QLabel(buttons);
    m_error->setObjectName("l_err");
    // The label takes the spare height, which keeps "Close" at the bottom of the column.
    m_error->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_error->setMinimumSize(0, 0);
    m_error->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_error->setWordWrap(true);
    m_close = new QPushButton(tr("Close"), buttons);
    m_close->setObjectName("btn_Close");
    m_close->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_createDoc),
                       static_cast<QWidget*>(m_error), static_cast<QWidget*>(m_close)})
        column->addWidget(w);
    row->addWidget(buttons);
    QMetaObject::connectSlotsByName(content);

    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);
    // Closing destroys the dialog, and with it the camera use ends. A pointer from instance() must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The layout has not run yet, so the fixed minimum is read instead of the widget's present
    // size.
    m_pictureSize = m_picWid->minimumSize();

    auto* members = dynamic_cast<CMemberMgr*>(ModuleRegistry::instance().model(MODULE_MEMBER));
    // Without a member module the tile is requested for terminal 0.
    const short ownTermId = members ? members->getMyTermID() : 0;
    if (KVideoUiControl* videoUi = KVideoUiControl::instance()) {
        m_tile = videoUi->createVideoUI(KVideoUiControl::SettingsPreview, m_picWid, ownTermId, kOwnCamera);
        // The tile is in no layout, so it has to be sized by hand.
        if (m_tile)
            m_tile->resize(m_pictureSize);
    }
    // Matched by stopLocalSetting() in the destructor, also when no tile could be made.
    if (VideoMgr* video = videoModule())
        video->startLocalSetting();
}

void takePicUI::connectButtons()
{
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_createDoc, &QPushButton::clicked, this, &takePicUI::on_createWb);
    connect(m_save, &QPushButton::clicked, this, &takePicUI::on_saveAs);
}

void takePicUI::tellNoPicture()
{
    ZTMsgBox::information(this, tr("Tip"), tr("There is no video image!"));
}

void takePicUI::on_createWb()
{
    KVideoUiControl* videoUi = KVideoUiControl::instance();
    // The tests run left to right, so the call is made only with a tile and a control. A false
    // result gives the same message as a missing tile.
    if (!m_tile || !videoUi || !videoUi->createDocFromTile(m_tile))
        tellNoPicture();
}

void takePicUI::on_saveAs()
{
    KVideoUiControl* videoUi = KVideoUiControl::instance();
    if (!m_tile || !videoUi || !videoUi->savePictureOfTile(m_tile))
        tellNoPicture();
}
