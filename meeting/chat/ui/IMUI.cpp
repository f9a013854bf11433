// The chat page: construction, the composing tools, the send modes and the road of a
// sent message.
#include "meeting/chat/ui/IMUI.h"

#include "meeting/chat/ChatText.h"
#include "meeting/chat/IMHistoryFile.h"
#include "meeting/chat/ui/FaceWidget.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ActionSource.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/ScreenCaptureTool.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/ElidedComboBox.h"
#include "meeting/widgets/IMTexthEdit.h"
#include "meeting/widgets/KFontColorBtn.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace C = Conference;

namespace {

// The sizes offered by the menu. The first and last match the limits in setFontSize, so a size
// added outside 8 to 20 would be pulled back there.
const int kFontSizes[] = {8, 9, 10, 12, 14, 16, 18, 20};
constexpr int kDefaultFontSize = 9;
// The colours a message may carry (the colour pictures' names).
const char* const kColours[] = {"000000", "0000FF", "008C00", "00EAFF", "00FF00", "858585",
                                "8D0000", "9B9B00", "FF0000", "FF007E", "FF00FF", "FFA500"};
// Bits of the member module's option value. sendIMMsg applies them to an attendee's pictures and
// links only.
constexpr int kPictureOption = 0x400;
constexpr int kLinkOption = 0x800;

QToolButton* toolButton(QWidget* parent, const char* name, QSize size, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(size);
    button->setMaximumSize(size);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    return button;
}

// Takes two hex digits per channel: "FF007E" gives red 255, green 0 and blue 126. Digits that do
// not parse count as 0.
QColor colorFromHex(const QString& hex)
{
    return QColor(hex.mid(0, 2).toInt(nullptr, 16), hex.mid(2, 2).toInt(nullptr, 16),
                  hex.mid(4, 2).toInt(nullptr, 16), 255);
}

} // namespace

