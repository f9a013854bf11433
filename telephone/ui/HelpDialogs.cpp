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

#include <functional>
#include <optional>

namespace telcon {

namespace {

// Without the system frame the window has no caption of its own; buildHelpPage puts a
// StandardTitleBar in its place.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint;

// The advice shared by both pages, translated once in the command page's context.
const char kAttentionPage[] = QT_TRANSLATE_NOOP(
    "CmdHelpDlg",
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
    "<p style=\"margin:0px;\">6* Please try to choose a quiet environment to attend the meeting;</p>");

// Opens html and body without closing them, so each caller has to append the closing tags after
// its text. The pre-wrap rule keeps runs of spaces in the page, such as those around "*1, *3, *6".
QString pageHead()
{
    return QStringLiteral(
        "<html><head><style type=\"text/css\">p, li { white-space: pre-wrap; }</style></head>"
        "<body style=\"font-family:'SimSun'; font-size:9pt; font-weight:400; "
        "font-style:normal;\">");
}

// Joins four pieces in order: the head, the steps with the phone keys, the shared advice, and a
// blank paragraph with the closing tags. The two texts are translated separately, so the advice
// needs one catalogue entry for both help pages.
QString commandPage()
{
    // The macro only marks the text for the translation tools; the lookup happens below with
    // translate(). The compiler joins the pieces into one string, and that whole string is the
    // key: changing a single character here loses the translation until the catalogue is updated
    // too.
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

// How one help window lays out its page.
struct PageLayout {
    // Becomes the object name of the content widget, by which style sheets and findChild() can
    // reach it. It is not shown to the user and not translated.
    const char* name;
    // Starting size of the content; the minimum sizes are fixed in buildHelpPage for both pages.
    QSize size;
    // Pixels between the page and the button row.
    int spacing;
    // None: the style's margins at the sides and top. Never one below the button row.
    std::optional<QMargins> margins;
};

// What the window's content holds: the page and the button row's OK.
struct HelpPage {
    // Both pointers are borrowed: the widgets belong to the dialog through their Qt parents, so
    // copying or dropping a HelpPage deletes nothing.
    QTextEdit* text = nullptr;
    QPushButton* ok = nullptr;
};

// Makes the dialog's content: the read-only page over a button row that holds the
// optional lead widget at its left and OK at its right; Esc and Enter end the dialog.
HelpPage buildHelpPage(QNoNCDialog* dialog, const PageLayout& layout, const QString& html,
                       const QString& title, const std::function<QWidget*(QWidget*)>& lead = {})
{
    HelpPage page;
    // The title bar is put in before the content is built; its parent is the dialog, which
    // therefore deletes it.
    dialog->setTitleBar(new StandardTitleBar(dialog, 1), true);
    auto* content = new QWidget(dialog);
    content->setObjectName(layout.name);
    content->resize(layout.size);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    content->setMinimumSize(530, 226);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(layout.spacing);
    // With no margins given, the layout's current ones are used, which come from the style. The
    // command page takes this path; the help page passes 2 on every side and ends up with 2, 2, 2
    // and 0 at the bottom, since the button row below brings its own 11 pixels.
    const QMargins margins = layout.margins.value_or(column->contentsMargins());
    column->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
    page.text = new QTextEdit(content);
    page.text->setObjectName("textEdit");
    page.text->setReadOnly(true);
    page.text->setMinimumSize(532, 302);
    // The page is parsed as rich text, so its tags and entities such as &quot; take effect.
    page.text->setHtml(html);
    column->addWidget(page.text);
    auto* buttons = new QWidget(content);
    buttons->setObjectName("widget");
    auto* row = new QHBoxLayout(buttons);
    row->setSpacing(6);
    row->setContentsMargins(11, 11, 11, 11);
    // An empty function means no lead widget. Otherwise it is called with the button row as
    // argument, so that the widget it creates gets the row as parent.
    if (lead)
        row->addWidget(lead(buttons));
    // The stretch takes up the free width and keeps OK at the right edge whether or not there is a
    // lead widget.
    row->addStretch(1);
    // This is a free function without a tr() of its own, so the context is written out, and both
    // dialogs share one translation of the button.
    page.ok = new QPushButton(QCoreApplication::translate("CmdHelpDlg", "OK"), buttons);
    page.ok->setObjectName("pushButton_ok");
    row->addWidget(page.ok);
    column->addWidget(buttons);
    content->setWindowTitle(title);
    dialog->setContentWidget(content, true);
    dialog->setRejectAcceptEnabled(true, true);
    // Nothing is connected here: each dialog joins the OK button to its own slot.
    return page;
}

} // namespace

// The lambda runs inside buildHelpPage and sets m_checkBox there, so the box exists by the time
// the lines after that call use it. Moving those lines ahead of the call would work on an unset
// pointer.
CmdHelpDlg::CmdHelpDlg(QWidget* parent) : QNoNCDialog(parent, kDialogFlags)
{
    const HelpPage page =
        buildHelpPage(this, {"CmdHelpDlg", QSize(550, 349), 0, std::nullopt}, commandPage(),
                      tr("Operating instructions"), [this](QWidget* row) {
                          m_checkBox = new QCheckBox(tr("no longer show up automatically next time"), row);
                          m_checkBox->setObjectName("checkBox");
                          return m_checkBox;
                      });
    m_text = page.text;
    m_ok = page.ok;
    connect(m_ok, &QPushButton::clicked, this, &CmdHelpDlg::slotOk);
    // clicked() and not toggled(): setChecked() below and in the slot then does not call the slot
    // again.
    connect(m_checkBox, &QCheckBox::clicked, this, &CmdHelpDlg::setCheckStateByisShowAgain);
    // Only a stored 1 counts as checked. A missing entry reads as 0, so on a first run the box is
    // empty.
    checkState = getAppDataSaveFile()->getInt(AppData::meetPstnFirst, 0) == 1;
    m_checkBox->setChecked(checkState);
}

// After a click the box already shows bCheck and setChecked() changes nothing; it matters when the
// slot is called directly. Only the box and the member change here, nothing is written to the
// settings file.
void CmdHelpDlg::setCheckStateByisShowAgain(bool bCheck)
{
    m_checkBox->setChecked(bCheck);
    checkState = bCheck;
}

// Shows the shared advice alone, between its own head and closing tags. It passes no lead widget,
// so its button row holds just OK.
helpInfDlg::helpInfDlg(QWidget* parent) : QNoNCDialog(parent, kDialogFlags)
{
    const HelpPage page =
        buildHelpPage(this, {"HelpInfDlg", QSize(546, 419), 2, QMargins(2, 2, 2, 2)},
                      pageHead() + QCoreApplication::translate("CmdHelpDlg", kAttentionPage) +
                          QStringLiteral("</body></html>"),
                      QCoreApplication::translate("HelpInfDlg", "Help information"));
    // Kept as members for use after construction; the dialog owns both widgets.
    m_text = page.text;
    m_ok = page.ok;
    connect(m_ok, &QPushButton::clicked, this, &helpInfDlg::slotOk);
}

} // namespace telcon
