/*
 * Shows the meeting's data and turns the panel's boxes and buttons into calls on the member, audio
 * and telephone modules. The modules own the state: slots here read it again after a signal and
 * repaint, so the widgets are a view that may briefly run ahead of the server. Four of the check
 * boxes share one option word, which is read, changed by one bit and sent back whole. The
 * constructor builds the form first and connects the signals afterwards, so filling the form sends
 * nothing. Login and loss of connection switch the controls on and off.
 */
#include "telephone/ui/ConfInfo.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VPstnCtrol.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/FileHelpers.h"
#include "platform/Process.h"
#include "platform/TextHelpers.h"
#include "telephone/ui/AboutDialogs.h"
#include "telephone/ui/CmdHelpDlg.h"
#include "telephone/ui/ConfInfoSupport.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/bgMusicUi.h"
#include "telephone/ui/helpInfDlg.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace telcon {

namespace {

// Bits of the option word kept by CMemberMgr. The change slots and refreshOptionBoxes() must use
// the same bit for a box, or a refresh would undo what the user ticked.
constexpr int kEntranceToneBit = 0x80;
constexpr int kHostHungUpBit = 0x10;
constexpr int kAutoSpeakBit = 0x4;
// Works the other way round from its box: a set bit means that the box "Allow speaking when
// members enter" is unticked.
constexpr int kNoSpeakOnEntryBit = 0x2;
// Indexes for OemInfo::getUrl().
constexpr int kAccountPageUrl = 4;
constexpr int kRechargePageUrl = 5;

// Gives an empty string both for a missing module and for an unknown key, so callers cannot tell
// the two apart. The value is copied out of the map and stays valid after the properties change.
QString meetProperty(const std::string& key)
{
    CMemberMgr* m = telcon::members();
    if (!m)
        return QString();
    const Conference::StringStringMap& props = m->getMeetingProperties();
    const auto it = props.find(key);
    return it == props.end() ? QString() : QString::fromStdString(it->second);
}

} // namespace

using confinfo::panelAudio;
using confinfo::panelLogin;
using confinfo::showFailure;

// Works without facts: an empty set is created, so m_runFacts can be used without a null check.
// The order matters, since the calls after buildForm() use its widgets and connectModules() uses
// both them and the record timer.
ConfInfo::ConfInfo(QWidget* parent, std::shared_ptr<SharedRunFacts> facts)
    : QFrame(parent), m_runFacts(facts ? std::move(facts) : std::make_shared<SharedRunFacts>())
{
    buildForm();
    updateEnableState();
    updateMeetInfo();
    updateCountdownText();

    // Must exist before connectModules(), which connects its timeout; with a null timer that
    // connection would fail.
    m_recordTimer = new QTimer(this);
    QFont bold = label_countdown->font();
    bold.setBold(true);
    label_countdown->setFont(bold);
    QPalette pal = label_8->palette();
    pal.setBrush(QPalette::WindowText, QBrush(QColor(255, 255, 200)));
    label_8->setPalette(pal);

    connectModules();
    // The button is built and connected like the others but stays out of sight, which is why the
    // place list below leaves it out.
    pushButton_call->hide();
    account_info->setVisible(m_runFacts->get().getOEMKey() != QLatin1String("VELDOR"));
    m_recordSeconds = 0;

    // Support sessions and scripts find the controls from the log.
    m_places = new PlaceLogger(this, QStringLiteral("Meeting control"), [this] {
        // Put together anew whenever the logger asks, so controls that are hidden at that moment
        // are missing from the list.
        QList<QPair<QString, QWidget*>> shown;
        for (QWidget* w :
             {static_cast<QWidget*>(label_close_countdown), static_cast<QWidget*>(pushButton_mute),
              static_cast<QWidget*>(pushButton_lock), static_cast<QWidget*>(pushButton_bkmusic),
              static_cast<QWidget*>(pushButton_REC), static_cast<QWidget*>(pushButton_note),
              static_cast<QWidget*>(pushButton_cmd), static_cast<QWidget*>(pushButton_about),
              static_cast<QWidget*>(checkBox_entranceTone), static_cast<QWidget*>(checkBox_host_hungup),
              static_cast<QWidget*>(checkBox_auto_openmic), static_cast<QWidget*>(checkBox_auto_speak),
              static_cast<QWidget*>(checkBox_send_sms)})
            if (w->isVisible())
                shown.append({w->objectName(), w});
        return shown;
    });
}

