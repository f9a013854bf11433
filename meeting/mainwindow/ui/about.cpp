#include "meeting/mainwindow/ui/about.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/mainwindow/forms/ui_AboutForm.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "platform/FileHelpers.h"
#include "platform/TextHelpers.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

namespace {

constexpr int kShowStartParameters = 1011;
constexpr int kServiceAccessCode = 2040;
const char kDefaultAccessCode[] = "ZTMGR";

about* g_about = nullptr;

} // namespace

about* about::instance(QWidget* parent)
{
    if (!g_about)
        g_about = new about(parent);
    return g_about;
}

about* about::current()
{
    return g_about;
}

about::about(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_ui(std::make_unique<Ui_AboutForm>())
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);
    setAttribute(Qt::WA_DeleteOnClose);

    const OemInfo& oem = OemInfo::instance();
    const QString product = oem.productName();
    m_ui->label_pic->setPixmap(oem.appIcon().pixmap(256, 256));
    setWindowTitle(tr("About ") + product);
    m_ui->label_asn->setText(product);
    m_ui->label_ver->setText(tr("Version: ") + getShownVersion());
    const QString host = oem.webHost().toHtmlEscaped();
    m_ui->label_w->setText(QStringLiteral("<a href= \"http://%1\">%1</a>").arg(host));
    m_ui->label_w->setTextFormat(Qt::RichText);
    m_ui->label_w->setOpenExternalLinks(false);
    m_ui->label_copy->setText(oem.company());

    if (getAppDataSaveFile()->getInt(kShowStartParameters, 0) > 0)
        m_ui->textState->setPlainText(getExeDir() + "\r\n\r\n" + startParametersText());
    else
        m_ui->textState->setPlainText(product + " use the QT open source code\n" + product +
                                      " use the ffmpeg open source code");

    // The built-in code is only the default: a site may change it or switch the entry off.
    m_accessCode =
        getAppDataSaveFile()->getStringOr(kServiceAccessCode, QString::fromLatin1(kDefaultAccessCode));

    connect(m_ui->label_w, &QLabel::linkActivated, this, &about::slot_linkClick);
    connect(m_ui->pushButton, &QPushButton::clicked, this, &about::close);
    connect(m_ui->pushButton, &QPushButton::clicked, this, &about::slot_logoClick);
    m_ui->textState->installEventFilter(this);
}

about::~about()
{
    if (g_about == this)
        g_about = nullptr;
}

void about::slot_linkClick(const QString& link)
{
    QString address = link.trimmed();
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("http://"));
    QDesktopServices::openUrl(QUrl(address));
}

void about::slot_logoClick() {}

bool about::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->textState && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_keys.append(QChar(static_cast<char16_t>(key->key() & 0xFFFF)));
        if (!m_accessCode.isEmpty() && m_keys == m_accessCode.toUpper()) {
            ActionMgr::instance().setServiceMode(true);
            CToolTip::showTipNear(this, m_ui->textState, tr("Success!"), ToolTipParam());
        }
    }
    return QNoNCDialog::eventFilter(watched, event);
}