// Collects what the page needs from the other modules. The module pointers are fetched once and
// may be null, so the page tests them before use. The functions look up their target at each call
// and therefore cope with a main window or tool that appears later or goes away.
ChatPagePeers ChatPagePeers::fromRegistry()
{
    ChatPagePeers p;
    p.chat = moduleAs<CIMMgr>(MODULE_IM);
    p.members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    p.login = moduleAs<CLoginMgr>(MODULE_LOGIN);
    p.history = &IMHistoryFile::instance();
    p.files = moduleAs<CFileTransfer>(MODULE_FILE_TRANSFER);
    p.audio = moduleAs<AudioMgr>(MODULE_AUDIO);
    p.flashMainWindow = [] {
        if (fullMeetUi* main = fullMeetUi::instance())
            main->flashMainWnd(1);
    };
    p.catchScreen = [](QWidget* page, QWidget* hide) {
        ScreenCaptureTool* tool = ScreenCaptureTool::instance();
        // A null image stands for no capture tool.
        return tool ? tool->catchScreenImage(hide, page, true) : QImage();
    };
    p.mainWidget = []() -> QWidget* {
        fullMeetUi* main = fullMeetUi::instance();
        return main ? main->getMainWidget() : nullptr;
    };
    // Copies the function assigned just above, so mainWidget has to be set first. The copy also
    // keeps the notice independent of the local p, which ends with this function.
    p.notice = [mainWidget = p.mainWidget](const QString& text, int seconds) {
        if (PopupInfoControl* popups = PopupInfoControl::instance())
            popups->showTip(mainWidget(), nullptr, text, seconds);
    };
    // A steady clock does not jump when the system time is changed. The 32 bit value wraps after
    // about 49.7 days, so two ticks should be compared by their unsigned difference.
    p.tickMs = [] {
        using namespace std::chrono;
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    return p;
}

// The order matters: buildForm creates the widgets the other steps use, initToolBar makes the
// picker buttons checkable, and adjustLayout already loads colour and font size into the send box.
// The module signals are connected last, when the slots find a complete page. A null module just
// leaves its connections out.
IMUI::IMUI(QWidget* parent, Qt::WindowFlags flags, ChatPagePeers peers_)
    : QWidget(parent, flags), peers(peers_)
{
    buildForm();
    initToolBar();
    adjustLayout(false);
    splitter = new QSplitter(this);
    // Adding a widget to the splitter takes it over from the page layout, where buildForm had put
    // it. The order of these calls gives the indexes used for the stretch factors: 0 the record, 1
    // the notes line, 2 the lower part.
    splitter->addWidget(recordEdit);
    recordNotes->hide();
    splitter->addWidget(recordNotes);
    splitter->addWidget(lowerPart);
    splitter->setOrientation(Qt::Vertical);
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (int i = 0; i < 3; ++i)
        splitter->setCollapsible(i, false);
    QPalette palette;
    palette.setColor(splitter->backgroundRole(), QColor(0, 0, 255, 255));
    splitter->setPalette(palette);
    // Extra height is shared 6 to 4 between the record and the lower part; the notes line gets
    // none.
    splitter->setStretchFactor(0, 6);
    splitter->setStretchFactor(1, 0);
    splitter->setStretchFactor(2, 4);
    splitter->setHandleWidth(2);
    layout()->addWidget(splitter);
    initSendArea();
    sendEdit->setFocus();

    if (CIMMgr* chat = peers.chat) {
        connect(chat, &CIMMgr::s_receiveMsg, this, &IMUI::receiveIMMsgSlot);
        connect(chat, &CIMMgr::s_receiveLastMsg, this, &IMUI::receiveLastMsgSlot);
        connect(chat, &CIMMgr::s_sendMsgFail, this, &IMUI::sendMsgFailSlot);
        connect(chat, &CIMMgr::s_AddSysMsg2IM, this, &IMUI::slot_AddSysMsg2IM);
    }
    if (CIMMgr* chat = peers.chat) {
        connect(chat, &CIMMgr::s_ForbidListInit, this, &IMUI::slot_forbidListInit);
        connect(chat, &CIMMgr::s_notifyIMForbidStatus, this, &IMUI::slot_notifyIMForbidStatus);
        connect(chat, &CIMMgr::s_setIMForbidRslt, this, &IMUI::slot_setIMForbidRslt);
    }
    if (CLoginMgr* login = peers.login)
        connect(login, &CLoginMgr::s_loginSuccess, this, &IMUI::loginSuccessSlot);
    connectActions();
    if (CMemberMgr* members = peers.members) {
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &IMUI::actorChangedSlot);
        // The signal is overloaded, so the variant with RIGHTS_SET has to be named.
        connect(members, qOverload<RIGHTS_SET>(&CMemberMgr::s_rightChanged), this, &IMUI::rightChangedSlot);
        connect(members, &CMemberMgr::s_nicknameChanged, this, &IMUI::nicknameChangedSlot);
        connect(members, &CMemberMgr::s_memberVisibleChanged, this, &IMUI::slot_memberVisibleChanged);
    }
}

IMUI::~IMUI() = default;