// Ends the countdown before the members are torn down, so no timeout can reach a half-destroyed
// panel.
ConfInfo::~ConfInfo()
{
    m_countdownTimer.stop();
}

// Creates widgets and layouts without connecting a signal. Call it once, from the constructor: a
// second run would create every control again and the panel cannot take a second layout.
void ConfInfo::buildForm()
{
    setObjectName("ConfInfo");
    resize(314, 722);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setWindowTitle(QStringLiteral("ConfInfo"));

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* header = new QWidget(this);
    header->setObjectName("widget_16");
    header->setMinimumHeight(24);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setSpacing(0);
    headerRow->setContentsMargins(0, 0, 0, 0);
    label_8 = new QLabel(tr(" Meeting control"), header);
    label_8->setObjectName("label_8");
    label_8->setIndent(10);
    // The target 0 is a dummy. It makes the text clickable, and slot_showAccountInfo() ignores the
    // link it receives.
    account_info = new QLabel(QStringLiteral("<a href='0'>%1</a>").arg(tr("Account information")), header);
    account_info->setObjectName("account_info");
    account_info->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Off the panel's right edge as the title is off its left one: a link drawn flush
    // with the edge loses its last letter where the glyphs come out wider than measured.
    account_info->setIndent(10);
    headerRow->addWidget(label_8);
    headerRow->addWidget(account_info);
    outer->addWidget(header);

    auto* body = new QWidget(this);
    body->setObjectName("widget_15");
    auto* bodyRow = new QHBoxLayout(body);
    bodyRow->setSpacing(0);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    // This stretch and the one after the column share the spare width and keep the column centred.
    bodyRow->addStretch(1);
    auto* column = new QWidget(body);
    column->setObjectName("widget_6");
    bodyRow->addWidget(column);
    bodyRow->addStretch(1);
    outer->addWidget(body, 1);

    auto* col = new QVBoxLayout(column);
    col->setSpacing(3);
    col->setContentsMargins(0, 0, 0, 0);

    auto* countdownBox = new QWidget(column);
    countdownBox->setObjectName("widget");
    auto* countdownCol = new QVBoxLayout(countdownBox);
    countdownCol->setSpacing(0);
    countdownCol->setContentsMargins(0, 0, 0, 0);
    countdownCol->addSpacing(20);
    label_countdown = new QLabel(tr("00:00:00 later start to call automatically"), countdownBox);
    label_countdown->setObjectName("label_countdown");
    label_countdown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label_countdown->setAlignment(Qt::AlignCenter);
    label_countdown->setWordWrap(true);
    label_close_countdown = new QLabel(tr("Cancel the automatic call"), countdownBox);
    label_close_countdown->setObjectName("label_close_countdown");
    label_close_countdown->setAlignment(Qt::AlignCenter);
    // The controls below keep their places while the link comes and goes.
    QSizePolicy linkPolicy = label_close_countdown->sizePolicy();
    linkPolicy.setRetainSizeWhenHidden(true);
    label_close_countdown->setSizePolicy(linkPolicy);
    label_5 = new QLabel(countdownBox);
    label_5->setObjectName("label_5");
    label_5->setTextInteractionFlags(Qt::TextSelectableByMouse);
    countdownCol->addWidget(label_countdown);
    countdownCol->addWidget(label_close_countdown);
    countdownCol->addWidget(label_5);
    col->addWidget(countdownBox);

    m_meetInfo = new QTextBrowser(column);
    m_meetInfo->setObjectName("meetInfo");
    m_meetInfo->setStyleSheet(
        QStringLiteral("QTextEdit {border-style:solid;background-color:transparent;font:75 12px;}"));
    // Nothing in the table is a link or a picture to fetch.
    m_meetInfo->setOpenLinks(false);
    col->addWidget(m_meetInfo);

    auto* options = new QWidget(column);
    options->setObjectName("widget_4");
    options->setFixedHeight(130);
    auto* optionsRow = new QHBoxLayout(options);
    optionsRow->setSpacing(0);
    optionsRow->setContentsMargins(0, 0, 0, 0);
    optionsRow->addStretch(1);
    auto* boxes = new QWidget(options);
    boxes->setObjectName("widget_2");
    auto* boxesCol = new QVBoxLayout(boxes);
    boxesCol->setSpacing(6);
    boxesCol->setContentsMargins(0, boxesCol->contentsMargins().top(), 0,
                                 boxesCol->contentsMargins().bottom());
    // Adds the boxes from top to bottom in the order of the calls. The object name is also what
    // the place logger in the constructor receives for the control, so a renamed box appears under
    // its new name there.
    auto box = [&](const char* name, const QString& text, const QString& tip) {
        auto* b = new QCheckBox(text, boxes);
        b->setObjectName(name);
        b->setToolTip(tip);
        boxesCol->addWidget(b);
        return b;
    };
    checkBox_entranceTone = box("checkBox_entranceTone", tr("Play the entrance and exit tone"),
                                tr("If checked, it will play a tone in the member enters and leaves"));
    checkBox_entranceTone->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    checkBox_host_hungup = box("checkBox_host_hungup", tr("End the meeting as host hang up"),
                               tr("If checked, the meeting will auto end when host hang up the phone."));
    checkBox_auto_openmic = box("checkBox_auto_openmic", tr("Allow speaking when members enter"),
                                tr("If check, allow speaking as attendees join."));
    checkBox_auto_speak =
        box("checkBox_auto_speak", tr("Automatic accept speaking request"),
            tr("Participants can get speaking right by press *6 in the telephone keypad when "
               "checked, otherwise need to wait for your approval."));
    checkBox_send_sms =
        box("checkBox_send_sms", tr("Send message if call failed"),
            tr("If checked, the system will send SMS to invitees when call invitation fails"));
    optionsRow->addWidget(boxes);
    optionsRow->addStretch(1);
    col->addWidget(options);

    auto* buttons = new QWidget(column);
    buttons->setObjectName("widget_5");
    buttons->setMinimumHeight(160);
    auto* buttonsRow = new QHBoxLayout(buttons);
    buttonsRow->setSpacing(0);
    buttonsRow->setContentsMargins(0, 0, 0, 0);
    auto* buttonColumn = new QWidget(buttons);
    buttonColumn->setObjectName("widget_8");
    buttonColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    buttonColumn->setMaximumWidth(120);
    auto* buttonCol = new QVBoxLayout(buttonColumn);
    buttonCol->setSpacing(3);
    buttonCol->setContentsMargins(0, 0, 0, 0);
    // Takes the layout and the parent as arguments because it fills two columns, the action
    // buttons and the help buttons further down.
    auto button = [&](QVBoxLayout* into, QWidget* parent, const char* name, const QString& text) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        into->addWidget(b);
        return b;
    };
    pushButton_mute = button(buttonCol, buttonColumn, "pushButton_mute", tr("Mute all"));
    pushButton_lock = button(buttonCol, buttonColumn, "pushButton_lock", tr("Lock"));
    pushButton_call = button(buttonCol, buttonColumn, "pushButton_call", tr("Call the roll"));
    pushButton_bkmusic = button(buttonCol, buttonColumn, "pushButton_bkmusic", tr("Background music"));
    pushButton_REC = button(buttonCol, buttonColumn, "pushButton_REC", tr("Start record"));
    pushButton_REC->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    pushButton_REC->setFixedHeight(28);
    setRecordIcon(false);
    pushButton_note = button(buttonCol, buttonColumn, "pushButton_note", tr("Memo"));
    buttonsRow->addWidget(buttonColumn);
    col->addWidget(buttons);
    col->addStretch(1);

    auto* help = new QWidget(column);
    help->setObjectName("widget_3");
    help->setMinimumHeight(80);
    help->setMaximumHeight(100);
    auto* helpRow = new QHBoxLayout(help);
    helpRow->setSpacing(0);
    helpRow->setContentsMargins(0, 0, 0, 0);
    auto* helpColumn = new QWidget(help);
    helpColumn->setObjectName("widget_13");
    helpColumn->setMaximumWidth(120);
    auto* helpCol = new QVBoxLayout(helpColumn);
    helpCol->setSpacing(0);
    helpCol->setContentsMargins(0, helpCol->contentsMargins().top(), 0, helpCol->contentsMargins().bottom());
    pushButton_cmd = button(helpCol, helpColumn, "pushButton_cmd", tr("Instructions"));
    pushButton_cmd->setAutoDefault(false);
    pushButton_about = button(helpCol, helpColumn, "pushButton_about", tr("About"));
    pushButton_about->setAutoDefault(false);
    helpRow->addWidget(helpColumn);
    col->addWidget(help);
}

