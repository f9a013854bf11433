#include "meeting/members/ui/userStatusWidget.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

userStatusWidget* g_userStatusWidget = nullptr;

QString value(const Conference::StringStringMap& map, const char* key)
{
    auto it = map.find(key);
    return it == map.end() ? QString() : QString::fromStdString(it->second);
}

} // namespace

// ---- quality word and delays ----

userUpingPage::userUpingPage(QWidget* parent) : QFrame(parent)
{
    setFixedSize(230, 185);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setObjectName("userUPingTitle");
    m_title->setIndent(5);
    m_title->setTextFormat(Qt::PlainText);
    m_list = new QListWidget(this);
    m_list->setObjectName("userUPingList");
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    box->addWidget(m_title);
    box->addWidget(m_list);
}

void userUpingPage::clear()
{
    m_score = -1;
    m_title->clear();
    m_list->clear();
}

void userUpingPage::addInfo(int score, const QString& delayInfo)
{
    if (score != m_score) {
        m_score = score;
        QString word;
        QString style = "color: rgb(255,0,0);";
        if (score == 10 || score == 9) {
            word = userStatusWidget::tr(score == 10 ? "Network is very good" : "Network is good");
            style = "color: rgb(0,0,255);";
        } else if (score == 7 || score == 8) {
            word = userStatusWidget::tr("Network is not good");
            style = "color: rgb(255,85,0);";
        } else if (score == 5 || score == 6) {
            word = userStatusWidget::tr("Network is poor");
        } else {
            word = userStatusWidget::tr("Oops, Network is very poor");
            if (score > 10)
                style = "color: rgb(0,0,255);";
        }
        m_title->setText(word);
        m_title->setStyleSheet(style);
    }
    for (const QString& row : delayRowsOf(delayInfo))
        appendRow(row);
}

void userUpingPage::addText(const QString& text)
{
    m_title->setText(text);
    appendRow(text);
}

void userUpingPage::appendRow(const QString& text)
{
    QScrollBar* bar = m_list->verticalScrollBar();
    const int pos = bar ? bar->value() : -1;
    const bool following = !bar || pos >= bar->maximum() - 2;
    while (m_list->count() >= kRowLimit)
        delete m_list->takeItem(0);
    m_list->addItem(text);
    if (!bar)
        return;
    if (following)
        m_list->scrollToBottom();
    else
        bar->setValue(pos);
}

// ---- the dialog ----

