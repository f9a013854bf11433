/*
 * Collects a problem description with pictures and a contact, and sends it two ways: as plain text
 * through the member module, and as a report with compressed pictures through the submit service.
 * The hint stands in the description box as ordinary text, so the focus handling, the screenshot
 * insertion and the submission each compare against it. Submitting hides the dialog, shows the
 * confirmation and then closes it, and closing deletes it. instance() hands out one shared dialog
 * through a global pointer that the destructor clears.
 */
#include "meeting/mainwindow/ui/HelpErrReportDlag.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/ScreenCaptureTool.h"
#include "meeting/core/report/LogRWTF.h"
#include "meeting/mainwindow/forms/ui_HelpErrForm.h"
#include "meeting/mainwindow/ui/FeedbackResReportDlag.h"
#include "meeting/widgets/IMTexthEdit.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"
#include "platform/NetworkIdentity.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <QUrl>

namespace {

HelpErrReportDlag* g_helpErrReportDlag = nullptr;

constexpr int kPictureZlibLevel = 6;

// The file a picture of the description names, canonical, when it is a regular file
// directly in the text box's Tmp folder, where screenshots and pasted pictures are saved;
// empty for anything else: a picture named by pasted text could point anywhere on the disk.
QString pictureFile(const QString& name)
{
    const QUrl url(name);
    if (!url.isLocalFile())
        return QString();
    // The canonical path resolves links and dot segments and is empty for a missing file. So
    // Tmp/../a.png compares by its real folder and is refused, and so is a picture in a subfolder
    // of Tmp, because the folder must match exactly.
    const QFileInfo file(QFileInfo(url.toLocalFile()).canonicalFilePath());
    const QString tmp = QFileInfo(IMTexthEdit::getTmpDir()).canonicalFilePath();
    if (file.filePath().isEmpty() || tmp.isEmpty() || !file.isFile() || file.absolutePath() != tmp)
        return QString();
    // Only a picture: another file lying in Tmp (a received document, the chat history)
    // never goes out with the report.
    if (!IMTexthEdit::isImageFile(file.filePath()) || QImageReader(file.filePath()).format().isEmpty())
        return QString();
    return file.filePath();
}

} // namespace

HelpErrReportDlag::Services HelpErrReportDlag::Services::program()
{
    Services s;
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    s.meetId = [] {
        CLoginMgr* login = loginModule();
        return login ? login->getMeetID() : 0;
    };
    s.capture = [](QWidget* minimise) {
        ScreenCaptureTool* tool = ScreenCaptureTool::instance();
        if (!tool) {
            zlog::Main.warning("screenshot unavailable: no screen-capture tool");
            return QImage();
        }
        // Hidden rather than minimised: a window manager minimises a dialog together with
        // the main window it belongs to, and the picture would show the bare desktop.
        const bool shown = minimise && minimise->isVisible();
        // Only a window that was visible is hidden and shown again; one hidden beforehand stays
        // hidden.
        if (shown)
            minimise->hide();
        const QImage image = tool->catchScreenImage(nullptr, minimise, true);
        if (shown)
            minimise->show();
        return image;
    };
    s.submit = [](logRsp::userReport* report) { emit logRWTF::instance()->s_userRsp(report); };
    s.tip = [](QWidget* parent, const QString& text) {
        ZTMsgBox::information(parent, HelpErrReportDlag::tr("Tips"), text, ZTMsgBox::Ok);
    };
    s.confirmSent = [](QWidget* parent) { FeedbackResReportDlag(parent).exec(); };
    return s;
}

HelpErrReportDlag* HelpErrReportDlag::instance(QWidget* parent)
{
    // The parent counts only when the dialog is created; later calls return the existing dialog
    // whatever parent they pass.
    if (!g_helpErrReportDlag)
        g_helpErrReportDlag = new HelpErrReportDlag(parent);
    return g_helpErrReportDlag;
}

HelpErrReportDlag* HelpErrReportDlag::current()
{
    // Never creates a dialog: null when none is registered.
    return g_helpErrReportDlag;
}

QString HelpErrReportDlag::hintText()
{
    return tr(
        "You can describe the problem you meet, you can also directly screenshot, or paste pictures, thank "
        "you! (if your questions or suggestions are adopted, we will provide you a small gift)\n");
}

HelpErrReportDlag::HelpErrReportDlag(QWidget* parent, Services services)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_ui(std::make_unique<Ui_HelpErrForm>()), m_services(std::move(services))
{
    const QIcon icon(":/Res/errReport32.png");
    setWindowIcon(icon);
    setTitleBar(new StandardTitleBar(this, 7), true);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    setRejectAcceptEnabled(true, true);

    m_ui->inputInformation->setPlainText(hintText());
    m_ui->inputInformation->setAcceptRichText(true);
    m_ui->inputInformation->setReadOnly(false);
    // With the hint selected, the first typed text replaces it.
    m_ui->inputInformation->selectAll();
    m_ui->inputInformation->installEventFilter(this);
    // Focus starts in the contact field; in the description box it would trigger the event filter
    // and wipe the hint before the user has read it.
    m_ui->lineEdit->setFocus();

    connect(m_ui->getPicButton, &QToolButton::clicked, this, &HelpErrReportDlag::catchScreenBtnClicked);
    connect(m_ui->saveButton, &QToolButton::clicked, this, &HelpErrReportDlag::subMitSlot);
}

HelpErrReportDlag::~HelpErrReportDlag()
{
    // Only the registered dialog resets the pointer, so destroying a separately built one leaves
    // the shared one reachable.
    if (g_helpErrReportDlag == this)
        g_helpErrReportDlag = nullptr;
}

