// The two help pages of the console: the operating instructions and the advice for a
// quiet meeting. Both show a fixed page, translated as one text.
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "telephone/ui/CmdHelpDlg.h"
#include "telephone/ui/helpInfDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace telcon {

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint;

// The advice shared by both pages.
const char kAttentionPage[] =
    "<p style=\"margin:0px;\"><span style=\"font-weight:600;\">matters need attention:</span></p>"
    "<p style=\"margin:0px;\">1* Too many people speaking at the same time may introduce a lot noise ,please "
    "control the number of open microphone not more than three;</p>"
    "<p style=\"margin:0px;\"><br /></p>"
    "<p style=\"margin:0px;\">2* The host can initiate mute all when the noise is serious in the meeting "
    ",close "
    "all microphones exception yourself;</p>"
    "<p style=\"margin:0px;\"><br /></p>"
    "<p style=\"margin:0px;\">3* In order to attain the first one, participants can press * 6 to mute, press "
    "* 6 "
    "to apply to speak again;</p>"
    "<p style=\"margin:0px;\"><br /></p>"
    "<p style=\"margin:0px;\">4* Using a hands-free will introduce more noise, please try to avoid;</p>"
    "<p style=\"margin:0px;\"><br /></p>"
    "<p style=\"margin:0px;\">5* The participants in the same room phone too close can produce echo, please "
    "keep "
    "in a little distance</p>"
    "<p style=\"margin:0px;\"><br /></p>"
    "<p style=\"margin:0px;\">6* Please try to choose a quiet environment to attend the meeting;</p>";

QString pageHead()
{
    return QStringLiteral(
        "<html><head><style type=\"text/css\">p, li { white-space: pre-wrap; }</style></head>"
        "<body style=\"font-family:'SimSun'; font-size:9pt; font-weight:400; "
        "font-style:normal;\">");
}

QString commandPage()
{
    const char* steps = QT_TRANSLATE_NOOP(
        "CmdHelpDlg",
        "<p style=\"margin:0px;\"><span style=\"font-size:12px; font-weight:600;\">The step of start a "
        "meeting:</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px; font-weight:600;\"><br /></span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">Step 1: Add members to participating list. "
        "You "
        "can search from contact list, or add members manually.</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">Step 2: Choose the conference host from "
        "the "
        "drop-down list box.</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">Step 3: Click</span><span "
        "style=\"font-size:12px; "
        "color:#aa0000;\"> began to call </span><span style=\"font-size:12px;\">button to begin the "
        "meeting.</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\"><br /></span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\"><br /></span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px; font-weight:600;\">Phone buttons "
        "instructions:</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px; font-weight:600;\"><br /></span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">*1:Listen to operating function tip "
        "</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">*2:Broadcast the roll call of "
        "meeting(report the "
        "current number of the meeting to everyone )</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">*3:To listen the roll call alone(report "
        "the "
        "current number of the meeting to yourself)</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">*4:Mute all attendees(mute all attendees "
        "except "
        "the host, and broadcast &quot;the meeting has been muted&quot;)</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px; color:#aa0000;\">*6:Switch yourself mute "
        "state</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">*7:Switch the meeting lock state</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">*9:Switch record state(not realize right "
        "now)</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\"><br /></span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\">The host have all rights, general "
        "attendees have "
        "the rights of  *1, *3, *6  only.</span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\"><br /></span></p>"
        "<p style=\"margin:0px;\"><span style=\"font-size:12px;\"><br /></span></p>");
    return pageHead() + QCoreApplication::translate("CmdHelpDlg", steps) +
           QCoreApplication::translate("CmdHelpDlg", kAttentionPage) +
           QStringLiteral("<p style=\"margin:0px;\"><br /></p></body></html>");
}

QTextEdit* pageView(QWidget* parent, const QString& html)
{
    auto* text = new QTextEdit(parent);
    text->setObjectName("textEdit");
    text->setReadOnly(true);
    text->setMinimumSize(532, 302);
    text->setHtml(html);
    return text;
}

QPushButton* okButtonIn(QHBoxLayout* row, QWidget* parent)
{
    auto* ok = new QPushButton(QCoreApplication::translate("CmdHelpDlg", "OK"), parent);
    ok->setObjectName("pushButton_ok");
    row->addWidget(ok);
    return ok;
}

} // namespace

CmdHelpDlg::CmdHelpDlg(QWidget* parent) : QNoNCDialog(parent, kDialogFlags)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("CmdHelpDlg");
    content->resize(550, 349);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    content->setMinimumSize(530, 226);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    const QMargins margins = column->contentsMargins();
    column->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    m_text = pageView(content, commandPage());
    column->addWidget(m_text);
    auto* buttons = new QWidget(content);
    buttons->setObjectName("widget");
    auto* row = new QHBoxLayout(buttons);
    row->setSpacing(6);
    row->setContentsMargins(11, 11, 11, 11);
    m_checkBox = new QCheckBox(tr("no longer show up automatically next time"), buttons);
    m_checkBox->setObjectName("checkBox");
    row->addWidget(m_checkBox);
    row->addStretch(1);
    m_ok = okButtonIn(row, buttons);
    column->addWidget(buttons);
    content->setWindowTitle(tr("Operating instructions"));
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);

    connect(m_ok, &QPushButton::clicked, this, &CmdHelpDlg::slotOk);
    connect(m_checkBox, &QCheckBox::clicked, this, &CmdHelpDlg::setCheckStateByisShowAgain);
    checkState = getAppDataSaveFile()->getInt(AppData::meetPstnFirst, 0) == 1;
    m_checkBox->setChecked(checkState);
}

void CmdHelpDlg::setCheckStateByisShowAgain(bool bCheck)
{
    m_checkBox->setChecked(bCheck);
    checkState = bCheck;
}

helpInfDlg::helpInfDlg(QWidget* parent) : QNoNCDialog(parent, kDialogFlags)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    content->setObjectName("HelpInfDlg");
    content->resize(546, 419);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    content->setMinimumSize(530, 226);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(2);
    column->setContentsMargins(2, 2, 2, 0);
    m_text = pageView(content, pageHead() + QCoreApplication::translate("HelpInfDlg", kAttentionPage) +
                                   QStringLiteral("</body></html>"));
    column->addWidget(m_text);
    auto* buttons = new QWidget(content);
    buttons->setObjectName("widget");
    auto* row = new QHBoxLayout(buttons);
    row->setSpacing(6);
    row->setContentsMargins(11, 11, 11, 11);
    row->addStretch(1);
    m_ok = okButtonIn(row, buttons);
    column->addWidget(buttons);
    content->setWindowTitle(QCoreApplication::translate("HelpInfDlg", "Help information"));
    setContentWidget(content, true);
    setRejectAcceptEnabled(true, true);
    connect(m_ok, &QPushButton::clicked, this, &helpInfDlg::slotOk);
}

} // namespace telcon
