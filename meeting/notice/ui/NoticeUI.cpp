/*
 * Lets the host write, broadcast and withdraw the meeting's notice in a single editor window.
 * showNoticeUI creates the editor or shows the open one again; the form starts from the notice
 * module's current notice and takes a newly received one as long as its text is empty. The buttons
 * hand their request to the module and close the window, which deletes it. Failures can therefore
 * come after the editor is gone, and are shown through a separate connection that belongs to the
 * module. The order of each option's buttons matters, as their index is the number sent.
 */
#include "meeting/notice/ui/NoticeUI.h"

#include "meeting/core/modules/CNoticeMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <ice/Control/Notice.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The one editor showNoticeUI made, null when none exists; the destructor clears it.
NoticeUI* g_noticeUI = nullptr;

CNoticeMgr* notices()
{
    return moduleAs<CNoticeMgr>(MODULE_NOTICE);
}

// The editor form's texts, in the catalogue context of the form.
struct NoticeFormTexts {
    Q_DECLARE_TR_FUNCTIONS(NoticeClass)
};

// A broadcast or withdrawal fails after the editor closed: the host hears of it over the
// main window. Connected once, when the host first opens the editor.
void watchNoticeFailures(CNoticeMgr* module)
{
    // A QPointer turns null when its module is destroyed, so a later module is connected even at
    // the same address. With a plain connect on each opening, one failure would bring up a box per
    // opening.
    static QPointer<CNoticeMgr> watched;
    if (!module || watched == module)
        return;
    watched = module;
    // The module is the context object: the connection lasts as long as it does, not as long as
    // the editor.
    QObject::connect(module, &CNoticeMgr::s_noticeFailed, module, [](QString errInfo) {
        fullMeetUi* ui = getFullMeetUi();
        ZTMsgBox::information(ui ? ui->getMainWidget() : nullptr, NoticeUI::tr("Tip"), errInfo, ZTMsgBox::Ok,
                              0, -1);
    });
}

// One option row: the label, an 8 x 20 gap, the controls, a stretch.
QWidget* optionRow(QWidget* parent, const char* name, QLabel* label, const QList<QWidget*>& controls)
{
    // Each row is its own parent widget, and auto-exclusive radio buttons exclude only those
    // sharing their parent: choosing a speed leaves the font size alone. The layout also gives the
    // parentless label and controls their owner.
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addSpacerItem(new QSpacerItem(8, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    for (QWidget* control : controls)
        layout->addWidget(control);
    layout->addStretch();
    return row;
}

// The callers mark text with QT_TRANSLATE_NOOP, so that the catalogue tools find it in the form's
// context. The button has no parent until optionRow places it; a width of 0 sets no fixed width.
QRadioButton* radio(const char* name, const char* text, int width = 85)
{
    auto* button = new QRadioButton(QCoreApplication::translate("NoticeClass", text));
    button->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        button->setFixedWidth(width);
    return button;
}

} // namespace

void NoticeUI::showNoticeUI(QWidget* parent)
{
    watchNoticeFailures(notices());
    // parent counts only when a new editor is made; an open one keeps its own parent and its typed
    // text.
    if (!g_noticeUI)
        g_noticeUI = new NoticeUI(parent);
    g_noticeUI->show();
}

NoticeUI* NoticeUI::current()
{
    return g_noticeUI;
}

// Gives the position of the checked button, which doubles as the value sent: with small, medium,
// big and medium checked the result is 1. With none checked it is 0, the first.
int NoticeUI::checkedIndex(const QList<QAbstractButton*>& buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return 0;
}

NoticeUI::NoticeUI(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    // close() thereby deletes the editor; the destructor then clears g_noticeUI, and the next
    // showNoticeUI builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setRejectAcceptEnabled(true, false);
    setTitleBar(new StandardTitleBar(this, 1), true);
    QWidget* content = buildForm();
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());

    // Digits only, five at most by the edit's length limit, so toInt meets no sign and cannot
    // overflow: 99999 is the largest. An emptied field reads as 0, unlimited looping.
    m_timesEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d+$")), this));
    m_timesEdit->setText(QStringLiteral("0"));

    new PlaceLogger(this, "Notice editor", [this] {
        return QList<QPair<QString, QWidget*>>{
            {"text", m_noticeEdit}, {"Broadcast", m_publish}, {"Stop", m_stop}};
    });
    connect(m_publish, &QPushButton::clicked, this, &NoticeUI::startBtnSlot);
    connect(m_stop, &QPushButton::clicked, this, &NoticeUI::stopBtnSlot);
    // Connected before the first fill, so a held notice over the limit is cut as well.
    connect(m_noticeEdit, &QTextEdit::textChanged, this, &NoticeUI::textChangedSlot);
    if (CNoticeMgr* module = notices())
        connect(module, &CNoticeMgr::s_noticeReceived, this, &NoticeUI::noticeReceivedSlot);
    noticeReceivedSlot();
}