void HelpErrReportDlag::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Deferred, because the close event and its callers are still running on this object. The next
    // instance() call after the deletion builds a fresh dialog.
    deleteLater();
}

bool HelpErrReportDlag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->inputInformation) {
        // Only an untouched hint is cleared, and only a completely empty box gets it back. A box
        // holding just spaces keeps them; subMitSlot refuses it through its trimmed check.
        if (event->type() == QEvent::FocusIn && m_ui->inputInformation->toPlainText() == hintText())
            m_ui->inputInformation->clear();
        else if (event->type() == QEvent::FocusOut && m_ui->inputInformation->toPlainText().isEmpty())
            m_ui->inputInformation->setPlainText(hintText());
    }
    return QNoNCDialog::eventFilter(watched, event);
}

void HelpErrReportDlag::catchScreenBtnClicked()
{
    // A null image means that there was no capture tool or that no picture was taken, and the
    // description stays as it is.
    const QImage image = m_services.capture(this);
    if (image.isNull())
        return;
    // The picture must be a file in the Tmp folder, since pictureFile accepts nothing from
    // elsewhere when the report is built.
    const QString path = IMTexthEdit::saveTmpImage(image);
    if (path.isEmpty()) {
        zlog::IM.warning("catchScreen save image %s fail.", "Tmp");
        return;
    }
    IMTexthEdit* box = m_ui->inputInformation;
    box->moveCursorToEnd();
    // The button can be used without the box ever having had the focus, so the hint may still be
    // there and would otherwise be sent as part of the description.
    if (box->toPlainText() == hintText())
        box->clear();
    const QString url = QUrl::fromLocalFile(path).toString();
    box->insertPlainText("\n");
    box->insertHtml(QStringLiteral("<img src=\"%1\"/>").arg(url.toHtmlEscaped()));
    box->replaceImg(url);
    box->insertPlainText("\n");
    box->setFocus();
}

QString HelpErrReportDlag::reportText(QStringList& files) const
{
    // Walks the document run by run, a run being text of one format, and ends each with a newline.
    // The text "a", a picture p.png and the text "b" give "a", then JPG;p.png between two 0x01
    // characters, then "b", each on its own line. A line with one bold word in the middle becomes
    // three lines.
    QString text;
    const QTextDocument* doc = m_ui->inputInformation->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                text += fragment.text() + QLatin1Char('\n');
                continue;
            }
            const QString file = pictureFile(format.toImageFormat().name());
            // A refused picture leaves neither a marker in the text nor an entry in the list.
            if (file.isEmpty())
                continue;
            // The same file is listed once per appearance; subMitSlot drops the repeats, while the
            // text keeps every marker.
            files.append(file);
            text += QChar(0x01) + QStringLiteral("JPG;") + QFileInfo(file).fileName() + QChar(0x01) +
                    QLatin1Char('\n');
        }
    }
    return text;
}

void HelpErrReportDlag::subMitSlot()
{
    const QString description = m_ui->inputInformation->toPlainText();
    const QString contact = m_ui->lineEdit->text();
    // A description made of one picture passes, because Qt's plain text holds a placeholder
    // character for it that trimming does not remove.
    if (description.trimmed().isEmpty() || description == hintText()) {
        m_services.tip(this, tr("Before you submit, you should input problem description first, thank you!"));
        return;
    }
    if (contact.isEmpty()) {
        m_services.tip(this,
                       tr("Before you submit, you should input your contact information first, thank you!"));
        return;
    }
    // A missing member module costs only the plain-text feedback and the terminal id, which
    // becomes 0; the full report still goes out.
    CMemberMgr* members = m_services.members();
    if (members)
        members->sendFeedback(description.toStdString(), contact.toStdString());
    else
        zlog::Main.warning("feedback not sent to the server: member module unavailable");

    QStringList pictures;
    auto* report = new logRsp::userReport;
    report->description = reportText(pictures);
    report->version = getClientVersion();
    report->meetId = m_services.meetId();
    report->termId = members ? members->getMyTermID() : 0;
    // Room for the longest dotted IPv4 address, 15 characters, and for a MAC address of 17, each
    // with its terminating zero.
    char ip[16] = {};
    char mac[18] = {};
    // The MAC address is looked up for the address just found; if either call fails, the client
    // field stays empty and the report is sent all the same.
    if (getLocalIPAddr(ip) && getMacAddr(ip, mac))
        report->client = QString::fromLatin1(mac);
    report->ip = QString::fromLatin1(ip);
    report->time = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    report->contact = contact;
    QSet<QString> added;
    for (const QString& picture : std::as_const(pictures)) {
        // A picture counts as added only after it was read and compressed, so one that failed is
        // tried again at its next appearance. A failure skips that picture, not the report.
        if (added.contains(picture))
            continue;
        QFile file(picture);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        logRsp::reportPic pic;
        pic.name = QFileInfo(picture).fileName();
        pic.format = QStringLiteral("JPG");
        const int rc = zlibCompress(file.readAll(), pic.data, kPictureZlibLevel);
        if (rc != 0) {
            zlog::Main.error("compress userreport pic dat failled! err:%d", rc);
            continue;
        }
        added.insert(picture);
        report->pics.append(pic);
    }
    // The report is handed over as a raw pointer, and the dialog neither uses nor deletes it
    // afterwards.
    m_services.submit(report);
    hide();
    // The short delay lets this slot return and the dialog disappear before the confirmation opens
    // its own event loop. Bound to the dialog, the call is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(10, this, &HelpErrReportDlag::feedbackRes);
}

void HelpErrReportDlag::feedbackRes()
{
    m_services.confirmSent(this);
    // Runs after the confirmation was dismissed, since that one uses this dialog as its parent;
    // closeEvent then schedules the deletion.
    close();
}