userStatusWidget::userStatusWidget(short termID, QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_termID(termID)
{
    g_userStatusWidget = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setRejectAcceptEnabled(true, false);
    setTitleBar(new StandardTitleBar(this, 1), true);

    auto* content = new QWidget(this);
    content->setObjectName("userStatusWidget");
    content->resize(483, 257);
    auto* grid = new QGridLayout(content);
    grid->setSpacing(6);
    m_networking = new QGroupBox(content);
    m_networking->setObjectName("groupBox_networking");
    auto* netBox = new QVBoxLayout(m_networking);
    m_uping = new userUpingPage(m_networking);
    m_uping->setObjectName("userUpingWidget");
    netBox->addWidget(m_uping);
    grid->addWidget(m_networking, 0, 0, 2, 1);

    auto addFields = [&](const QString& title, const char* boxName,
                         std::initializer_list<std::pair<const char*, QString>> fields, int row) {
        auto* box = new QGroupBox(title, content);
        box->setObjectName(boxName);
        auto* form = new QGridLayout(box);
        int r = 0;
        for (const auto& [name, label] : fields) {
            form->addWidget(new QLabel(label, box), r, 0);
            auto* edit = new QLineEdit(box);
            edit->setObjectName(name);
            edit->setReadOnly(true);
            form->addWidget(edit, r, 1);
            ++r;
        }
        grid->addWidget(box, row, 1);
    };
    addFields(tr("CPU Usage"), "groupBox_CPU",
              {{"lineEdit_cpuGHzSpeed", tr("Frequency")},
               {"lineEdit_sysCpuUsage", tr("Total occupancy")},
               {"lineEdit_appCpuUsage", tr("Program takes")}},
              0);
    addFields(tr("Physical Memory（MB）"), "groupBox_memory",
              {{"lineEdit_totalMemory", tr("Total")},
               {"lineEdit_availMemory", tr("Available")},
               {"lineEdit_usagePhys", tr("Usage")}},
              1);
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(new QLabel(tr("System info:"), content));
    m_sysInfo = new QLabel(content);
    m_sysInfo->setObjectName("sysInfo");
    m_sysInfo->setTextFormat(Qt::PlainText);
    infoRow->addWidget(m_sysInfo, 1);
    auto* close = new QPushButton(tr("Close"), content);
    close->setObjectName("close_btn");
    infoRow->addWidget(close);
    grid->addLayout(infoRow, 2, 0, 1, 2);
    setContentWidget(content, true);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    if (auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_systemDropped, this, &userStatusWidget::systemDroppedSlot);
    if (CMemberMgr* m = memberui::members()) {
        connect(m, &CMemberMgr::s_getUserStatusRsp, this, &userStatusWidget::slot_getUserStatusRsp);
        connect(m, &CMemberMgr::s_getUserStatusFailed, this, &userStatusWidget::slot_getUserStatusFailed);
        connect(m, &CMemberMgr::s_left, this, &userStatusWidget::leftSlot);
    }
    connect(&m_pollTimer, &QTimer::timeout, this, &userStatusWidget::OnCountDown);
    m_pollTimer.start(2000);
    reset();
}

userStatusWidget::~userStatusWidget()
{
    if (g_userStatusWidget == this)
        g_userStatusWidget = nullptr;
}

userStatusWidget* userStatusWidget::current()
{
    return g_userStatusWidget;
}

void userStatusWidget::showStatus(QWidget* parent, short termID)
{
    if (g_userStatusWidget) {
        if (g_userStatusWidget->m_termID != termID) {
            g_userStatusWidget->m_termID = termID;
            g_userStatusWidget->reset();
        }
    } else {
        new userStatusWidget(termID, parent);
    }
    g_userStatusWidget->show();
}

QString userStatusWidget::fieldText(const QString& objectName) const
{
    auto* edit = findChild<QLineEdit*>(objectName);
    return edit ? edit->text() : QString();
}

QString userStatusWidget::networkingTitle() const
{
    return m_networking->title();
}

void userStatusWidget::reset()
{
    m_valueTime = 0;
    CMemberMgr* m = memberui::members();
    setWindowTitle(tr("%1's system status").arg(m ? m->getNickname(m_termID) : QString()));
    m_networking->setTitle(tr("Networking"));
    m_uping->clear();
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->clear();
}

void userStatusWidget::OnCountDown()
{
    CMemberMgr* m = memberui::members();
    if (m && m->memberExists(m_termID))
        m->getUserStatus(m_termID, m_valueTime);
}

void userStatusWidget::slot_getUserStatusRsp(Conference::StringStringMap status, int, short termID)
{
    // An answer about the member shown before a retarget belongs to nobody here.
    if (termID != m_termID)
        return;
    m_valueTime = value(status, "valueTime").toInt();
    m_sysInfo->setText(value(status, "sysInfo"));
    m_networking->setTitle(tr("Networking:%1,%2,%3")
                               .arg(value(status, "networkType"),
                                    value(status, "connectionType").toInt() == 2 ? tr("TCP") : tr("UDP"),
                                    value(status, "accessid")));
    m_uping->addInfo(value(status, "networkScore").toInt(), value(status, "delayInfo"));
    auto set = [this](const char* name, const QString& text) {
        if (auto* edit = findChild<QLineEdit*>(name))
            edit->setText(text);
    };
    set("lineEdit_cpuGHzSpeed", QString("%1*%2GHz")
                                    .arg(value(status, "cpuNuclear"))
                                    .arg(value(status, "cpuMHzSpeed").toDouble() / 1000.0, 0, 'f', 2));
    set("lineEdit_sysCpuUsage", value(status, "sysCpuUsage") + "%");
    set("lineEdit_appCpuUsage", value(status, "appCpuUsage") + "%");
    set("lineEdit_totalMemory", value(status, "totalMemory"));
    set("lineEdit_availMemory", value(status, "availMemory"));
    set("lineEdit_usagePhys", value(status, "usagePhys") + "%");
}

void userStatusWidget::slot_getUserStatusFailed(short termID, int)
{
    CMemberMgr* m = memberui::members();
    if (termID == m_termID && m && m->memberExists(m_termID))
        m_uping->addText(tr("Failed to get the system status!"));
}

void userStatusWidget::leftSlot(short, Conference::Member member, std::string)
{
    if (member.termID != m_termID)
        return;
    CMemberMgr* m = memberui::members();
    const QString nick = m ? m->getNicknameWithHistory(m_termID) : QString::fromStdString(member.nickname);
    m_uping->addText(tr("\"%1\" left this %2.").arg(nick, UIBusinessMgr::instance().meetingText()));
}

void userStatusWidget::systemDroppedSlot()
{
    close();
}
