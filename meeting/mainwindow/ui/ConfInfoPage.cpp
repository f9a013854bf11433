#include "meeting/mainwindow/ui/ConfInfoPage.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/forms/ui_confInfoPage.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/TextHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QToolButton>

namespace {

constexpr int kMeetKeySetting = 17;
constexpr int kRowCount = 10;
constexpr int kSubjectRow = 8;
constexpr int kAgendaRow = 9;
constexpr int kWelmoEdition = 2;
constexpr int kCopyLinkHelpKind = 1;

const char kContactUsPic[] = "AutoCreate_contactUsBtn";
const char kCopyUrlPic[] = "AutoCreate_copyConfURLBtn";
const char kBarcodePic[] = "AutoCreate_show2DPicBtn";

const char kButtonStyle[] = "border: 1px solid rgb(155,155,155);border-radius: 3px;background: "
                            "qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
                            "1,stop: 0 rgb(250, 250, 250),stop: 0.07 rgb(250, 250, 250),stop: 0.071 rgb(218, "
                            "231, 246),stop: 0.45 rgb(205, "
                            "222, 243),stop: 0.451 rgb(171, 199, 236),stop: 0.50 rgb(171, 199, 236),stop: "
                            "0.501 rgb(184, 207, 238),stop: "
                            "1.0 rgb(201, 223, 243));";

// The roles of the table's columns, in order: attendee, assistant, presenter, host.
constexpr char kColumnActors[] = {0, 8, 1, 2};

// The texts of the free helpers below, in the page's own catalogue context.
struct PageTexts {
    Q_DECLARE_TR_FUNCTIONS(ConfInfoPage)
};

QString meetingProperty(const Conference::StringStringMap& props, const char* key)
{
    const auto it = props.find(key);
    return it == props.end() ? QString() : QString::fromStdString(it->second);
}

QString orNone(const QString& value)
{
    return value.isEmpty() ? PageTexts::tr("None") : value;
}

bool isWelmo()
{
    return OemInfo::instance().isOEM(kWelmoEdition);
}

QString rightExplanation(int right)
{
    UIBusinessMgr& words = UIBusinessMgr::instance();
    switch (right) {
    case 0:
        return PageTexts::tr(
            "through the right-click menu or the shortcut button in the members list, can choose to open or "
            "close your microphone, camera, switch to the telephone");
    case 1:
        return PageTexts::tr(
            "Net disc can share your files with other participants; You can use text chat to "
            "communicate with "
            "participants; Can modify your nickname");
    case 2:
        return PageTexts::tr(
                   "open or close other people's microphone, switch interfacial with mode (to determine "
                   "whether other "
                   "attendees follow the %1 to see the same screen)")
            .arg(words.presenterText());
    case 3:
        return PageTexts::tr(
            "using the document presentation shows your docs; whiteboard to draw the picture you want "
            "to show");
    case 4:
        return PageTexts::tr("the %1 can share their computer screen").arg(words.presenterText());
    case 5:
        return PageTexts::tr(
                   "the %1 can use call others function, make calls, send SMS invite others to join the %2, "
                   "and also "
                   "can switch the Numbers to the telephone")
            .arg(words.hostText(), words.meetingText());
    case 6:
        return PageTexts::tr("Deal with the questions raised by the participants");
    default:
        return {};
    }
}

} // namespace

ConfInfoPage::Services ConfInfoPage::Services::program()
{
    Services s;
    s.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    s.properties = [] {
        auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        return members ? members->getMeetingProperties() : Conference::StringStringMap();
    };
    s.login = [] { return moduleAs<CLoginMgr>(MODULE_LOGIN); };
    s.sync = [] { return moduleAs<SyncMgr>(MODULE_SYNC); };
    s.loginState = &currentLoginState;
    s.callCustomerService = [] {
        CInvite* invite = moduleAs<CInvite>(MODULE_PSTNCTL);
        if (invite)
            invite->callCustomerService();
        return invite != nullptr;
    };
    s.meetId = [] {
        CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
        return login ? login->getMeetID() : 0;
    };
    s.tickMs = [] {
        static QElapsedTimer clock = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return clock.elapsed();
    };
    s.confirm = [](QWidget* parent, const QString& text) {
        return ZTMsgBox::information(parent, PageTexts::tr("Tip"), text, ZTMsgBox::Ok | ZTMsgBox::Cancel,
                                     ZTMsgBox::Ok) == ZTMsgBox::Ok;
    };
    return s;
}