void IMUI::buildForm()
{
    setObjectName("IMPage");
    resize(285, 260);
    setWindowTitle(tr("Chat"));
    menuEnter = new QAction(tr("Enter"), this);
    menuEnter->setObjectName("menu_enter");
    menuEnter->setCheckable(true);
    menuCtrlEnter = new QAction(tr("Ctrl+Enter"), this);
    menuCtrlEnter->setObjectName("menu_ctrl_enter");
    menuCtrlEnter->setCheckable(true);

    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setObjectName("imPageLayout");
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(2, 2, 2, 0);

    recordEdit = new IMTexthEdit(this);
    recordEdit->setObjectName("chat_record_edit");
    recordEdit->setMinimumSize(0, 25);
    recordEdit->viewport()->setCursor(Qt::IBeamCursor);
    // Links in the record go through anchorClicked to the page's own slot, so the view must not
    // follow them.
    recordEdit->setOpenLinks(false);
    recordEdit->setOpenExternalLinks(false);
    pageLayout->addWidget(recordEdit);

    recordNotes = new QLineEdit(this);
    recordNotes->setObjectName("char_record_notes");
    recordNotes->setStyleSheet("background-color: rgba(235, 204, 144, 200);\nborder:0px;");
    recordNotes->setReadOnly(true);
    pageLayout->addWidget(recordNotes);

    lowerPart = new QWidget(this);
    lowerPart->setObjectName("widget");
    QSizePolicy lowerPolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    lowerPolicy.setVerticalStretch(0);
    lowerPart->setSizePolicy(lowerPolicy);
    pageLayout->addWidget(lowerPart);
    auto* lowerLayout = new QVBoxLayout(lowerPart);
    lowerLayout->setObjectName("verticalLayout_2");
    lowerLayout->setSpacing(0);
    lowerLayout->setContentsMargins(0, 0, 0, 0);

    auto* toolBar = new QWidget(lowerPart);
    toolBar->setObjectName("imToolBar");
    toolBar->setFixedHeight(24);
    lowerLayout->addWidget(toolBar);
    auto* toolLayout = new QHBoxLayout(toolBar);
    toolLayout->setObjectName("horizontalLayout_2");
    toolLayout->setSpacing(3);
    toolLayout->setContentsMargins(3, 0, 3, 0);
    colorButton = new KFontColorBtn(toolBar);
    colorButton->setObjectName("imColor");
    colorButton->setMinimumSize(22, 22);
    colorButton->setMaximumSize(22, 22);
    colorButton->setIconSize(QSize(16, 16));
    colorButton->setAutoRaise(true);
    colorButton->setToolTip(tr("Font color"));
    toolLayout->addWidget(colorButton);
    sizeButton = toolButton(toolBar, "imSize", QSize(22, 22), tr("Font size"));
    sizeButton->setIcon(QIcon(":/Res/fontsz.png"));
    // If the picture cannot be loaded, a letter keeps the button recognisable.
    if (sizeButton->icon().isNull())
        sizeButton->setText(QStringLiteral("A"));
    toolLayout->addWidget(sizeButton);
    faceButton = toolButton(toolBar, "imFace", QSize(22, 22), tr("Select an expression"));
    faceButton->setIcon(QIcon(":/Res/face.png"));
    toolLayout->addWidget(faceButton);
    shotsButton = toolButton(toolBar, "imShots", QSize(40, 22), tr("Screenshot"));
    shotsButton->setIcon(QIcon(":/Res/clip.png"));
    toolLayout->addWidget(shotsButton);
    applaudButton = toolButton(toolBar, "imApplaud", QSize(25, 22), tr("Clapping"));
    applaudButton->setIcon(QIcon(":/Res/applaud.png"));
    applaudButton->setIconSize(QSize(19, 17));
    toolLayout->addWidget(applaudButton);
    toolLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    historyLabel = new QLabel(toolBar);
    historyLabel->setObjectName("historyLabel");
    historyLabel->setToolTip(tr("Show history messages"));
    // The text needs an anchor, since QLabel raises linkActivated only for a link; its target is
    // just a placeholder.
    historyLabel->setText(
        tr("<html><head/><body><p><a href=\"\\&quot;0\\&quot;\"><span style=\" "
           "text-decoration: underline; color:#0000ff;\">History message</span></a></p></body></html>"));
    toolLayout->addWidget(historyLabel);

    sendEdit = new IMTexthEdit(lowerPart);
    sendEdit->setObjectName("send_edit");
    sendEdit->setMinimumSize(0, 25);
    sendEdit->setUndoRedoEnabled(true);
    sendEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                      Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard |
                                      Qt::TextEditable);
    sendEdit->setReadOnly(false);
    sendEdit->setOpenLinks(false);
    lowerLayout->addWidget(sendEdit);

    auto* bottom = new QWidget(lowerPart);
    bottom->setObjectName("IMPage_widget_2");
    bottom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bottom->setFixedHeight(27);
    lowerLayout->addWidget(bottom);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setObjectName("horizontalLayout");
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 3, 0, 0);
    memberComboBox = new ElidedComboBox(bottom);
    memberComboBox->setObjectName("memberComboBox");
    memberComboBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // As wide as its longest entry ("name(Host,Presenter)") where the page has the room;
    // the least width stays the layout's.
    memberComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    memberComboBox->setMinimumWidth(120);
    bottomLayout->addWidget(memberComboBox);
    bottomLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sendButton = new QToolButton(bottom);
    sendButton->setObjectName("send_btn");
    sendButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sendButton->setMinimumWidth(100);
    sendButton->setMaximumWidth(130);
    sendButton->setText(tr("Send(&s)"));
    bottomLayout->addWidget(sendButton);
    // The box fills and empties as members come, go and change roles: the button
    // follows every change, whichever road made it.
    QAbstractItemModel* entries = memberComboBox->model();
    connect(entries, &QAbstractItemModel::rowsInserted, this, &IMUI::updateSendButton);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, &IMUI::updateSendButton);
    connect(entries, &QAbstractItemModel::modelReset, this, &IMUI::updateSendButton);
    // A page too narrow for a long entry shows its start with "…" and names it in full in
    // the tool tip (the box's own).
    new PlaceLogger(this, QStringLiteral("Chat"), [this] {
        return QList<QPair<QString, QWidget*>>{{QStringLiteral("send box"), sendEdit},
                                               {QStringLiteral("member box"), memberComboBox},
                                               {QStringLiteral("send"), sendButton}};
    });
}

