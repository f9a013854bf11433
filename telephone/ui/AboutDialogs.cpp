/*
 * Builds two dialogs in code and fills them in their constructors, so their texts are fixed when
 * they are created. The first is found through a file-wide pointer that instance() sets and the
 * destructor clears. It deletes itself on closing, while the second is left to its creator. Clicks
 * on the link and the button arrive through signals connected at the end of the first constructor.
 */
#include "telephone/ui/AboutDialogs.h"

#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"
#include "platform/TextHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace telcon {

namespace {

// Cleared by the destructor, so it does not outlive the box it points to. It has no lock: use it
// from the GUI thread.
about* g_consoleAbout = nullptr;

QLabel* placedLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

} // namespace

// While a box is open, parent is ignored. The caller still has to show the result.
about* about::instance(QWidget* parent)
{
    if (!g_consoleAbout)
        g_consoleAbout = new about(parent);
    return g_consoleAbout;
}

about* about::current()
{
    return g_consoleAbout;
}

// Create it with new: WA_DeleteOnClose deletes the box when it closes, which must not happen to
// one on the stack. A box built without instance() is unknown to current().
about::about(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("AboutForm");
    content->setFixedSize(400, 250);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->setContentsMargins(2, 0, 6, 0);
    auto* facts = new QWidget(content);
    facts->setObjectName("widget_2");
    facts->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    facts->setMinimumHeight(140);
    label_asn = placedLabel(facts, "label_asn", QRect(164, 6, 225, 41));
    label_asn->setFont(QFont(QStringLiteral("MS Serif"), 20));
    label_asn->setStyleSheet(QStringLiteral("color:#0000ff;"));
    label_asn->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_ver = placedLabel(facts, "label_ver", QRect(170, 48, 213, 16));
    label_w = placedLabel(facts, "label_w", QRect(172, 96, 217, 16));
    label_w->setTextFormat(Qt::RichText);
    // With its own opening switched off, the label emits linkActivated, which brings the click to
    // slot_linkClick().
    label_w->setOpenExternalLinks(false);
    label_w->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label_copy = placedLabel(facts, "label_copy", QRect(172, 116, 223, 16));
    label_pic = placedLabel(facts, "label_pic", QRect(10, 10, 128, 128));
    label_pic->setFixedSize(128, 128);
    label_pic->setScaledContents(true);
    textState = new QTextEdit(facts);
    textState->setObjectName("textState");
    // Fits the fixed form: 1 + 391 = 392 is the width 400 less the margins 2 and 6, and 148 + 61 =
    // 209 stays within the 210 left above the button row of 40.
    textState->setGeometry(1, 148, 391, 61);
    textState->setReadOnly(true);
    column->addWidget(facts);
    auto* buttonRow = new QWidget(content);
    buttonRow->setObjectName("widget");
    buttonRow->setFixedHeight(40);
    auto* row = new QHBoxLayout(buttonRow);
    row->setContentsMargins(0, 0, 20, 0);
    row->addStretch(1);
    pushButton = new QPushButton(tr("OK"), buttonRow);
    pushButton->setObjectName("pushButton");
    row->addWidget(pushButton);
    column->addWidget(buttonRow);
    content->setWindowTitle(tr("About"));
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);
    setAttribute(Qt::WA_DeleteOnClose);

    const OemInfo& oem = OemInfo::instance();
    const QString product = oem.productName();
    setWindowTitle(tr("About ") + product);
    label_pic->setPixmap(oem.appPixmap(256, 256));
    label_asn->setText(product);
    label_ver->setText(tr("Version: ") + getShownVersion());
    // Escaped because it becomes part of the link's markup; arg() puts it into both %1 places,
    // target and text.
    const QString host = escapeRichText(oem.webHost());
    label_w->setText(QStringLiteral("<a href=\"http://%1\">%1</a>").arg(host));
    label_copy->setText(oem.company());
    textState->setPlainText(product + tr(" use the QT open source code") + "\n" + product +
                            tr(" use the ffmpeg open source code"));

    connect(label_w, &QLabel::linkActivated, this, &about::slot_linkClick);
    // Closing deletes through deleteLater(), so the box still exists when the second slot runs
    // after close().
    connect(pushButton, &QPushButton::clicked, this, &about::close);
    connect(pushButton, &QPushButton::clicked, this, &about::slot_logoClick);
}

// The comparison keeps a box built without instance() from clearing the pointer to another one.
about::~about()
{
    if (g_consoleAbout == this)
        g_consoleAbout = nullptr;
}

void about::slot_linkClick(const QString& link)
{
    openUrlInBrowser(link);
}

AboutDlg::AboutDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("aboutDlg");
    content->setFixedSize(559, 250);
    auto* column = new QVBoxLayout(content);
    m_text = new QTextEdit(content);
    m_text->setObjectName("textEdit");
    m_text->setReadOnly(true);
    column->addWidget(m_text);
    content->setWindowTitle(tr("About the meeting"));
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);
    m_text->setPlainText(supportText());
}

// Tests the opposite of the condition in ConfInfo::aboutSlot(), so the box opened there carries
// the start parameters. With 0 or no stored value the text is the folder alone.
QString AboutDlg::supportText()
{
    QString text = getExeDir() + "\n\n";
    if (getAppDataSaveFile()->getInt(AppData::showZTMTStr, 0) > 0)
        text += startParametersText();
    return text + "\n\n";
}

} // namespace telcon