ConfInfoPage::ConfInfoPage(QWidget* parent, Services services)
    : CTabPageBase(parent), m_ui(std::make_unique<Ui_confInfoPage>()), m_services(std::move(services))
{
    m_ui->setupUi(this);
    UIBusinessMgr& words = UIBusinessMgr::instance();
    const QString meeting = words.meetingText();
    const QStringList labels = {tr("%1 id:").arg(meeting),
                                tr("Start time:"),
                                tr("%1 password:").arg(meeting),
                                tr("%1 password:").arg(words.hostText()),
                                tr("Lock status:"),
                                isWelmo() ? tr("contact US:") : tr("Hotline:"),
                                tr("%1 link:").arg(meeting),
                                tr("%1 2-D barcodes:").arg(meeting),
                                tr("%1 subject:").arg(meeting),
                                tr("%1 agenda:").arg(meeting)};
    for (int i = 0; i < kRowCount; ++i)
        m_rows.insert(i, {labels.at(i), QString()});

    m_ui->widget_title1->show();
    m_ui->widget_title2->show();
    m_ui->widget_title3->show();
    m_ui->meetingStep->hide();
    m_ui->subjectToolBar->hide();
    m_ui->confInfoBK2->hide();

    m_textParagraph = QStringLiteral("<p style=\" margin-top:0px; margin-bottom:0px; margin-left:13px; "
                                     "margin-right:13px; -qt-block-indent:0;\">");
    m_emptyParagraph =
        QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
                       "margin-left:13px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">");
    m_agendaHint = QStringLiteral("<span style=\"font-size:14px; font-weight:400; color:#818181;\">%1<br/>1. "
                                  "09:00-10:00 xxx<br/>2. 10:00-11:00 xxx<span/>")
                       .arg(tr("You can write %1 here:").arg(words.agendaText()));
    m_tips =
        tr("<span style=\" font-size:14px; font-weight:400; color:#818181;\"><b>[Tips of %1]</b><br />1. Do "
           "not "
           "use wifi network as far as possible(wifi signal is not stable, it is will be very bad when being "
           "effected).<br />2. Try to use wearing headphones, Do not use the camera's built-in microphone "
           "and do "
           "not use laptop speakers.<br />3. When there are many participants at the same office, can press "
           "F2 "
           "to talk, to avoid interference and echo.<br />4. You can use mobile phone instead when there is "
           "no "
           "headset,just click on \"use telephone\" will do.<span/>")
            .arg(OemInfo::instance().productName());
    m_ui->meetingStep->setHtml(m_tips);
    m_ui->confInfoLable3->setText(words.agendaText());

    m_ui->meetingInfo->setOpenLinks(false);
    m_ui->meetingInfo->setOpenExternalLinks(false);
    m_ui->explainRole->setOpenLinks(false);
    m_ui->explainRole->setOpenExternalLinks(false);
    // The pages' texts name only their own pictures and compiled resources.
    m_ui->meetingInfo->setSearchPaths({});
    m_ui->explainRole->setSearchPaths({});
    m_ui->meetingStep->setSearchPaths({});
    connect(m_ui->meetingInfo, &QTextBrowser::anchorClicked, this, &ConfInfoPage::anchorClickedSlot);
    connect(m_ui->explainRole, &QTextBrowser::anchorClicked, this, &ConfInfoPage::LinkClickedSlot);

    if (CMemberMgr* members = m_services.members()) {
        connect(members, &CMemberMgr::s_getInfo, this, &ConfInfoPage::getInfoSlot);
        connect(members, &CMemberMgr::s_actorTypeChanged, this, &ConfInfoPage::actorChangedSlot);
        connect(members, &CMemberMgr::s_roomStateChanged, this, &ConfInfoPage::res_roomStateChanged);
        connect(members, qOverload<>(&CMemberMgr::s_rightChanged), this, &ConfInfoPage::res_rightChanged);
        connect(members, &CMemberMgr::s_agendaUpdate, this, &ConfInfoPage::slot_agendaUpdate);
        connect(members, &CMemberMgr::s_setAgendRsp, this, &ConfInfoPage::slot_setAgendaRslt);
    }
    if (CLoginMgr* login = m_services.login())
        connect(login, &CLoginMgr::s_loginSuccess, this, &ConfInfoPage::initFinishSlot);
    if (SyncMgr* sync = m_services.sync())
        connect(sync, &SyncMgr::s_setSyncMode, this, &ConfInfoPage::SyncModeSlot);
    connect(PopupInfoControl::instance(), &PopupInfoMgr::s_updatePopInfo, this,
            &ConfInfoPage::slot_updatePopInfo, Qt::DirectConnection);
    connect(m_ui->meetingStep, &QTextEdit::textChanged, this, &ConfInfoPage::slot_meetAgendaChanged);
    connect(m_ui->commitModify, &QToolButton::clicked, this, &ConfInfoPage::slot_meetAgendaCommit);
    connect(m_ui->cancelModify, &QToolButton::clicked, this, &ConfInfoPage::slot_meetAgendaRollback);
    connect(m_ui->confinfo_dropBtn, &QAbstractButton::toggled, this, &ConfInfoPage::slot_DropDownStateChange);
    connect(m_ui->confInfoLable2, &QClickedLabel::clicked, this, &ConfInfoPage::slot_DropDownWidgetClicked);
    connect(m_ui->myRoleDescLable, &QClickedLabel::clicked, this, &ConfInfoPage::slot_DropDownWidgetClicked);

    m_attendeeMayPresent = true;
    refreshAll();
    m_ui->explainRole->clear();
    m_ui->meetingStep->installEventFilter(this);
}