// A missing module is skipped together with its signals and is not looked for again later. The
// boxes use stateChanged, which also fires when code changes a tick, so refreshOptionBoxes() and
// getInfoSlot() run the change slots too.
void ConfInfo::connectModules()
{
    connect(label_close_countdown, &QLabel::linkActivated, this, &ConfInfo::clickedLinkSlot);
    CMemberMgr* members = telcon::members();
    CLoginMgr* login = panelLogin();
    VPstnCtrol* pstn = telcon::pstn();
    AudioMgr* audio = panelAudio();
    if (members)
        connect(members, &CMemberMgr::s_getInfo, this, &ConfInfo::getInfoSlot);
    if (login) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &ConfInfo::initFinishSlot);
        connect(login, &CLoginMgr::s_systemDropped, this, &ConfInfo::systemDroppedSlot);
    }
    if (members)
        connect(members, &CMemberMgr::s_lockRoomFail, this, &ConfInfo::lockRoomFailSlot);
    connect(pushButton_lock, &QPushButton::clicked, this, &ConfInfo::lockBtnClicked);
    connect(pushButton_call, &QPushButton::clicked, this, &ConfInfo::rollCallBtnClicked);
    connect(pushButton_bkmusic, &QPushButton::clicked, this, &ConfInfo::bkmusicBtnClicked);
    connect(pushButton_REC, &QPushButton::clicked, this, &ConfInfo::RECBtnClicked);
    connect(pushButton_mute, &QPushButton::clicked, this, &ConfInfo::muteBtnClicked);
    connect(checkBox_send_sms, &QCheckBox::stateChanged, this, &ConfInfo::callFailSendSmsChangedSlot);
    connect(checkBox_entranceTone, &QCheckBox::stateChanged, this, &ConfInfo::playEntranceTone);
    connect(checkBox_auto_openmic, &QCheckBox::stateChanged, this, &ConfInfo::autoOpenMicStateChangedSlot);
    connect(checkBox_auto_speak, &QCheckBox::stateChanged, this, &ConfInfo::autoSpeakStateChangedSlot);
    connect(checkBox_host_hungup, &QCheckBox::stateChanged, this, &ConfInfo::hostStateChangedSlot);
    connect(pushButton_cmd, &QPushButton::clicked, this, &ConfInfo::cmdSlot);
    connect(pushButton_about, &QPushButton::clicked, this, &ConfInfo::aboutSlot);
    connect(pushButton_note, &QPushButton::clicked, this, &ConfInfo::noteSlot);
    if (pstn) {
        connect(pstn, &VPstnCtrol::s_pstnMeetData, this, &ConfInfo::pstnMeetDataSlot);
        connect(pstn, &VPstnCtrol::s_conferenceBegin, this, &ConfInfo::conferenceBeganSlot);
        connect(pstn, &VPstnCtrol::s_PSTNHostChanged, this, &ConfInfo::slot_PSTNHostChanged);
        // Two signals share this name. The one with a bool goes to cancelCountdownSlot(), the one
        // without arguments to slot_cancelCountdown() below, and qOverload picks between them.
        connect(pstn, qOverload<bool>(&VPstnCtrol::s_cancelCountdown), this, &ConfInfo::cancelCountdownSlot);
    }
    if (members) {
        connect(members, &CMemberMgr::s_setOptionFail, this, &ConfInfo::setOptionFailSlot);
        connect(members, &CMemberMgr::s_roomStateChanged, this, &ConfInfo::roomStateChangedSlot);
        connect(members, &CMemberMgr::s_roomKnocked, this, &ConfInfo::slot_roomKnocked);
    }
    if (audio) {
        connect(audio, &AudioMgr::s_startRecordFailed, this, &ConfInfo::slot_StartRecordFailed);
        connect(audio, &AudioMgr::s_stopRecordFailed, this, &ConfInfo::slot_StopRecordFailed);
        connect(audio, &AudioMgr::s_recordStateChange, this, &ConfInfo::slot_RecordStateChanged);
        connect(audio, &AudioMgr::s_getRecordSuccess, this, &ConfInfo::slot_getRecordState);
    }
    connect(m_recordTimer, &QTimer::timeout, this, &ConfInfo::slot_updateRecTime);
    connect(&m_countdownTimer, &QTimer::timeout, this, &ConfInfo::slot_countTimeout);
    if (pstn)
        connect(pstn, qOverload<>(&VPstnCtrol::s_cancelCountdown), this, &ConfInfo::slot_cancelCountdown);
    connect(account_info, &QLabel::linkActivated, this, &ConfInfo::slot_showAccountInfo);
    if (members)
        connect(members, &CMemberMgr::s_optionChanged, this, &ConfInfo::slot_optionChange);
}

