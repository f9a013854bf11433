/*
 * Runs one server conversion behind a small dialog. The constructor builds the form and hands the
 * file to m_cover, whose signals then drive the state label until success, failure or a confirmed
 * cancel ends it. m_running ties these paths together: showEnd clears it before the slots call
 * close(), so closeEvent asks its question only while the conversion is still going. Success is
 * passed on as s_covDoc2EmfSvrOk; failure and cancel both emit s_svrTransfFail. The dialog deletes
 * itself on close.
 */
#include "meeting/whiteboard/ui/fileTransfSvr.h"

#include "docconv/service/PagemillTypes.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The dialog built last, not owned; null once that one is gone.
fileTransfSvr* g_current = nullptr;
} // namespace

fileTransfSvr* fileTransfSvr::current()
{
    return g_current;
}

// A cover passed in is used as it is, otherwise the module registry is asked, which may leave
// m_cover null; coverFile and cancelCoverFile are called only behind a check for that.
fileTransfSvr::fileTransfSvr(const TransFileID& fileId, const QString& filePath, const QString& localReason,
                             const DocConverter::ParamDict& params, QWidget* parent, FileSvrCover* cover)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_fileId(fileId),
      m_params(params), m_localReason(localReason), m_filePath(filePath),
      m_cover(cover ? cover : moduleAs<FileSvrCover>(MODULE_FILE_SVRCOVER))
{
    g_current = this;
    setTitleBar(new StandardTitleBar(this, boardsvc::kTitleBarCloseOnly), true);
    buildForm();
    setAttribute(Qt::WA_DeleteOnClose);

    m_localErr->setText(m_localReason);
    m_ok->hide();
    m_cancel->show();
    m_showErrReason->hide();
    m_groupBox->hide();

    m_animation.setLabel(m_state);
    m_animation.setText(tr("Server conversion state: preparing"));
    m_animation.start();
    // The button starts unchecked, so this call hides the reason and fixes the size at 350 by 140.
    slot_showLocalErrReason();

    if (m_cover)
        m_cover->coverFile(m_fileId, m_filePath, m_params);
    connect(m_cancel, &QPushButton::clicked, this, &fileTransfSvr::slot_Cancel);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    connect(m_showErrReason, &QPushButton::clicked, this, &fileTransfSvr::slot_showLocalErrReason);
    if (!m_cover) {
        // Without the module there is nothing to wait for.
        zlog::WhiteBoard.error("server conversion without its module");
        slot_coverfailed(tr("Conversion failed!"));
        return;
    }
    // Failures come either as a code or as text; the code slot turns its number into text and
    // calls the other, so both end the same way.
    connect(m_cover, qOverload<int>(&FileSvrCover::s_coverfailed), this,
            qOverload<int>(&fileTransfSvr::slot_coverfailed));
    connect(m_cover, qOverload<QString>(&FileSvrCover::s_coverfailed), this,
            qOverload<const QString&>(&fileTransfSvr::slot_coverfailed));
    connect(m_cover, &FileSvrCover::s_coverSuccess, this, &fileTransfSvr::slot_coverSuccess);
    connect(m_cover, &FileSvrCover::s_coverStateChange, this, &fileTransfSvr::slot_coverStateChange);
    // Connected after slot_coverSuccess, so with direct delivery the dialog has already closed
    // when this signal goes out; WA_DeleteOnClose defers the deletion, so the sender still exists.
    connect(m_cover, &FileSvrCover::s_coverSuccess, this, &fileTransfSvr::s_covDoc2EmfSvrOk);
}

fileTransfSvr::~fileTransfSvr()
{
    // A newer dialog may have taken the pointer over; only the one still registered clears it.
    if (g_current == this)
        g_current = nullptr;
}

