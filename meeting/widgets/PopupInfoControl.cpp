/*
 * Decides whether a help pop-up may appear, shows it, and keeps its counts across runs.
 * makePopInfo asks for one kind on demand, while the start timer leads to autoPopFrom, which looks
 * for the next kinds of the automatic sequence; both let the kind's owner fill in a PopupInfoDat
 * by signal and hand it to popInfo. A pop-up reports its end through s_closing, and
 * slot_PopDlgClosing then saves the new counts and, after Next, queues the search from the
 * following kind. init has to run first, because a kind without an entry in m_items cannot show.
 */
#include "meeting/widgets/PopupInfoControl.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/WidgetPeers.h"
#include "platform/FileHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QToolButton>
#include <QWindow>

namespace {

// 65535 never runs out in the 16-bit counters; older tables wrote 255 for the same.
bool isNoLimit(int limit)
{
    return limit == 255 || limit == 65535;
}
const char* const kStartType = "StartType";

// The table's texts translate in the context "QObject".
struct ObjectTexts {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

int currentMeetingId()
{
    // The peers are optional callbacks; without one the meeting counts as number 0.
    const WidgetPeers& peers = widgetPeers();
    return peers.meetingId ? peers.meetingId() : 0;
}

// A missing, empty or non-numeric part reads as 0, so a kind with no saved line starts as never
// shown and not refused.
int partValue(const QStringList& parts, int index)
{
    if (index >= parts.size())
        return 0;
    bool ok = false;
    const int value = parts.at(index).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

PopupInfoControl* PopupInfoControl::instance()
{
    static PopupInfoControl control;
    return &control;
}

PopupInfoControl::PopupInfoControl()
{
    // Registered by name so that queued connections can carry these types as arguments.
    qRegisterMetaType<PopupInfoDat>("PopupInfoDat");
    qRegisterMetaType<HelpInfoTypeDef>("HelpInfoTypeDef");
    qRegisterMetaType<PopupInfoDlg::PopCloseDat>("PopupInfoDlg::PopCloseDat");
}

QString PopupInfoControl::stateFilePath()
{
    // The name is appended without a separator, so the directory has to end with one.
    return getExeDir() + QStringLiteral("helpState.data");
}

uint16_t PopupInfoControl::incrementCount(uint16_t count)
{
    // Stops at 65535 instead of wrapping to 0, which would make a kind shown very often look like
    // one never shown.
    return count == 0xFFFF ? count : static_cast<uint16_t>(count + 1);
}

QString PopupInfoControl::itemText(int kind)
{
    // Checked before anything indexes the table; kind 57, which means none, also ends here with
    // the standard table.
    if (kind < 0 || kind >= tableSize())
        return QString();
    // A program with its own table may bring its own text function; the numbered cases below apply
    // only when there is none.
    if (HelpTable::current().text)
        return HelpTable::current().text(kind);
    const UIBusinessMgr& business = UIBusinessMgr::instance();
    const QString meeting = business.meetingText();
    switch (kind) {
    case 5:
    case 8:
    case 32:
    case 33:
    case 44:
    case 48:
    case 49:
    case 54:
        return QCoreApplication::translate("QObject", table()[kind].text).arg(meeting);
    case 47:
    case 55:
    case 56:
        return QCoreApplication::translate("QObject", table()[kind].text).arg(meeting, meeting);
    case 7:
    case 11:
        return QCoreApplication::translate("QObject", table()[kind].text).arg(business.presenterText());
    case 10: {
        // When pages may be turned freely the usual text naming the presenter does not apply, so a
        // fixed text replaces the row's.
        const WidgetPeers& peers = widgetPeers();
        if (peers.freeSync && peers.freeSync())
            return ObjectTexts::tr(
                "Has been changed to \"free sync\", all participants can freely switch the pages!");
        return QCoreApplication::translate("QObject", table()[kind].text).arg(business.presenterText());
    }
    case 29:
        // The row's text is only a frame here and is not translated itself; the words put into it
        // are.
        return QString::fromLatin1(table()[kind].text)
            .arg(ObjectTexts::tr("Such icons"), QStringLiteral(":/Res/hotspot_r.png"),
                 ObjectTexts::tr("indicate the remote mouse position."));
    case 52:
        return QCoreApplication::translate("QObject", table()[kind].text).arg(business.hostText(), meeting);
    default:
        return QCoreApplication::translate("QObject", table()[kind].text);
    }
}

void PopupInfoControl::loadItem(const PopupInfoItem& item, const QString& path)
{
    // The saved line is "state;total;meeting;count in meeting". For example "1;3;7;2" read in
    // meeting 7 gives state 0, 3 shows in total and 2 in this meeting; read in meeting 8 the last
    // count becomes 0 and the total stays 3.
    QString value;
    readIniString(QStringLiteral("ItemState"), QString::fromLatin1(item.key), value, path);
    const QStringList parts = value.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    PopupInfoItemState state;
    state.item = &item;
    state.state = partValue(parts, 0);
    // "Not in this run" lasts until the next start.
    if (state.state == 1)
        state.state = 0;
    // Clamped before the cast, so that an edited or damaged number cannot wrap to a small count.
    state.totalCount = static_cast<uint16_t>(qBound(0, partValue(parts, 1), 0xFFFF));
    state.meetingId = partValue(parts, 2);
    state.meetingCount = static_cast<uint16_t>(qBound(0, partValue(parts, 3), 0xFFFF));
    const int meetingId = currentMeetingId();
    if (state.meetingId != meetingId) {
        state.meetingId = meetingId;
        state.meetingCount = 0;
    }
    m_items[item.kind] = state;
}

void PopupInfoControl::joinRun()
{
    // init may run several times; without the unique flag one timeout would then call the slot
    // once for each run.
    connect(&m_startTimer, &QTimer::timeout, this, &PopupInfoControl::slot_DelayStartAutoPop_Timeout,
            Qt::UniqueConnection);
    if (const auto& join = widgetPeers().joinHelpPopups)
        join(this);
}

void PopupInfoControl::init()
{
    // Several windows initialise the controller; only the first call loads. Later ones
    // keep the states, the open pop-ups and the sequence, and only join modules made
    // since (each signal reaches its slot once).
    joinRun();
    if (m_loaded)
        return;
    // The state file is read only once, since a second load would replace the entries that point
    // to open pop-ups.
    m_loaded = true;
    const QString path = stateFilePath();
    QString version;
    readIniString(QStringLiteral("Ver"), QStringLiteral("Ver"), version, path);
    // A file with another version, or with none, is removed before the items are read, so all
    // kinds then start from zero. recordClose writes the version again.
    if (version != QLatin1String("1.1"))
        deleteFile(path.toUtf8().constData(), false);

    m_items.clear();
    for (int k = 0; k < tableSize(); ++k) {
        // The rest of the class uses a kind as its row index, so row k must hold kind k. Loading
        // stops at the first row that breaks this; the kinds from there on get no entry and cannot
        // show.
        if (table()[k].kind != k) {
            zlog::Main.error("PopupInfoControl::init err! (cfgitem[%d]==%d)", k, table()[k].kind);
            break;
        }
        loadItem(table()[k], path);
    }
    m_chainRunning = false;
    m_autoPopStarted = false;
}

const PopupInfoItemState* PopupInfoControl::itemState(int kind) const
{
    // find, not the index operator, so that asking about an unknown kind does not add an empty
    // entry with a null item.
    auto it = m_items.find(kind);
    return it == m_items.end() ? nullptr : &it->second;
}

PopupInfoDlg* PopupInfoControl::dialogOf(int kind) const
{
    const PopupInfoItemState* state = itemState(kind);
    return state ? state->dialog.data() : nullptr;
}

bool PopupInfoControl::canPop(int kind) const
{
    if (m_suppressed)
        return false;
    // Both refusals block here: 1 for the rest of this run and 2 for good.
    const PopupInfoItemState* s = itemState(kind);
    if (!s || s->state > 0)
        return false;
    const PopupInfoItem& item = *s->item;
    // A limit is the number of shows allowed: with a limit of 2, counts 0 and 1 pass and count 2
    // is refused. Both limits have to pass.
    if (!isNoLimit(item.totalLimit) && s->totalCount >= item.totalLimit)
        return false;
    if (!isNoLimit(item.perMeetingLimit) && s->meetingCount >= item.perMeetingLimit)
        return false;
    return true;
}

bool PopupInfoControl::canAutoPop(int kind) const
{
    // Stricter than canPop: the sequence takes only kinds marked for it that were never shown or
    // counted before, whatever their limits would still allow.
    const PopupInfoItemState* s = itemState(kind);
    return !m_suppressed && s && s->item->autoPop && canPop(kind) && s->totalCount == 0;
}

bool PopupInfoControl::isShowable(const PopupInfoDat& dat) const
{
    // The type is checked again because the owner could change the record. A record without an
    // anchor passes; one with an invisible anchor does not.
    return dat.type >= 0 && dat.type < tableSize() && dat.show && (!dat.anchor || dat.anchor->isVisible());
}

void PopupInfoControl::askOwner(PopupInfoDat& dat)
{
    // Cleared first, so that a kind no owner answers for stays unshown. The signal passes the
    // record by reference and the owner sets show again in it.
    dat.show = false;
    emit s_updatePopInfo(dat);
    // The pop-up window does not place a button an owner offers with its kind, and the
    // button has no parent: nothing else would ever delete it.
    delete dat.extraButton;
    dat.extraButton = nullptr;
}

void PopupInfoControl::makePopInfo(int kind)
{
    // Tested before the owner is asked, to spare a question whose answer could not be used. An
    // earlier show does not matter here, unlike in canAutoPop.
    if (!canPop(kind))
        return;
    zlog::Main.detail("PopInfo: makeAPopInfo(%d)!", kind);
    PopupInfoDat dat(nullptr, kind, true);
    dat.nextCount = 0;
    askOwner(dat);
    if (isShowable(dat))
        popInfo(dat);
}

void PopupInfoControl::popInfo(PopupInfoDat& dat)
{
    // Zero means a single pop-up or the last one of a sequence: nothing follows, so a refusal ends
    // it here.
    if (dat.nextCount <= 0) {
        if (canPop(dat.type))
            showPopup(dat);
        return;
    }
    // Others are waiting behind this one, so if it cannot show the search goes on with the next
    // kind instead of stopping the sequence.
    if (!(canAutoPop(dat.type) && showPopup(dat)))
        autoPopFrom(dat.type + 1);
}

bool PopupInfoControl::showPopup(PopupInfoDat& dat)
{
    if (dat.type < 0 || dat.type >= tableSize())
        return false;
    auto it = m_items.find(dat.type);
    if (it == m_items.end())
        return false;
    if (PopupInfoDlg* old = it->second.dialog) {
        zlog::Main.detail("PopInfo: distinctShow(%d), close oldDlg:%p!", dat.type, static_cast<void*>(old));
        // Forgotten before it is closed: slot_PopDlgClosing ignores a report from a pop-up that is
        // not the current one, so the replaced window neither adds to the counts nor clears the
        // pointer to its successor.
        it->second.dialog = nullptr;
        old->close();
    }
    PopupInfoDlg* dlg = createDialog(dat);
    it->second.dialog = dlg;
    if (!dlg)
        return false;
    // Set only while a pop-up with others behind it is open; it keeps the start timer from
    // beginning a second sequence beside it.
    if (dat.nextCount > 0)
        m_chainRunning = true;
    // Connecting after the window was shown loses nothing, as s_closing is sent from the pop-up's
    // destructor.
    connect(dlg, &PopupInfoDlg::s_closing, this, &PopupInfoControl::slot_PopDlgClosing);
    zlog::Main.detail("PopInfo: distinctShow(%d), newDlg:%p!", dat.type, static_cast<void*>(dlg));
    return true;
}

PopupInfoDlg* PopupInfoControl::createDialog(PopupInfoDat& dat)
{
    const PopupInfoItemState* state = itemState(dat.type);
    if (dat.type < 0 || dat.type >= tableSize() || !state)
        return nullptr;
    QWidget* anchor = dat.anchor;
    // A covered or hidden anchor cancels the pop-up if the record requires it. Otherwise the
    // pop-up appears without an arrow, and the empty rectangle set below makes it fall back to the
    // middle of a screen.
    if (PopupInfoDlg::isAnchorHidden(dat.popFor, anchor, dat.anchorRect)) {
        if (anchor && dat.anchorRequired)
            return nullptr;
        anchor = nullptr;
    }
    auto* dlg = new PopupInfoDlg(dat.popFor, anchor, dat.type);
    // All settings come before show, because showing measures the content and places the window by
    // its size.
    dlg->setAnchorRect(anchor ? dat.anchorRect : QRect(-1, -1, -1, -1));
    dlg->setNotAgainVisible(state->item->box == PopupInfoItem::Box::NotAgain);
    dlg->setNotThisMeetingVisible(state->item->box == PopupInfoItem::Box::NotThisMeeting);
    dlg->setNextCount(dat.nextCount);
    dlg->setCloseVisible(true);
    dlg->setShowTime(dat.showTime);
    dlg->setText(dat.text.isEmpty() ? itemText(dat.type) : dat.text);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
    return dlg;
}

void PopupInfoControl::startAutoPop()
{
    // Until this is set the timer's slot does nothing, so an actor change that comes earlier
    // cannot begin the sequence.
    m_autoPopStarted = true;
    slot_DelayStartAutoPop();
}

void PopupInfoControl::windowActivated()
{
    // The focus signal also comes when the focus leaves the client, and queued calls may arrive
    // after a new start cleared the flag; both return here.
    if (!m_waitingForWindow || !QApplication::activeWindow())
        return;
    m_waitingForWindow = false;
    disconnect(qApp, &QGuiApplication::focusWindowChanged, this, &PopupInfoControl::windowActivated);
    // Goes on from the kind autoPopFrom stored in the timer's property when it began to wait.
    slot_DelayStartAutoPop_Timeout();
}

void PopupInfoControl::slot_DelayStartAutoPop()
{
    // A new start replaces a wait for a window, as it replaced the retries.
    m_waitingForWindow = false;
    // Begins again at kind 0 after 3 seconds. Another call within that time restarts the wait, so
    // several triggers close together give one start.
    m_startTimer.setSingleShot(true);
    m_startTimer.setProperty(kStartType, 0);
    m_startTimer.start(3000);
}

void PopupInfoControl::slot_actorTypeChanged(short terminalId, char, char newActor)
{
    const WidgetPeers& peers = widgetPeers();
    // Only a change of this client's own terminal to a non-zero actor starts the sequence again;
    // kinds already counted are skipped by canAutoPop.
    if (peers.ownTermId && terminalId == peers.ownTermId() && newActor != 0)
        slot_DelayStartAutoPop();
}

void PopupInfoControl::slot_DelayStartAutoPop_Timeout()
{
    if (!m_autoPopStarted || m_chainRunning)
        return;
    // The property holds 0 after a fresh start, or the kind at which the search stopped for want
    // of an active window.
    autoPopFrom(m_startTimer.property(kStartType).toInt());
}

void PopupInfoControl::autoPopFrom(int start)
{
    if (!QApplication::activeWindow()) {
        // Pop-ups point at the client's windows: wait until one of them is active. Qt
        // tells when the focus comes to a window of the client, so nothing polls meanwhile
        // (queued: the active window is set by then).
        m_startTimer.setProperty(kStartType, start);
        m_waitingForWindow = true;
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &PopupInfoControl::windowActivated,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    // Kind 57 marks that nothing was found yet. The loop keeps the first showable kind and only
    // counts the later ones: if 3, 7 and 9 can show, kind 3 opens with nextCount 2. After Next the
    // search starts at 4 and opens 7 with 1, then 9 with 0. Owners are therefore asked about kinds
    // that do not open yet, and asked again when their turn comes.
    PopupInfoDat first(nullptr, kHelpKindCount, false);
    for (int k = qMax(start, 0); k < tableSize(); ++k) {
        if (!canAutoPop(k))
            continue;
        PopupInfoDat dat(nullptr, k, true);
        askOwner(dat);
        if (!isShowable(dat))
            continue;
        if (first.type == kHelpKindCount)
            first = dat;
        else
            ++first.nextCount;
    }
    if (first.type != kHelpKindCount)
        popInfo(first);
}

void PopupInfoControl::slot_PopDlgClosing(HelpInfoTypeDef type, const PopupInfoDlg::PopCloseDat& data)
{
    auto it = m_items.find(type);
    if (it == m_items.end())
        return;
    auto* dlg = qobject_cast<PopupInfoDlg*>(sender());
    if (!dlg) {
        // Reached while the window is being destroyed: its own type is already gone.
        dlg = static_cast<PopupInfoDlg*>(sender());
    }
    // A pop-up that was replaced, or dismissed by userOperated, is no longer the one stored for
    // its kind, so its late report is dropped here.
    if (!dlg || it->second.dialog.data() != dlg) {
        if (!dlg)
            zlog::Main.error("assert: PopDlgClosing(%d) without a pop-up window", type);
        return;
    }
    zlog::Main.detail("PopInfo: PopDlgClosing(%d), Dlg:%p!", type, static_cast<void*>(dlg));
    it->second.dialog = nullptr;
    // Cleared whether the user chose Next or closed the pop-up, so that a later start can run the
    // sequence again.
    if (data.nextCount > 0)
        m_chainRunning = false;
    recordClose(type, data);
    // The owners are asked for the next kinds once control is back in the event loop: a
    // pop-up also closes when the widget it belongs to is deleted, from that widget's base
    // class destructor, and the widget (an owner itself, often) must not be asked then.
    if (data.nextClicked)
        QMetaObject::invokeMethod(
            this, [this, type] { autoPopFrom(type + 1); }, Qt::QueuedConnection);
}

void PopupInfoControl::recordClose(int kind, const PopupInfoDlg::PopCloseDat& data)
{
    auto it = m_items.find(kind);
    if (kind < 0 || kind >= tableSize() || it == m_items.end())
        return;
    PopupInfoItemState& s = it->second;
    if (data.notAgain)
        s.state = 2;
    if (data.notThisMeeting)
        s.state = 1;
    // Both counts rise when a pop-up ends, not when it opens.
    if (data.shown) {
        s.totalCount = incrementCount(s.totalCount);
        s.meetingCount = incrementCount(s.meetingCount);
    }
    const QString path = stateFilePath();
    // The version goes out with each record, because init may have deleted the file and would
    // delete it again if the version were missing.
    writeIniString(QStringLiteral("Ver"), QStringLiteral("Ver"), QStringLiteral("1.1"), path);
    writeIniString(
        QStringLiteral("ItemState"), QString::fromLatin1(s.item->key),
        QStringLiteral("%1;%2;%3;%4").arg(s.state).arg(s.totalCount).arg(s.meetingId).arg(s.meetingCount),
        path);
}

void PopupInfoControl::userOperated(int kind)
{
    auto it = m_items.find(kind);
    if (it == m_items.end())
        return;
    if (PopupInfoDlg* dlg = it->second.dialog) {
        zlog::Main.detail("PopInfo: usrOperated(%d), Dlg:%p!", kind, static_cast<void*>(dlg));
        it->second.dialog = nullptr;
        dlg->close();
        return;
    }
    // The user found the function without help, so this counts as one show. The total is then
    // above 0 and canAutoPop leaves the kind out of the sequence.
    PopupInfoDlg::PopCloseDat data;
    data.shown = true;
    recordClose(kind, data);
}

bool PopupInfoControl::isItemEnabled(int kind)
{
    // True while the kind's pop-up is open, not when it would be allowed to open.
    return kind >= 0 && kind < tableSize() && dialogOf(kind) != nullptr;
}

void PopupInfoControl::showTip(QWidget* popFor, QWidget* anchor, const QString& text, int seconds)
{
    // A tip belongs to no kind: suppression stops it, but no limit applies and nothing is counted.
    if (m_suppressed)
        return;
    PopupInfoDlg::popText(popFor, anchor, text, seconds);
}