// Turns the server's subject into a plain file name. Control and invisible format characters are
// dropped and both kinds of slash become underscores, so the name cannot lead into another folder.
// The subject Q3/Plan gives Q3_Plan, followed by the translated ending memo.txt.
QString ConfInfo::memoFilePath(const QString& subject)
{
    QString base;
    for (const QChar c : subject) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        base += (c == QLatin1Char('/') || c == QLatin1Char('\\')) ? QLatin1Char('_') : c;
    }
    // Repeated because one pass can leave a new pair: four dots become two, and the second pass
    // makes them one.
    while (base.contains(QLatin1String("..")))
        base.replace(QLatin1String(".."), QLatin1String("."));
    base = base.trimmed();
    // A subject of nothing but blanks, control characters or dots ends up here and gets a fixed
    // name, so such meetings share one memo file.
    if (base.isEmpty() || base == QLatin1String("."))
        base = QStringLiteral("memo");
    return getExeDir() + base + tr("memo.txt");
}

// Builds the whole table again on every call, so it can be called after any change without knowing
// which value moved. A missing telephone module or property leaves the value empty but keeps its
// row; the start time is the one row that is left out.
void ConfInfo::updateMeetInfo()
{
    // Light on the panel's dark grey: the labels a light grey, the values white.
    static const QString row =
        QStringLiteral("<tr><td align=\"right\" width=\"50%\" style=\"color:#d8d8d8\">%1</td>"
                       "<td align=\"left\" width=\"50%\" style=\"color:#ffffff\">%2</td></tr>");
    VPstnCtrol* pstn = telcon::pstn();
    // One copy for the whole table, so the meeting ID and the creator's name come from the same
    // state.
    const RunFacts facts = m_runFacts->get();
    // Every value comes from the server or the start parameters: shown as text.
    auto add = [&](const QString& label, const QString& value) {
        // Both values go in with one arg() call. With two calls in a row, a value that contains %2
        // would be taken for a placeholder. The label is not escaped, as it comes from the
        // program's own texts.
        return row.arg(label, escapeRichText(value));
    };
    QString html = QStringLiteral("<table width=\"100%\" border=\"0\" cellpadding=\"2\">");
    html += add(tr("Host number:"), pstn ? normalizedPhoneNumber(pstn->getPSTNHostPhone()) : QString());
    html += add(tr("Meeting ID:"), QString::number(facts.getMeetID()));
    html += add(tr("Created by:"), facts.getNickName());
    html += add(tr("Call number:"), normalizedPhoneNumber(meetProperty("pstnnum")));
    html += add(tr("Meeting password:"), meetProperty("pstnpwd"));
    html += add(tr("Host password:"), meetProperty("hostpwd"));
    // Without a scheduled time there is no row. Otherwise the first 11 characters of the local
    // time are cut off: text of the form yyyy-MM-dd hh:mm:ss keeps hh:mm:ss, and text of 11
    // characters or fewer leaves the value empty.
    const QString scheduled = meetProperty("scheduletime");
    if (!scheduled.isEmpty())
        html += add(tr("Start time:"), utcToLocalTimeText(scheduled).mid(11));
    html += QStringLiteral("</table>");
    m_meetInfo->setHtml(html);
}