ConfInfoPage::~ConfInfoPage()
{
    // A pop-up among the children closes as the base class deletes them and asks its
    // owners again: this page's part is gone by then.
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        disconnect(pop, nullptr, this, nullptr);
}

Conference::TabID ConfInfoPage::getMainTabId()
{
    Conference::TabID id;
    id.ownerID = static_cast<short>(0xFFFF);
    id.index = 1;
    return id;
}

QString ConfInfoPage::getInfoValue(int index) const
{
    return m_rows.value(index).second;
}

QString ConfInfoPage::escapeAgenda(const QString& text)
{
    // Every markup character, not only "<": the agenda is another member's text.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
    return escaped;
}

bool ConfInfoPage::isHost() const
{
    CMemberMgr* members = m_services.members();
    return members && members->isHost();
}

bool ConfInfoPage::isLoggedIn() const
{
    return m_services.loginState() == CLoginMgr::LoggedIn;
}

void ConfInfoPage::getInfoSlot()
{
    CMemberMgr* members = m_services.members();
    const Conference::StringStringMap props =
        m_services.properties ? m_services.properties() : Conference::StringStringMap();
    m_rows[0].second = QString::number(m_services.meetId());
    m_rows[4].second = members && members->isRoomLocked() ? tr("Locked") : tr("Unlocked");
    const QString hostPassword = meetingProperty(props, "hostpwd");
    m_rows[3].second = hostPassword;
    m_rows[2].second = orNone(meetingProperty(props, "confpwd"));
    QString start = utcToLocalTimeText(meetingProperty(props, "scheduletime"));
    m_rows[1].second = start.remove(16, 3);
    m_rows[kSubjectRow].second = meetingProperty(props, "subject");
    m_rows[6].second = meetingProperty(props, "url");
    m_rows[7].second = meetingProperty(props, "urlpic");
    m_rows[5].second = isWelmo() ? tr("support@welmo.com") : orNone(meetingProperty(props, "hotline"));
    m_rows[kAgendaRow].second = meetingProperty(props, "agenda");

    // Kept as written: the portal's history request sends it back; never logged.
    if (!hostPassword.isEmpty())
        getAppDataSaveFile()->setString(
            kMeetKeySetting,
            QString::fromLatin1(
                QCryptographicHash::hash(hostPassword.toLocal8Bit(), QCryptographicHash::Md5).toHex()));

    const QString subject = m_rows[kSubjectRow].second;
    // Another member's text: shown as written, never as markup.
    m_ui->confInfoLable1->setTextFormat(Qt::PlainText);
    if (!subject.isEmpty()) {
        if (fullMeetUi* ui = getFullMeetUi(); ui && ui->getMainWidget())
            ui->getMainWidget()->setWindowTitle(subject);
        m_ui->confInfoLable1->setText(subject);
    } else {
        // A meeting without a subject is named by its number, never by the form's placeholder.
        m_ui->confInfoLable1->setText(
            QStringLiteral("%1 %2").arg(UIBusinessMgr::instance().meetingText(), m_rows[0].second));
    }
    if (m_pendingEdit.isEmpty())
        setAgendaHtml(escapeAgenda(m_rows[kAgendaRow].second));
    refreshAll();
}