NoticeUI::~NoticeUI()
{
    if (g_noticeUI == this)
        g_noticeUI = nullptr;
}

QWidget* NoticeUI::buildForm()
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("NoticeClass"));
    form->setWindowTitle(NoticeFormTexts::tr("Announcements"));
    form->setFixedSize(450, 326);
    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    QFont bold = font();
    bold.setWeight(QFont::Bold);
    QFont normal = font();
    normal.setWeight(QFont::Normal);

    auto* contents = new QGroupBox(NoticeFormTexts::tr("Contents:"), form);
    contents->setObjectName(QStringLiteral("groupBox"));
    contents->setFont(bold);
    auto* contentsLayout = new QHBoxLayout(contents);
    contentsLayout->setSpacing(6);
    contentsLayout->setContentsMargins(11, 11, 11, 11);
    m_noticeEdit = new QTextEdit(contents);
    m_noticeEdit->setObjectName(QStringLiteral("notice_edit"));
    m_noticeEdit->setMaximumHeight(120);
    m_noticeEdit->setFont(normal);
    m_noticeEdit->setAcceptRichText(false);
    contentsLayout->addWidget(m_noticeEdit);
    layout->addWidget(contents);

    auto* options = new QGroupBox(NoticeFormTexts::tr("Options:"), form);
    options->setObjectName(QStringLiteral("groupBox_2"));
    options->setFont(bold);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->setSpacing(6);
    optionsLayout->setContentsMargins(11, 11, 11, 11);
    auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QCoreApplication::translate("NoticeClass", text));
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_fontSmall = radio("font_small_btn", QT_TRANSLATE_NOOP("NoticeClass", "Small"));
    m_fontNormal = radio("font_normal_btn", QT_TRANSLATE_NOOP("NoticeClass", "Medium"));
    m_fontBig = radio("font_big_btn", QT_TRANSLATE_NOOP("NoticeClass", "Big"));
    m_speedSlow = radio("radio_slow_btn", QT_TRANSLATE_NOOP("NoticeClass", "Slow"));
    m_speedNormal = radio("radio_normal_btn", QT_TRANSLATE_NOOP("NoticeClass", "Medium"));
    m_speedFast = radio("radio_fast_btn", QT_TRANSLATE_NOOP("NoticeClass", "Fast"));
    m_allowClose = radio("allowClose_Btn", QT_TRANSLATE_NOOP("NoticeClass", "Allowed closed"), 0);
    m_notAllowClose = radio("notAllowClose_Btn", QT_TRANSLATE_NOOP("NoticeClass", "Not allowed closed"), 0);
    for (QRadioButton* b : {m_allowClose, m_notAllowClose})
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fontNormal->setChecked(true);
    m_speedNormal->setChecked(true);
    m_notAllowClose->setChecked(true);
    m_timesEdit = new QLineEdit;
    m_timesEdit->setObjectName(QStringLiteral("times_edit"));
    m_timesEdit->setFixedWidth(80);
    m_timesEdit->setMaxLength(5);
    // optionRow takes widgets only, so the space between the two buttons is an empty one.
    auto* gap = new QWidget;
    gap->setFixedWidth(8);

    optionsLayout->addWidget(optionRow(options, "widget_4",
                                       label("label_3", QT_TRANSLATE_NOOP("NoticeClass", "Font size:")),
                                       {m_fontSmall, m_fontNormal, m_fontBig}));
    optionsLayout->addWidget(optionRow(options, "widget_3",
                                       label("label", QT_TRANSLATE_NOOP("NoticeClass", "Play speed:")),
                                       {m_speedSlow, m_speedNormal, m_speedFast}));
    optionsLayout->addWidget(optionRow(options, "widget_5",
                                       label("label_6", QT_TRANSLATE_NOOP("NoticeClass", "Closable:")),
                                       {m_allowClose, gap, m_notAllowClose}));
    optionsLayout->addWidget(optionRow(
        options, "widget_2", label("label_2", QT_TRANSLATE_NOOP("NoticeClass", "Play times:")),
        {m_timesEdit, label("label_5", QT_TRANSLATE_NOOP("NoticeClass", "(0 means unlimited looping)"))}));
    // The rows inherit the box's bold font; this sets their contents back to normal and leaves the
    // box's title bold.
    for (QWidget* w : options->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        for (QWidget* c : w->findChildren<QWidget*>())
            c->setFont(normal);
    layout->addWidget(options);

    auto* buttons = new QWidget(form);
    buttons->setObjectName(QStringLiteral("widget"));
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setSpacing(6);
    buttonsLayout->setContentsMargins(0, 6, 0, 0);
    buttonsLayout->addStretch();
    m_publish = new QPushButton(NoticeFormTexts::tr("Broadcast"), buttons);
    m_publish->setObjectName(QStringLiteral("publish_btn"));
    m_stop = new QPushButton(NoticeFormTexts::tr("Stop"), buttons);
    m_stop->setObjectName(QStringLiteral("stop_btn"));
    buttonsLayout->addWidget(m_publish);
    buttonsLayout->addWidget(m_stop);
    layout->addWidget(buttons);

    // Qt orders only widgets of one window, so this comes after the rows have taken their controls
    // in.
    QWidget::setTabOrder(m_noticeEdit, m_fontSmall);
    QWidget::setTabOrder(m_fontSmall, m_fontNormal);
    QWidget::setTabOrder(m_fontNormal, m_fontBig);
    QWidget::setTabOrder(m_fontBig, m_speedSlow);
    QWidget::setTabOrder(m_speedSlow, m_speedNormal);
    QWidget::setTabOrder(m_speedNormal, m_speedFast);
    QWidget::setTabOrder(m_speedFast, m_timesEdit);
    QWidget::setTabOrder(m_timesEdit, m_publish);
    QWidget::setTabOrder(m_publish, m_stop);
    return form;
}