// Recording is set apart from the other controls because it depends on the conference having
// begun, not on the login. Without a login module the controls are off, without a telephone module
// the record button is.
void ConfInfo::updateEnableState()
{
    CLoginMgr* login = panelLogin();
    setControlsEnabled(login && login->getLoginState() >= 2);
    VPstnCtrol* pstn = telcon::pstn();
    pushButton_REC->setEnabled(pstn && pstn->isConferenceBegan());
}

void ConfInfo::setControlsEnabled(bool enabled)
{
    pushButton_lock->setEnabled(enabled);
    pushButton_mute->setEnabled(enabled);
    checkBox_auto_openmic->setEnabled(enabled);
    checkBox_host_hungup->setEnabled(enabled);
    checkBox_entranceTone->setEnabled(enabled);
}

// Sets four boxes from the module's word. Each changed tick runs its change slot at once, but
// sendOption() starts from the module's word and not from the other boxes, so boxes not yet
// refreshed cannot slip old values into it. With the word 0x82 the tone box is ticked and the
// other three are not.
void ConfInfo::refreshOptionBoxes()
{
    CMemberMgr* members = telcon::members();
    if (!members)
        return;
    const int opt = members->getOption();
    auto tick = [](QCheckBox* box, bool on) { box->setCheckState(on ? Qt::Checked : Qt::Unchecked); };
    tick(checkBox_auto_openmic, !(opt & kNoSpeakOnEntryBit));
    tick(checkBox_host_hungup, opt & kHostHungUpBit);
    tick(checkBox_auto_speak, opt & kAutoSpeakBit);
    tick(checkBox_entranceTone, opt & kEntranceToneBit);
}