void ConfInfoPage::actorChangedSlot(short terminalId, char, char)
{
    CMemberMgr* members = m_services.members();
    if (!members || terminalId != members->getMyTermID())
        return;
    refreshAll();
    m_ui->subjectToolBar->setVisible(isHost());
}

void ConfInfoPage::initFinishSlot()
{
    m_ui->meetingInfo->show();
    m_ui->explainRole->show();
    m_ui->meetingStep->show();
    const bool host = isHost();
    m_ui->subjectToolBar->setVisible(host);
    if (!host)
        m_pendingEdit.clear();
    if (!m_pendingEdit.isEmpty())
        setAgendaHtml(m_pendingEdit);
    getInfoSlot();
}

void ConfInfoPage::res_roomStateChanged(bool locked)
{
    m_rows[4].second = locked ? tr("Locked") : tr("Unlocked");
    buildInfoText();
}

void ConfInfoPage::refreshAll()
{
    buildInfoText();
    buildRoleTable();
    refreshAgendaDisplay();
    updateAgendaEditState();
}

void ConfInfoPage::addPicture(const QString& name, const QImage& image)
{
    m_pictures.insert(name, image);
    m_ui->meetingInfo->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
}

void ConfInfoPage::ensureButtonPicture(const QString& name, const QString& text)
{
    if (m_pictures.contains(name))
        return;
    QWidget holder;
    holder.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QHBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QToolButton(&holder);
    button->setText(text);
    button->setFixedHeight(18);
    button->setStyleSheet(kButtonStyle);
    layout->addWidget(button);
    holder.adjustSize();
    QImage image(holder.size(), QImage::Format_RGB32);
    image.fill(QColor(230, 239, 243));
    holder.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    addPicture(name, image);
}

void ConfInfoPage::ensureBarcodePicture()
{
    // Made again when another login brings another barcode.
    if (m_pictures.contains(kBarcodePic) && m_barcodeSource == m_rows[7].second)
        return;
    m_barcodeSource = m_rows[7].second;
    QImage image;
    const QByteArray png = QByteArray::fromBase64(m_rows[7].second.toLocal8Bit());
    if (!image.loadFromData(png, "PNG")) {
        image = QImage(200, 200, QImage::Format_Mono);
        image.fill(1);
    } else {
        image = image.convertToFormat(QImage::Format_Mono);
    }
    const int corner = image.pixelIndex(0, 0);
    image.setColor(corner, qRgba(0, 0, 0, 0));
    addPicture(kBarcodePic, image);
}