void NoticeUI::noticeReceivedSlot()
{
    // What the host is typing is never overwritten.
    if (!m_noticeEdit->toPlainText().isEmpty())
        return;
    CNoticeMgr* module = notices();
    if (!module)
        return;
    const Conference::NoticeInfo& notice = module->getNoticeInfo();
    // This fires textChangedSlot, which shortens a text over kMaxChars. Once the field holds text,
    // later notices leave the form alone.
    m_noticeEdit->setPlainText(QString::fromStdString(notice.content));
    m_timesEdit->setText(QString::number(notice.playTimes));
    // The value indexes the list, so anything outside 0 to 2 is ignored and the choice stays; 2
    // checks Fast.
    if (notice.playSpeed >= 0 && notice.playSpeed <= 2)
        QList<QRadioButton*>{m_speedSlow, m_speedNormal, m_speedFast}[notice.playSpeed]->setChecked(true);
    if (notice.fontSize >= 0 && notice.fontSize <= 2)
        QList<QRadioButton*>{m_fontSmall, m_fontNormal, m_fontBig}[notice.fontSize]->setChecked(true);
    (notice.bAllowClose ? m_allowClose : m_notAllowClose)->setChecked(true);
}

void NoticeUI::startBtnSlot()
{
    // Spaces and blank lines alone count as no text; the editor then stays open.
    const QString text = m_noticeEdit->toPlainText().trimmed();
    if (text.isEmpty()) {
        ZTMsgBox::information(this, tr("Tip"), tr("Please enter valid information!"), ZTMsgBox::Ok, 0, -1);
        return;
    }
    Conference::NoticeInfo notice;
    notice.index = 1;
    notice.fontSize =
        static_cast<Conference::FONT_SIZE_TYPE>(checkedIndex({m_fontSmall, m_fontNormal, m_fontBig}));
    notice.playSpeed = checkedIndex({m_speedSlow, m_speedNormal, m_speedFast});
    // The refusing button stands first here, so index 0 means false, also when neither is checked.
    notice.bAllowClose = checkedIndex({m_notAllowClose, m_allowClose}) != 0;
    notice.playTimes = m_timesEdit->text().toInt();
    notice.content = text.toStdString();
    if (CNoticeMgr* module = notices())
        module->startNoticeMsg(notice);
    // The request may still fail; watchNoticeFailures tells the host, since this editor can be
    // gone by then.
    close();
}

void NoticeUI::stopBtnSlot()
{
    if (CNoticeMgr* module = notices())
        module->stopNoticeMsg();
    close();
}

// Takes the surplus from just before the cursor, where it was typed or pasted, and not from the
// end. Were the limit 10, 12 characters with the cursor at 5 give e = 2: the first 3 stay, 2 go,
// the rest from 5 follows, and the cursor lands at 3.
void NoticeUI::textChangedSlot()
{
    const QString text = m_noticeEdit->toPlainText();
    const int n = text.size();
    if (n <= kMaxChars)
        return;
    const int p = m_noticeEdit->textCursor().position();
    const int e = n - kMaxChars;
    QString shortened;
    int cursorAt;
    if (p >= e) {
        shortened = text.left(p - e) + text.mid(p);
        cursorAt = p - e;
    } else {
        // Fewer than e characters stand before the cursor, as after setPlainText, which leaves it
        // at 0; the end is cut instead.
        shortened = text.left(kMaxChars);
        cursorAt = std::min(p, kMaxChars);
    }
    // Otherwise setPlainText would run this slot again before the cursor is back in place.
    const QSignalBlocker blocker(m_noticeEdit);
    m_noticeEdit->setPlainText(shortened);
    // setPlainText moves the cursor to the start; textCursor() gives a copy, so the moved one must
    // be handed back to take effect.
    QTextCursor cursor = m_noticeEdit->textCursor();
    cursor.setPosition(cursorAt);
    m_noticeEdit->setTextCursor(cursor);
}