void fileTransfSvr::buildForm()
{
    auto* content = new QWidget(this);
    content->setObjectName("FileTransfSvrUI");
    content->setWindowTitle(tr("Server document conversion"));
    setWindowTitle(content->windowTitle());
    content->resize(473, 217);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(content);
    column->setObjectName("verticalLayout_2");

    auto* stateRow = new QHBoxLayout;
    stateRow->setObjectName("horizontalLayout");
    m_state = new QLabel(tr("Server document conversion state:"), content);
    m_state->setObjectName("l_state");
    // showEnd puts error texts from the conversion into this label; as plain text, markup in them
    // is shown and not rendered.
    m_state->setTextFormat(Qt::PlainText);
    m_state->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stateRow->addWidget(m_state, 0, Qt::AlignLeft | Qt::AlignVCenter);
    stateRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(stateRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName("horizontalLayout_2");
    m_showErrReason = new QPushButton(tr("Show local err reason"), content);
    m_showErrReason->setObjectName("btn_showErrReason");
    m_showErrReason->setCheckable(true);
    buttonRow->addWidget(m_showErrReason);
    buttonRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = new QPushButton(tr("ok"), content);
    m_ok->setObjectName("btn_ok");
    buttonRow->addWidget(m_ok);
    m_cancel = new QPushButton(tr("cancel"), content);
    m_cancel->setObjectName("btn_cancel");
    buttonRow->addWidget(m_cancel);
    column->addLayout(buttonRow);

    m_groupBox = new QGroupBox(tr("Local document conversion failure reason:"), content);
    m_groupBox->setObjectName("groupBox");
    m_groupBox->setFixedHeight(65);
    m_localErr = new QLabel(m_groupBox);
    m_localErr->setObjectName("localErrDescLable");
    m_localErr->setTextFormat(Qt::PlainText);
    // The box has no layout, so the label is placed by hand: 22 + 34 = 56 fits the fixed height of
    // 65.
    m_localErr->setGeometry(12, 22, 429, 34);
    m_localErr->setWordWrap(true);
    column->addWidget(m_groupBox);
    setContentWidget(content, true);
}

void fileTransfSvr::slot_showLocalErrReason()
{
    if (m_showErrReason->isChecked()) {
        m_groupBox->show();
        setFixedSize(350, 210);
    } else {
        m_groupBox->hide();
        setFixedSize(350, 140);
    }
}

void fileTransfSvr::slot_Cancel()
{
    // The close path asks first; only a confirmed close cancels the conversion.
    close();
}

void fileTransfSvr::slot_coverStateChange(FileSvrCover::COVER_INFO coverInfo)
{
    switch (coverInfo.state) {
    case FileSvrCover::CoverUploading:
        // During the upload a percentage, such as 40%, shows progress, so the animation rests; the
        // later states have no figure and start it again.
        m_animation.setText(tr("Server conversion state: Uploading...%1%").arg(coverInfo.progress));
        m_animation.stop();
        break;
    case FileSvrCover::CoverRequested:
        m_animation.setText(tr("Server conversion state: Pending"));
        m_animation.start();
        break;
    case FileSvrCover::CoverConverting:
        m_animation.setText(tr("Server conversion state: Converting"));
        m_animation.start();
        break;
    default:
        break;
    }
}

void fileTransfSvr::showEnd(const QString& text)
{
    m_ok->show();
    m_cancel->hide();
    // The animation was given this same label, so it stops before the end text is written.
    m_animation.stop();
    m_state->setText(text);
    m_running = false;
}

void fileTransfSvr::slot_coverSuccess(DocConverter::DocConvertResponse)
{
    // showEnd comes first: with m_running still set, close() would ask whether to cancel a
    // conversion that has finished.
    showEnd(tr("Server conversion success!"));
    close();
}

void fileTransfSvr::slot_coverfailed(int errCode)
{
    slot_coverfailed(PagemillErrToStr(PagemillRslt::COVER_ERR_DEF(errCode)));
}

void fileTransfSvr::slot_coverfailed(const QString& errInfo)
{
    showEnd(errInfo);
    emit s_svrTransfFail();
    // The dialog is gone once the box's loop runs: take what the box needs first.
    QPointer<QWidget> owner = parentWidget();
    const QString text =
        tr("Server conversion failure(%1), You can use screen sharing instead of document present.")
            .arg(errInfo);
    const QString title = tr("Error");
    // owner turns null if the parent is destroyed during the close, so the box does not get a
    // dangling one.
    close();
    ZTMsgBox::critical(owner, title, text, ZTMsgBox::Yes);
}

void fileTransfSvr::closeEvent(QCloseEvent* e)
{
    if (!m_running) {
        QNoNCDialog::closeEvent(e);
        return;
    }
    // The conversion can end while the question is open. Hence the second look at m_running below:
    // a Yes given too late would otherwise cancel a finished conversion and emit s_svrTransfFail
    // for it.
    const int answer =
        ZTMsgBox::warning(this, tr("Warning"), tr("Are you sure you want to cancel server conversion!"),
                          ZTMsgBox::Yes | ZTMsgBox::No, 0, -1);
    // A question closed without an answer cancels nothing: the conversion goes on in view.
    if (answer != ZTMsgBox::Yes || !m_running) {
        e->ignore();
        return;
    }
    if (m_cover)
        m_cover->cancelCoverFile(m_fileId);
    m_animation.stop();
    m_running = false;
    emit s_svrTransfFail();
    QNoNCDialog::closeEvent(e);
}