void ConfInfoPage::buildInfoText()
{
    const bool host = isHost();
    if (!isLoggedIn()) {
        m_infoHtml.clear();
    } else {
        const QString meeting = UIBusinessMgr::instance().meetingText();
        QString html = QStringLiteral("<table width=\"100%\" style=\" margin-top:-6px; margin-bottom:-6px; "
                                      "margin-left:-6px; margin-right:-6px;\" border=\"0\" cellpadding=\"3\" "
                                      "cellspacing=\"1\" bgcolor=\"#E0E0F0\">\n");
        bool first = true;
        for (int row = 0; row <= 6; ++row) {
            // The host password is for the present host only, not for a former one.
            if ((row == 3 || row == 6) && !host)
                continue;
            QString value = m_rows[row].second.toHtmlEscaped();
            if (row == 5 && host && !isWelmo()) {
                ensureButtonPicture(kContactUsPic, tr("Contact us"));
                value +=
                    QStringLiteral(" <a href=\"%1\"><img src=\"%1\" style=\"vertical-align: center;\"/></a>")
                        .arg(kContactUsPic);
            }
            if (row == 6) {
                ensureButtonPicture(kCopyUrlPic, tr("Copy to clipboard"));
                value = QStringLiteral("%1<br />%3 <a href=\"%4\"><img src=\"%4\" style=\"vertical-align: "
                                       "center;\"/></a>")
                            .arg(tr("How others join the %1? Send the link below to him.").arg(meeting),
                                 value, kCopyUrlPic);
            }
            html += QStringLiteral("<tr bgcolor=\"#E6EFF3\">");
            html += QStringLiteral("<td align=\"right\" valign=\"middle\" width=\"20%\">%1</td>\n")
                        .arg(m_rows[row].first.toHtmlEscaped());
            html +=
                QStringLiteral("<td align=\"left\" valign=\"middle\"><font color=\"black\">%1</font></td>\n")
                    .arg(value);
            if (first) {
                ensureBarcodePicture();
                html += QStringLiteral(
                            "<td align=\"left\" rowspan=\"10\" width=\"200\">%1<br /><img src=\"%2\"/>\n")
                            .arg(tr("%1 2-D barcodes:").arg(meeting), kBarcodePic);
                first = false;
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>");
        m_infoHtml = html;
    }
    m_ui->meetingInfo->setHtml(m_infoHtml);
    m_ui->meetingInfo->setFixedHeight(220);
    m_ui->confInfoBK1->setFixedHeight(220);
}

void ConfInfoPage::buildRoleTable()
{
    CMemberMgr* members = m_services.members();
    if (isLoggedIn() && members) {
        QString roles = getActorNames(members->getMyActor(), QStringLiteral(" + "));
        if (roles.isEmpty())
            roles = getActorName(0);
        m_ui->myRoleDescLable->setText(
            QStringLiteral("(%1<span style=\"font-weight:600; color:#209100;\">%2</span></p>)")
                .arg(tr("Your current role:"), roles.toHtmlEscaped()));
    }
    bool own[4] = {false, false, false, false};
    if (members) {
        own[0] = members->isNormalActor();
        own[1] = members->isAssistant();
        own[2] = members->isPresenter();
        own[3] = members->isHost();
    }
    QString html =
        QStringLiteral("<tr bgcolor=\"#E6EFF3\"><th>") + tr("Permission/Role") + QStringLiteral("</th>");
    for (int c = 0; c < 4; ++c) {
        const QString name = getActorName(kColumnActors[c]).toHtmlEscaped();
        html += own[c] ? QStringLiteral("<th bgcolor=\"#F3FFE6\">%1</th>").arg(name)
                       : QStringLiteral("<th >%1</th>").arg(name);
    }
    html += QStringLiteral("</tr>");
    struct Row {
        const char* description;
        bool who[4];
    };
    const Row rows[] = {
        {"Open your own microphone, camera, Switch voice to phone", {true, true, true, true}},
        {"Upload files to the Net disc, Change nickname, Text chat", {true, true, true, true}},
        {"Open the mic of others, Switch interfacial synchronous mode", {false, false, true, true}},
        {"Presentation docs, Create whiteboards", {m_attendeeMayPresent, true, true, true}},
        {"Share your own computer screen", {false, false, true, false}},
        {"Call others, Switch other members voice to phone", {false, false, false, true}},
        {"Processing answering questions", {false, true, true, true}},
    };
    for (int right = 0; right < 7; ++right) {
        html += QStringLiteral("<tr bgcolor=\"#E6EFF3\">");
        html += QStringLiteral("<td>%1<a href=\"%2\"><img src=\":/Res/confinfo_helpicon.png\"/></a></td>")
                    .arg(tr(rows[right].description))
                    .arg(right);
        for (int c = 0; c < 4; ++c) {
            const QString yn = rows[right].who[c] ? QStringLiteral("Y") : QStringLiteral("N");
            html += own[c] ? QStringLiteral("<td bgcolor=\"#F3FFE6\" align=\"center\">%1</td>").arg(yn)
                           : QStringLiteral("<td align=\"center\">%1</td>").arg(yn);
        }
        html += QStringLiteral("</tr>");
    }
    m_roleHtml = QStringLiteral("<table width=\"100%\" border=\"0\" cellpadding=\"3\" cellspacing=\"1\"  "
                                "bgcolor=\"#ACA899\">") +
                 html + QStringLiteral("</table>");
    m_ui->explainRole->clear();
    m_ui->explainRole->setHtml(m_roleHtml);
}

void ConfInfoPage::setAgendaHtml(const QString& text)
{
    const QSignalBlocker block(m_ui->meetingStep);
    m_ui->meetingStep->setHtml(text.isEmpty() ? m_emptyParagraph + QStringLiteral("</p>")
                                              : m_textParagraph + text + QStringLiteral("</p>"));
}

bool ConfInfoPage::isAgendaModified() const
{
    const QString current = m_ui->meetingStep->toPlainText();
    const QString stored = m_rows[kAgendaRow].second;
    if (current == stored)
        return false;
    if (stored.isEmpty() && current == m_extras)
        return false;
    return current != stored + m_extras;
}

bool ConfInfoPage::isEditing() const
{
    return isAgendaModified() || (isHost() && m_ui->meetingStep->hasFocus());
}

void ConfInfoPage::refreshAgendaDisplay()
{
    if (isEditing())
        return;
    const QString b = escapeAgenda(m_rows[kAgendaRow].second);
    const bool host = isHost();
    QString c = b.isEmpty() && host ? m_agendaHint : QString();
    if (!b.isEmpty() || !c.isEmpty())
        c += QStringLiteral("<span><br /><br /></span>");
    c += m_tips;
    setAgendaHtml(b + c);
    if (host && m_ui->meetingStep->verticalScrollBar()->isVisible()) {
        c = b.isEmpty() ? m_agendaHint : QString();
        setAgendaHtml(b + c);
    }
    QTextDocument rendered;
    rendered.setHtml(m_textParagraph + c + QStringLiteral("</p>"));
    m_extras = rendered.toPlainText();
}

void ConfInfoPage::updateAgendaEditState()
{
    QTextEdit* editor = m_ui->meetingStep;
    if (isHost()) {
        editor->setReadOnly(false);
        editor->setObjectName("meetingStep_editable");
        m_ui->subjectToolBar->show();
        m_ui->subjectToolBar->setEnabled(isAgendaModified());
    } else {
        editor->setReadOnly(true);
        editor->setObjectName("meetingStep");
        m_ui->subjectToolBar->hide();
    }
    // The application style sheet selects the editor by its new name.
    editor->setStyleSheet("#err{}");
}

bool ConfInfoPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->meetingStep) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!isAgendaModified()) {
                setAgendaHtml(escapeAgenda(m_rows[kAgendaRow].second));
                refreshAgendaDisplay();
                updateAgendaEditState();
            }
            break;
        case QEvent::FocusOut:
        case QEvent::Resize:
            refreshAgendaDisplay();
            updateAgendaEditState();
            break;
        default:
            break;
        }
    }
    return CTabPageBase::eventFilter(watched, event);
}