// Runs after every successful login, the first as well as one after a lost connection, and brings
// the panel in line with the modules. The audio part comes last because it returns early when
// there is no audio module.
void ConfInfo::initFinishSlot()
{
    CMemberMgr* members = telcon::members();
    pushButton_lock->setText(members && members->isRoomLocked() ? tr("Unlock") : tr("Lock"));
    checkBox_auto_openmic->setEnabled(true);
    checkBox_host_hungup->setEnabled(true);
    checkBox_auto_speak->setEnabled(true);
    checkBox_entranceTone->setEnabled(true);
    refreshOptionBoxes();
    updateEnableState();
    // Takes back what systemDroppedSlot() set before the countdown text is worked out again.
    m_dropped = false;
    updateCountdownText();
    getInfoSlot();
    AudioMgr* audio = panelAudio();
    if (!audio)
        return;
    // The answer to this request is handled in slot_getRecordState(). The button is set below from
    // what the module knows now.
    audio->GetRecordState();
    const bool recording = audio->isRecording();
    pushButton_REC->setText(recording ? tr("Stop record") : tr("Start record"));
    setRecordIcon(recording);
}

// Called by the member module's signal and by initFinishSlot(), so it can run more than once in a
// login and has to stand repetition.
void ConfInfo::getInfoSlot()
{
    updateMeetInfo();
    CAppDataSaveFile* settings = getAppDataSaveFile();
    // The value 1 keeps the instructions closed. Any other value, also the default 0 when nothing
    // is stored, opens them.
    if (settings->getInt(AppData::meetPstnFirst, 0) != 1) {
        // Marked first, so that a second refresh while it is open opens no second one;
        // the box shows the user's choice, which was not "no longer".
        settings->setInt(AppData::meetPstnFirst, 1);
        // After the login's other receivers: a modal run here would hold them back.
        QTimer::singleShot(0, this, [this] { runInstructions(false); });
    }
    // If this changes the tick, callFailSendSmsChangedSlot() runs and passes the server's value
    // on. A missing property counts as false.
    checkBox_send_sms->setChecked(stdStrToBool(meetProperty("pstnnotice").toStdString(), false));
}

// Leaves the ticks and the table as they were; initFinishSlot() brings the panel up to date after
// the next login.
void ConfInfo::systemDroppedSlot()
{
    setControlsEnabled(false);
    m_dropped = true;
    label_countdown->setText(tr("Disconnected, please relogin in..."));
}

void ConfInfo::stopBtnClicked()
{
    if (fullMeetUi* ui = getFullMeetUi())
        ui->leaveMeeting();
}

void ConfInfo::exitBtnClicked()
{
    if (fullMeetUi* ui = getFullMeetUi())
        ui->stopMeeting();
}

// The button names the next action, not the present state. Its text changes at once, without
// waiting for the server; roomStateChangedSlot() sets it again from the module, and
// lockRoomFailSlot() turns it back if the request fails.
void ConfInfo::lockBtnClicked()
{
    CMemberMgr* members = telcon::members();
    if (!members)
        return;
    if (members->isRoomLocked()) {
        members->lockRoom(false);
        pushButton_lock->setText(tr("Lock"));
    } else {
        members->lockRoom(true);
        pushButton_lock->setText(tr("Unlock"));
    }
}