// Decides by the number of entries alone: without a possible recipient there is nothing to send
// to.
void IMUI::updateSendButton()
{
    sendButton->setEnabled(memberComboBox->count() > 0);
}

void IMUI::initToolBar()
{
    historyLabel->setOpenExternalLinks(false);
    // The pickers open while their button is checked and uncheck it when they close.
    colorButton->setCheckable(true);
    faceButton->setCheckable(true);
    // Both actions belong to the application's action source. Without the source, or without the
    // action, the related menu or connection is left out and the buttons still work.
    if (ActionSource* actions = ActionSource::current()) {
        hideWindowAction = actions->getAction(55);
        applauseAction = actions->getAction(56);
    }
    // A new page starts with the option to hide the window during a capture switched on.
    if (hideWindowAction)
        hideWindowAction->setChecked(true);
    applauseMenu = nullptr;
    connect(historyLabel, &QLabel::linkActivated, this, &IMUI::linkClickedSlot);
    // The pickers use toggled and not clicked, because the button is also unchecked by code, when
    // the popup closes or a colour is chosen; the slots hear of both states.
    connect(faceButton, &QToolButton::toggled, this, &IMUI::faceBtnClicked);
    connect(sizeButton, &QToolButton::clicked, this, &IMUI::fontSizeClicked);
    connect(colorButton, &QToolButton::toggled, this, &IMUI::colorBtnClicked);
    if (applauseAction)
        connect(applauseAction, &QAction::triggered, this, &IMUI::slot_allowApplaud);
    connect(applaudButton, &QToolButton::clicked, this, &IMUI::sendApplaud);
    connect(shotsButton, &QToolButton::clicked, this, &IMUI::catchScreenSlot);
    if (hideWindowAction) {
        auto* shotsMenu = new QMenu(this);
        shotsMenu->addAction(hideWindowAction);
        shotsButton->setMenu(shotsMenu);
        // Splits the button: its main part takes the screenshot, the arrow opens the menu with the
        // option.
        shotsButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

// Sets up sending and the empty record. The event filter lets the page see the send box's keys
// before the editor does.
void IMUI::initSendArea()
{
    sendEdit->installEventFilter(this);
    auto* menu = new QMenu(this);
    menu->addAction(menuEnter);
    menu->addAction(menuCtrlEnter);
    // The exclusive group keeps one of the two send modes checked. Enter is the default, and a
    // stored 2 switches to Ctrl+Enter, which unchecks Enter by itself; any other stored value
    // stays with Enter.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    group->addAction(menuEnter);
    group->addAction(menuCtrlEnter);
    menuEnter->setChecked(true);
    if (getAppDataSaveFile()->getInt(AppData::imSendType, 1) == 2)
        menuCtrlEnter->setChecked(true);
    sendButton->setMenu(menu);
    sendButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(menuEnter, &QAction::triggered, this, &IMUI::menuEnterClickedSlot);
    connect(menuCtrlEnter, &QAction::triggered, this, &IMUI::menuCtrlEnterClickedSlot);
    connect(sendButton, &QToolButton::clicked, this, &IMUI::sendIMMsg);

    recordEdit->clear();
    recordEdit->setOpenLinks(false);
    recordEdit->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    recordEdit->setReadOnly(true);
    recordEdit->document()->setIndentWidth(20);
    // Taken while the record is still empty, so that it holds the plain block format before any
    // inserted HTML can change it.
    recordBlockFormat = recordEdit->textCursor().blockFormat();
    recordEdit->insertHtml(QStringLiteral("<span style=\" font-family:'宋体'; color:#ff0000;\">%1</span>")
                               .arg(tr("None").toHtmlEscaped()));
    // Remembers that the record holds only the "None" text and no message yet.
    placeholderShown = true;
    connect(recordEdit, &QTextBrowser::anchorClicked, this, &IMUI::anchorClickedSlot);
    // The view's own "Clear" empties it: the entries counted before are gone with it, or
    // a later trim or ban would take the blocks of the lines shown since.
    connect(recordEdit, &IMTexthEdit::viewCleared, this, [this] { recordEntries.clear(); });
}

// Used both by the constructor and when the panel changes its width. It needs the record, the send
// box and the member box to exist. Colour and font size are read from the settings again, so the
// stored choice is also applied to a page that is already open.
void IMUI::adjustLayout(bool wide)
{
    if (wide) {
        memberComboBox->setMinimumWidth(150);
    } else {
        memberComboBox->setMinimumWidth(120);
        // The drop-down list may be wider than the box, so that names stay readable on a narrow
        // page.
        memberComboBox->view()->setMinimumWidth(150);
    }
    scrollRecordToEnd();
    loadFontColor();
    loadFontSize();
}

void IMUI::scrollRecordToEnd()
{
    QScrollBar* bar = recordEdit->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// Accepts a stored colour only if it is one of the twelve; an empty or unknown value becomes
// black. It passes a picture path because colorSelSlot expects one, and that slot then writes the
// accepted value back to the settings.
void IMUI::loadFontColor()
{
    const QString stored = getAppDataSaveFile()->getString(AppData::imColor);
    QString hex = QStringLiteral("000000");
    for (const char* colour : kColours)
        if (stored == QLatin1String(colour))
            hex = stored;
    colorSelSlot(QStringLiteral(":/Res/color_%1.png").arg(hex));
}

void IMUI::colorSelSlot(QString strName)
{
    // The last ten characters are the digits and ".png": ":/Res/color_FF007E.png" gives
    // "FF007E.png" and from it "FF007E". A change to the picture names would have to be followed
    // here.
    const QString hex = strName.mid(strName.size() - 10, 6);
    const QColor colour = colorFromHex(hex);
    QPalette palette = sendEdit->palette();
    palette.setColor(QPalette::Text, colour);
    sendEdit->setPalette(palette);
    colorButton->setColor(colour);
    // Unchecking raises toggled(false), so colorBtnClicked also runs after a choice.
    colorButton->setChecked(false);
    // sendMessage reads the message colour from this property and not from the palette. rgb() sets
    // the alpha byte to 0xFF, so "FF007E" is held as 0xFFFF007E.
    colorButton->setProperty("color", colour.rgb());
    getAppDataSaveFile()->setString(AppData::imColor, hex);
}

void IMUI::loadFontSize()
{
    setFontSize(getAppDataSaveFile()->getInt(AppData::imSize, 0));
}

// Brings a size into the range 8 to 20 and stores the result. A missing setting arrives as 0 and
// becomes 9, 24 becomes 20, and 11 stays 11 although the menu does not offer it. The limits also
// keep the size within the single byte a message has for it.
void IMUI::setFontSize(int size)
{
    if (size < 8)
        size = kDefaultFontSize;
    else if (size > 20)
        size = 20;
    fontSize = size;
    getAppDataSaveFile()->setInt(AppData::imSize, size);
    QFont font = sendEdit->font();
    font.setPointSize(size);
    sendEdit->setFont(font);
}

void IMUI::fontSizeClicked()
{
    QMenu menu;
    for (int size : kFontSizes) {
        QAction* action = menu.addAction(QString::number(size));
        if (size == fontSize) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    // Blocks until the menu closes and gives null when nothing was chosen. The size is read back
    // from the entry's text, so that text has to remain a plain number.
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen && chosen->text().toInt() != fontSize)
        setFontSize(chosen->text().toInt());
}

void IMUI::menuEnterClickedSlot()
{
    menuEnter->setChecked(true);
    menuCtrlEnter->setChecked(false);
    // Stores the mode that initSendArea reads for the next page: 1 for Enter, 2 for Ctrl+Enter.
    getAppDataSaveFile()->setInt(AppData::imSendType, 1);
}

void IMUI::menuCtrlEnterClickedSlot()
{
    menuCtrlEnter->setChecked(true);
    menuEnter->setChecked(false);
    getAppDataSaveFile()->setInt(AppData::imSendType, 2);
}

// Decides what Enter does in the send box. In Enter mode the plain key sends and Ctrl+Enter breaks
// the line; in Ctrl+Enter mode it is the other way round. Both the main and the keypad key count.
// Other modifiers are not looked at, so Shift+Enter acts like Enter. Returning true keeps the key
// from the editor.
bool IMUI::eventFilter(QObject* object, QEvent* event)
{
    if (object != sendEdit || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter)
        return QWidget::eventFilter(object, event);
    const bool control = key->modifiers().testFlag(Qt::ControlModifier);
    // Asks for both, because updateSendButton sets the button by the member count alone, while
    // chatDisabled holds what setChatEnabled was told.
    const bool canSend = !chatDisabled && sendButton->isEnabled();
    // The key that sends does nothing while sending is off: it must not leave a line
    // break in the text that goes out later.
    const bool sendKey = menuCtrlEnter->isChecked() ? control : !control;
    if (sendKey) {
        if (canSend)
            sendIMMsg();
        return true;
    }
    // Only Enter mode gets here with Ctrl held. The line break is inserted by hand, since the
    // editor does not take Ctrl+Enter for one; a plain Enter in the other mode goes on to the
    // editor.
    if (control)
        sendEdit->insertPlainText(QStringLiteral("\n"));
    return QWidget::eventFilter(object, event);
}

short IMUI::myTermID() const
{
    return peers.members ? peers.members->getMyTermID() : short(0);
}

QString IMUI::myNickname() const
{
    return peers.members ? peers.members->getNickname(myTermID()) : QString();
}

// Looks for the own terminal in the chat module's forbid set; without a chat module nobody counts
// as forbidden.
bool IMUI::checkForbidden()
{
    return peers.chat && peers.chat->isIMForbidden(myTermID());
}

void IMUI::showTip(QWidget* anchor, const QString& text)
{
    CToolTip::showTipNear(this, anchor, text, ToolTipParam());
}

// Checks first and acts afterwards: content, ban, pictures and links, then the recipient. Each
// refusal shows a tip and returns with the send box untouched, so the user can correct the text.
// Only a message that passes them all starts uploads, is sent and clears the box.
void IMUI::sendIMMsg()
{
    if (sendEdit->document()->isEmpty()) {
        showTip(sendButton, tr("Send content cannot be empty, Please enter again."));
        return;
    }
    if (checkForbidden()) {
        showTip(sendButton, tr("You have been forbidden chat."));
        return;
    }
    // Without a member module the user counts as an attendee, but the options are then 0, so
    // neither restriction applies.
    const bool attendee = !peers.members || peers.members->isNormalActor();
    const int options = peers.members ? peers.members->getOption() : 0;
    QString body;
    QStringList pictures;
    // Converts the editor's HTML into the message body and collects the pictures it uses; the
    // result also says which kind of content was refused, for the tip.
    const chattext::BodyResult built =
        chattext::buildMessageBody(sendEdit->toHtml(), attendee && (options & kPictureOption),
                                   attendee && (options & kLinkOption), body, &pictures);
    if (built != chattext::BodyBuilt) {
        showTip(sendButton, tr("Currently not allowed to send %1, Please enter again.")
                                .arg(built == chattext::BodyPicturesRefused ? tr("Picture") : tr("URL")));
        return;
    }
    if (memberComboBox->currentIndex() < 0) {
        showTip(memberComboBox, tr("Please select the person to chat."));
        return;
    }
    // Uploads start only once every check has passed.
    startUploads(pictures);
    // The user may have clicked or selected inside the record, so the cursor goes to the end
    // before the own message is added.
    recordEdit->moveCursorToEnd();
    sendMessage(body, static_cast<short>(memberComboBox->currentData(Qt::UserRole).toInt()),
                memberComboBox->currentText());
    flushPendingPictures();
    // Does not wait for the server: a failure comes later through sendMsgFailSlot, which gets the
    // message along with it.
    sendEdit->clear();
    sendEdit->setFocus();
}

// Shows and stores the own message before it goes to the chat module, so it appears at once and
// whatever the outcome of the call. The copy has the same type as a received message and passes
// through the same formatting.
void IMUI::sendMessage(const QString& body, short targetTermID, const QString& targetName)
{
    C::InIMMsgInfo msg;
    // The login module's server time is used instead of the local clock; without a login module it
    // is 0.
    msg.sendTime = peers.login ? peers.login->getSvrTime() : 0;
    msg.targetTermID = targetTermID;
    msg.targetName = targetName.toStdString();
    msg.font.color = static_cast<Ice::Int>(colorButton->property("color").toUInt());
    msg.font.size = static_cast<Ice::Byte>(fontSize);
    msg.content = body.toStdString();

    const QString display = bodyToDisplayHtml(myTermID(), body);
    C::OutIMMsgInfo copy;
    // The server has not numbered this message yet, so the own copy takes the index stored at the
    // moment. Several messages sent in a row can therefore share one index.
    copy.msgIndex = getAppDataSaveFile()->getInt(AppData::imIndex, 0);
    copy.senderTermID = myTermID();
    copy.senderName = myNickname().toStdString();
    copy.msg = msg;
    // Formatted twice from the same copy: the last argument is true for the stored text and false
    // for the one on the page.
    storeMessage(copy.msgIndex, copy.senderTermID, formatMessage(copy, display, true));
    appendToRecord(copy.senderTermID, formatMessage(copy, display, false));
    if (peers.chat)
        peers.chat->sendIMMsg(msg);
}

void IMUI::loginSuccessSlot()
{
    // A second login finds the file open and goes on writing to it instead of opening it anew.
    if (peers.history && !peers.history->isOpen() && peers.login)
        peers.history->openFile(peers.login->getMeetID(), 10);
    // The member module has its table now: the box starts from it, "All" first.
    refreshMemberBox();
    if (memberComboBox->count() > 0)
        memberComboBox->setCurrentIndex(0);
    // Comes after the box is filled, because filling it also sets the send button.
    setChatEnabled(true);
    loadFontSize();
}

void IMUI::setChatEnabled(bool enabled)
{
    sendButton->setEnabled(enabled);
    // Kept next to the button's state, since a change in the member box sets the button again;
    // eventFilter reads this flag for the Enter key.
    chatDisabled = !enabled;
}