void ConfInfoPage::slot_meetAgendaChanged()
{
    m_pendingEdit = isAgendaModified() ? m_ui->meetingStep->toPlainText() : QString();
    updateAgendaEditState();
}

void ConfInfoPage::slot_meetAgendaCommit()
{
    QString text = m_ui->meetingStep->toPlainText();
    if (text.size() > kAgendaMaxChars)
        text.truncate(kAgendaMaxChars);
    if (CMemberMgr* members = m_services.members())
        members->setMeetAgend(text);
    else
        zlog::Main.warning("agenda not submitted: member module unavailable");
    m_pendingEdit.clear();
    refreshAgendaDisplay();
    updateAgendaEditState();
    m_ui->explainRole->setFocus();
}

void ConfInfoPage::slot_meetAgendaRollback()
{
    m_pendingEdit.clear();
    setAgendaHtml(escapeAgenda(m_rows[kAgendaRow].second));
    refreshAgendaDisplay();
    updateAgendaEditState();
    m_ui->explainRole->setFocus();
}

void ConfInfoPage::slot_agendaUpdate(QString agenda)
{
    m_rows[kAgendaRow].second = agenda;
    setAgendaHtml(escapeAgenda(agenda));
    refreshAgendaDisplay();
    updateAgendaEditState();
    UIBusinessMgr& words = UIBusinessMgr::instance();
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(tr("The %1 updated %2 agenda!").arg(words.hostText(), words.meetingText()), 0);
}