// Here lock is the request that failed, not the room's state. After a failed lock the button
// offers locking again.
void ConfInfo::lockRoomFailSlot(bool lock)
{
    const QString text = lock ? tr("Lock the meeting failure.") : tr("Unlock the meeting failure.");
    pushButton_lock->setText(lock ? tr("Lock the meeting") : tr("Unlock the meeting"));
    showFailure(this, tr("Operating failure"), text);
    sysMsg(text);
}

// The message uses the signal's value, while the button reads the module again, as
// initFinishSlot() does, and shows "Lock" when there is no module.
void ConfInfo::roomStateChangedSlot(bool bLocked)
{
    sysMsg(tr("The meeting status changes to \"%1\".").arg(bLocked ? tr("Lock") : tr("Unlock")));
    CMemberMgr* members = telcon::members();
    pushButton_lock->setText(members && members->isRoomLocked() ? tr("Unlock") : tr("Lock"));
}

// Changes one bit and leaves the rest of the word alone. With the word 0x86, clearing 0x80 gives
// 0x06, which is sent; if the word is 0x06 already, nothing is sent. This comparison also stops
// the echo when refreshOptionBoxes() changes a tick. With always set it is skipped and the word is
// sent even if unchanged.
void ConfInfo::sendOption(int bit, bool set, bool always)
{
    CMemberMgr* members = telcon::members();
    if (!members)
        return;
    const int opt = members->getOption();
    const int word = set ? (opt | bit) : (opt & ~bit);
    if (always || word != opt) {
        zlog::Main.info("ConfInfo: option word %d", word);
        members->setOptionSync(word);
    }
}

void ConfInfo::playEntranceTone(int state)
{
    sendOption(kEntranceToneBit, state != Qt::Unchecked, false);
}

// The one option that is sent without the comparison with the present word.
void ConfInfo::hostStateChangedSlot(int state)
{
    sendOption(kHostHungUpBit, state != Qt::Unchecked, true);
}

// The condition is reversed on purpose: ticking the box clears the bit. With the word 0x2 the box
// is unticked, and a tick sends 0.
void ConfInfo::autoOpenMicStateChangedSlot(int state)
{
    sendOption(kNoSpeakOnEntryBit, state == Qt::Unchecked, false);
}

void ConfInfo::autoSpeakStateChangedSlot(int state)
{
    sendOption(kAutoSpeakBit, state != Qt::Unchecked, false);
}

// Not part of the option word, so the choice goes to the telephone interface and does not pass
// through sendOption().
void ConfInfo::callFailSendSmsChangedSlot(int state)
{
    if (pstnMeetUIInterface* ui = getPstnMeetUi())
        ui->setCallFailSendSms(state != Qt::Unchecked);
}

// The box already shows the user's choice although the change failed. It is first put back to the
// word the module holds, then the message appears.
void ConfInfo::setOptionFailSlot()
{
    refreshOptionBoxes();
    showFailure(this, tr("Tips"), tr("Change the opetion failure."));
}

// The argument is not needed, because the refresh reads the word from the module.
void ConfInfo::slot_optionChange(int)
{
    refreshOptionBoxes();
}

// Both numbers are ignored: the table asks the telephone module for the present host itself.
void ConfInfo::slot_PSTNHostChanged(const QString&, const QString&)
{
    updateMeetInfo();
}

void ConfInfo::muteBtnClicked()
{
    if (AudioMgr* audio = panelAudio())
        audio->closeAllMic();
    sysMsg(tr("Administrator have muted all the attendees"));
}