void ConfInfoPage::slot_setAgendaRslt(bool bSuccess)
{
    if (bSuccess)
        return;
    const QString text = tr("Failed to submit %1 agenda!").arg(UIBusinessMgr::instance().meetingText());
    if (fullMeetUi* ui = getFullMeetUi())
        ui->showSysMsg(text, 0);
    ZTMsgBox::information(this, tr("Tip"), text, ZTMsgBox::Ok);
}

void ConfInfoPage::showTipAtCursor(const QString& text, int showTimeMs)
{
    ToolTipParam param;
    param.showArrow = false;
    if (showTimeMs > 0)
        param.showTime = showTimeMs;
    CToolTip::showTipAt(this, QCursor::pos(), text, param);
}

void ConfInfoPage::anchorClickedSlot(const QUrl& url)
{
    const QString name = url.toString();
    if (name == QLatin1String(kCopyUrlPic)) {
        CMemberMgr* members = m_services.members();
        QApplication::clipboard()->setText(members ? members->getMeetInfoText() : QString());
        showTipAtCursor(tr("Successfully copied it to windows Clipboard."), 0);
    } else if (name == QLatin1String(kContactUsPic)) {
        const qint64 now = m_services.tickMs();
        if (m_serviceCalled && now - m_lastServiceCallMs <= kServiceCallGapMs) {
            showTipAtCursor(tr("Call too many."), 0);
            return;
        }
        const QString meeting = UIBusinessMgr::instance().meetingText();
        const QString text =
            tr("Will invite customer to join this %1, please ensure that your private documents "
               "have closed and the %2 didn't lock. If customer service is busy, you may need to "
               "wait for a long time.")
                .arg(meeting, meeting);
        if (!m_services.confirm(this, text))
            return;
        if (m_services.callCustomerService()) {
            m_serviceCalled = true;
            m_lastServiceCallMs = m_services.tickMs();
        } else {
            zlog::Main.warning("customer service call unavailable: no invitation module");
        }
    }
}

void ConfInfoPage::LinkClickedSlot(const QUrl& link)
{
    bool ok = false;
    const int right = link.toString().toInt(&ok, 10);
    const QString text = ok ? rightExplanation(right) : QString();
    if (!text.isEmpty()) {
        ToolTipParam param;
        param.showTime = 5000;
        CToolTip::showTipAt(this, QCursor::pos(), text, param);
    }
}

void ConfInfoPage::setAttendeeMayPresent(bool may)
{
    if (may == m_attendeeMayPresent)
        return;
    m_attendeeMayPresent = may;
    buildRoleTable();
}

void ConfInfoPage::res_rightChanged()
{
    CMemberMgr* members = m_services.members();
    SyncMgr* sync = m_services.sync();
    setAttendeeMayPresent(members && members->hasRightEx(RIGHT_NEW_BOARD) && sync &&
                          sync->getSyncMode() == Conference::SYNCMODE(1));
}

void ConfInfoPage::SyncModeSlot(Conference::SYNCMODE sm, short)
{
    CMemberMgr* members = m_services.members();
    setAttendeeMayPresent(sm == Conference::SYNCMODE(1) && members && members->hasRightEx(RIGHT_NEW_BOARD));
}

void ConfInfoPage::slot_updatePopInfo(PopupInfoDat& dat)
{
    if (dat.type != kCopyLinkHelpKind)
        return;
    const QString wanted = tr(":/Res/confinfo_copy_en.png");
    QTextDocument* doc = m_ui->meetingInfo->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            if (fragment.charFormat().toImageFormat().name() != wanted)
                continue;
            QTextCursor cursor(doc);
            cursor.setPosition(fragment.position());
            const QRect start = m_ui->meetingInfo->cursorRect(cursor);
            cursor.setPosition(fragment.position() + 1);
            const QRect end = m_ui->meetingInfo->cursorRect(cursor);
            dat.setShow(true);
            dat.popFor = this;
            dat.setAnchor(m_ui->meetingInfo, true, start.united(end));
            return;
        }
    }
}

void ConfInfoPage::slot_DropDownStateChange(bool bDropDown)
{
    m_ui->confInfoBK2->setVisible(bDropDown);
}

void ConfInfoPage::slot_DropDownWidgetClicked()
{
    m_ui->confinfo_dropBtn->toggle();
}