// The dialog may be open already, perhaps behind other windows. The three calls show it, lift it
// to the top and give it the keyboard.
void ConfInfo::bkmusicBtnClicked()
{
    bgMusicUi* dialog = bgMusicUi::instance(this, m_runFacts);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// The product's box is modeless and deletes itself, so the slot returns with it still open. The
// support box lives on the stack, and exec() holds the slot until it is closed.
void ConfInfo::aboutSlot()
{
    if (getAppDataSaveFile()->getInt(AppData::showZTMTStr, 0) < 1) {
        about* box = about::instance(this);
        box->show();
        box->raise();
        return;
    }
    AboutDlg dialog(this);
    dialog.exec();
}

// Opened by hand, the window starts with the stored choice, so closing it without touching the box
// changes nothing.
void ConfInfo::cmdSlot()
{
    runInstructions(getAppDataSaveFile()->getInt(AppData::meetPstnFirst, 0) == 1);
}

// Stores the state of the box however the window was closed, since the result of exec() is not
// looked at. This replaces the 1 that getInfoSlot() wrote before opening: left unticked, the
// setting returns to 0.
void ConfInfo::runInstructions(bool ticked)
{
    CmdHelpDlg dialog(this);
    dialog.setCheckStateByisShowAgain(ticked);
    dialog.exec();
    getAppDataSaveFile()->setInt(AppData::meetPstnFirst, dialog.getCheckState() ? 1 : 0);
}

void ConfInfo::helpSlot()
{
    helpInfDlg dialog(this);
    dialog.exec();
}

void ConfInfo::noteSlot()
{
    // The subject is the server's: it only names a file in the program folder, and the
    // opener gets that file as one argument.
    const QString path = memoFilePath(meetProperty("subject"));
    // A new memo is created empty so that the opener finds a file. The test for existence must
    // come first, as opening with WriteOnly would empty a memo already written.
    QFile memo(path);
    if (!memo.exists() && memo.open(QIODevice::WriteOnly))
        memo.close();
    // Results up to 32 mean failure, the convention of ShellExecute on Windows.
    if (openWithShell(path) <= 32)
        zlog::Main.warning("open memo failed.");
}

// Reports a caller who could not get in, once as a pop-up and once as a system message. Three
// reasons are known; for any other the slot returns without showing anything. A caller without a
// name is shown by telephone number.
void ConfInfo::slot_roomKnocked(const Conference::Contact& knocker, const std::string& reason)
{
    QString name = QString::fromStdString(knocker.name);
    if (name.isEmpty())
        name = normalizedPhoneNumber(QString::fromStdString(knocker.phone));
    // The name is the knocker's own: it reaches the pop-up's rich text as text only.
    const QString shown = escapeRichText(name);
    // Keeps its %1 open, because it is filled in twice: with the escaped name for the pop-up and
    // with the plain name for the system message at the end.
    QString message;
    PopupInfoDat dat(this, HelpNull, true);
    if (reason == "room_locked") {
        message = tr("The meeting has been locked, \"%1\" entered the meeting failed!");
        dat.type = HelpKnockDoor;
        dat.setText(message.arg(shown));
        dat.setAnchor(pushButton_lock, false, QRect(-1, -1, -1, -1));
    } else if (reason == "seat_less") {
        message = tr("There is not enough seats, \"%1\" entered the meeting failed!");
        dat.type = HelpSeatLess;
        dat.setText(message.arg(shown));
    } else if (reason == "balance_less") {
        message = tr("Enterprise has insufficient account balance, '%1' entered the meeting failed!");
        dat.type = HelpBalanceLess;
        dat.setShowTime(20);
        // The pop-up gets a text of its own with a link, while message stays free of markup.
        // Address and name go in with one arg() call, so a %2F inside the address is not mistaken
        // for the place of the name.
        dat.setText(
            QStringLiteral("<html><body>%1</body></html>")
                .arg(tr("Enterprise has insufficient account balance <a href=\"http://%1\">Recharge</a> , "
                        "'%2' entered the meeting failed!")
                         .arg(escapeRichText(OemInfo::instance().getUrl(kRechargePageUrl)), shown)));
    } else {
        return;
    }
    PopupInfoControl::instance()->popInfo(dat);
    sysMsg(message.arg(name));
}

void ConfInfo::slot_showAccountInfo(const QString&)
{
    openUrlInBrowser(OemInfo::instance().getUrl(kAccountPageUrl));
}

// Anchored to the table of meeting data, which holds the call number.
void ConfInfo::slot_callInSug()
{
    PopupInfoDat dat(this, HelpCallInSuggestion, true);
    dat.setShowTime(10);
    dat.setAnchor(m_meetInfo, true, QRect(-1, -1, -1, -1));
    PopupInfoControl::instance()->popInfo(dat);
}

// Reached from the participant list through the connection made in ClientWidget. The pop-up is
// anchored to the box that switches the tone; the tone itself is not changed here.
void ConfInfo::slot_entranceToneSign()
{
    PopupInfoDat dat(this, HelpCloseEnterTone, true);
    dat.setShowTime(10);
    dat.setAnchor(checkBox_entranceTone, true, QRect(-1, -1, -1, -1));
    PopupInfoControl::instance()->popInfo(dat);
}

} // namespace telcon
