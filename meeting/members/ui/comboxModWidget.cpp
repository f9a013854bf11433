/*
 * Lets the participant choose between free talking and push-to-talk, and reminds them when they
 * speak unheard. Mode and key state live in AudioMgr; this widget derives its speak state from
 * them and the own voice member's audio status. One timer polls F2 and passes changes on, the
 * other feeds the level bar and a sliding window of input energy. When that window is loud enough,
 * onVoiceDetected() picks a reminder suited to the state. Sampling runs between start() and
 * stop(), and each change of state empties the window and resets the reminder flags.
 */
#include "meeting/members/ui/comboxModWidget.h"

#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/members/ui/MemberList.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/QProgressLineEdit.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/keyboard/KeyState.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

constexpr int kTickMs = 100;
constexpr int kMaxLevel = 9;
constexpr qint64 kReminderSpacingMs = 3000;

MemberInfo* ownVoice()
{
    CMemberMgr* m = memberui::members();
    return m ? m->getVoiceMember(m->getMyTermID()) : nullptr;
}

} // namespace

comboxModWidget::comboxModWidget(QWidget* parent) : QComboBox(parent)
{
    m_elapsed.start();
    qRegisterMetaType<comboxModWidget::SPEAK_MOD>("comboxModWidget::SPEAK_MOD");
    qRegisterMetaType<comboxModWidget::SPEAK_STATE>("comboxModWidget::SPEAK_STATE");
    m_edit = new QProgressLineEdit(this);
    m_edit->setObjectName("ProgressLineEdit");
    m_edit->setMaximum(kMaxLevel);
    m_edit->setValue(0);
    // Setting a line edit makes the combo box editable, so the field is made read-only right
    // after.
    setLineEdit(m_edit);
    m_edit->setReadOnly(true);
    m_edit->installEventFilter(this);
    addItem(tr("Talk freely"));
    addItem(tr("Press F2 to talk"));
    setCurrentIndex(0);
    if (AudioMgr* a = memberui::audio())
        a->setF2Model(false);
    // Connected after the items and the index are set, so that building the widget does not run
    // the mode change.
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &comboxModWidget::slot_combboxChanged);
    connect(&m_f2Timer, &QTimer::timeout, this, &comboxModWidget::slot_checkF2Pressed);
    connect(&m_levelTimer, &QTimer::timeout, this, &comboxModWidget::slot_MicLevelTimeout);
    if (CMemberMgr* m = memberui::members()) {
        connect(m, &CMemberMgr::s_audioStatus, this, &comboxModWidget::slot_audioStatus);
        connect(m, &CMemberMgr::s_entered, this, &comboxModWidget::slot_entered);
    }
    if (AudioMgr* a = memberui::audio())
        connect(a, &AudioMgr::s_notifyLanLessMicOpen, this, &comboxModWidget::slot_notifyLanLessMicOpen);
    m_tip.setFixedSize(150, 40);
    m_keyDown = [] { return keystate::isKeyDown(keystate::Key::F2); };
    m_confirm = [this] {
        ZTMsgBox box(this);
        box.setIcon(ZTMsgBox::Question);
        box.setText(tr("Tips"), tr("Do you want to change the mode to \"Press F2 to talk\"?"));
        box.setStandardButtons(ZTMsgBox::Yes | ZTMsgBox::No);
        box.setDefaultButton(ZTMsgBox::Yes, -1);
        box.adjustSize();
        const QPoint corner = mapToGlobal(QPoint(width(), height()));
        // The box ends 30 pixels left of the selector's right edge and starts 30 below it: for a
        // corner at (500, 300) and a box 200 wide it moves to (270, 330).
        box.move(corner.x() - 30 - box.width(), corner.y() + 30);
        box.exec();
        return box.standardButton(box.clickedButton()) == ZTMsgBox::Yes;
    };
}

comboxModWidget::~comboxModWidget() = default;

qint64 comboxModWidget::now() const
{
    // The added 1 keeps a default tick from being 0, because 0 in the m_last... fields means that
    // the event has not happened yet.
    return m_clock ? m_clock() : m_elapsed.elapsed() + 1;
}

bool comboxModWidget::pushToTalk() const
{
    AudioMgr* a = memberui::audio();
    return a && a->getF2Model();
}

bool comboxModWidget::f2Held() const
{
    AudioMgr* a = memberui::audio();
    return a && a->getF2Press();
}

bool comboxModWidget::mutedByPushToTalk() const
{
    // False in free mode whatever the key does, and false without an audio module.
    return pushToTalk() && !f2Held();
}

QString comboxModWidget::fieldText() const
{
    return m_edit->text();
}

void comboxModWidget::start()
{
    // Set directly, without the change handler; updateSpeakState() at the end then runs the
    // handler if the real state differs.
    m_state = NOT_SPEAKING;
    m_reminders = 0;
    if (AudioMgr* a = memberui::audio())
        a->setF2Press(false);
    m_levels.clear();
    m_started = true;
    // Speech is listened for also while the microphone is closed: the engine measures its
    // energy then without sending any of it.
    if (AudioMgr* a = memberui::audio())
        a->keepInputEnergy(true);
    m_levelTimer.start(kTickMs);
    // In free mode the key is never down: F2 is watched only while push-to-talk is chosen.
    if (pushToTalk())
        m_f2Timer.start(kTickMs);
    else
        m_f2Timer.stop();
    refreshText();
    updateSpeakState();
}

void comboxModWidget::stop()
{
    // The energy request is withdrawn only if start() made it, so a second stop() does nothing to
    // the audio module.
    if (m_started) {
        if (AudioMgr* a = memberui::audio())
            a->keepInputEnergy(false);
    }
    m_started = false;
    m_levelTimer.stop();
    m_f2Timer.stop();
}

void comboxModWidget::refreshText()
{
    const bool talking = pushToTalk() && f2Held();
    m_edit->setText(talking ? tr("Please talk") : itemText(currentIndex()));
    // The bar is hidden exactly while push-to-talk mutes the participant, and is emptied so that
    // no old level remains.
    m_barVisible = !mutedByPushToTalk();
    if (!m_barVisible)
        m_edit->setValue(0);
}

void comboxModWidget::updateSpeakState()
{
    MemberInfo* voice = ownVoice();
    if (!voice)
        return;
    SPEAK_STATE state = NOT_SPEAKING;
    // Audio status 3 alone leads to SPEAKING or F2_MUTED; any other value counts as NOT_SPEAKING.
    if (int(voice->member.audioStatus) == 3)
        state = mutedByPushToTalk() ? F2_MUTED : SPEAKING;
    // The handler resets reminders and samples, so calling it without a change would keep the
    // window from ever filling.
    if (state != m_state)
        slot_speakerStateChanged(state);
}

void comboxModWidget::slot_speakerStateChanged(comboxModWidget::SPEAK_STATE state)
{
    m_state = state;
    m_reminders = 0;
    m_levels.clear();
    PopupInfoControl* pop = PopupInfoControl::instance();
    // onVoiceDetected() raises 13 and 14 in NOT_SPEAKING, so they are settled on leaving that
    // state. 15 belongs to F2_MUTED and is settled only once the participant is SPEAKING.
    if ((state == F2_MUTED || state == SPEAKING) && pop) {
        pop->userOperated(13);
        pop->userOperated(14);
    }
    if (state == SPEAKING) {
        flashSelf(false);
        if (pop)
            pop->userOperated(15);
    }
}

void comboxModWidget::slot_combboxChanged(int index)
{
    if (index < 0)
        return;
    if (index == SPEAK_F2) {
        if (!m_confirm || !m_confirm()) {
            // This emits the index signal again, and the nested call does the whole setup for free
            // mode. The outer call must therefore stop here.
            setCurrentIndex(SPEAK_FREE);
            return;
        }
        MemberInfo* voice = ownVoice();
        CMemberMgr* m = memberui::members();
        if (voice && m && int(voice->member.audioStatus) == 2) {
            if (AudioMgr* a = memberui::audio())
                a->openMic(m->getMyTermID());
        }
    }
    // Must come before the calls below, which read the mode back from AudioMgr.
    if (AudioMgr* a = memberui::audio())
        a->setF2Model(index == SPEAK_F2);
    refreshText();
    updateSpeakState();
    flashSelf(false);
    // Each mode starts with the key released; if it is really down, the next F2 poll reports it.
    slot_F2StateChanged(false);
    m_reminders &= ~kF2Reminded;
    if (index == SPEAK_FREE) {
        m_f2Timer.stop();
        if (PopupInfoControl* pop = PopupInfoControl::instance())
            pop->userOperated(15);
    } else {
        m_f2Timer.start(kTickMs);
    }
    m_levels.clear();
}

void comboxModWidget::slot_checkF2Pressed()
{
    // The mode is tested first, so the key is not read in free mode. Only changes are passed on: a
    // key held for a second covers about ten polls but causes one call.
    const bool down = pushToTalk() && m_keyDown && m_keyDown();
    if (down != f2Held())
        slot_F2StateChanged(down);
}

void comboxModWidget::slot_F2StateChanged(bool pressed)
{
    // The press matters only if it changes the muting. In push-to-talk a press turns it from true
    // to false; in free mode both values are false and the text and state stay as they are.
    const bool mutedBefore = mutedByPushToTalk();
    if (AudioMgr* a = memberui::audio())
        a->setF2Press(pressed);
    const bool mutedAfter = mutedByPushToTalk();
    if (mutedBefore != mutedAfter) {
        updateSpeakState();
        refreshText();
        // Pressing F2 shows the wish to talk although the microphone is not open. The reminder is
        // allowed again and tried at once, without waiting for the window to fill; the time limits
        // in onVoiceDetected() still apply.
        if (pressed && m_state == NOT_SPEAKING) {
            m_reminders &= ~kMicReminded;
            onVoiceDetected();
        }
    }
    if (pressed)
        m_reminders &= ~kF2Reminded;
}

void comboxModWidget::slot_MicLevelTimeout()
{
    AudioMgr* a = memberui::audio();
    if (!a)
        return;
    if (m_barVisible)
        m_edit->setValue(std::min(a->getMyMicLevel(), kMaxLevel));
    if (m_state == SPEAKING)
        return;
    // While a microphone test is under way a 0 is stored, so speaking into the test does not count
    // as unheard speech.
    m_levels.append(a->getMicTestState() != 0 ? 0 : a->getInputEnergy());
    // Twelve samples at 100 ms give a first mean after about 1.2 seconds. The oldest is then
    // dropped, so every later tick completes a new window. Six samples of 8 and six of 0 add up to
    // 48, a mean of 4.0, which just suffices.
    if (m_levels.size() < kLevelWindow)
        return;
    double sum = 0;
    for (int v : m_levels)
        sum += v;
    const double mean = sum / m_levels.size();
    m_levels.removeFirst();
    if (mean >= 4.0)
        onVoiceDetected();
}

void comboxModWidget::showTip(QWidget* anchor, const QString& text)
{
    memberui::showShortTip(m_tip, anchor, text);
}

void comboxModWidget::onVoiceDetected()
{
    MemberInfo* voice = ownVoice();
    CMemberMgr* m = memberui::members();
    if (!voice || !m)
        return;
    PopupInfoControl* pop = PopupInfoControl::instance();
    const qint64 t = now();
    if (m_state == NOT_SPEAKING) {
        // At most one check per interval: after a check at 5000 the next one can pass from 8001.
        // The time is stored before a reminder is chosen, so a check that shows nothing also uses
        // up its interval.
        if (m_lastCheck != 0 && t - m_lastCheck <= kReminderSpacingMs)
            return;
        m_lastCheck = t;
        MemberList* list = MemberList::instance();
        QWidget* micButton = list ? list->rowPart(list->rowOfTerm(m->getMyTermID()), 3) : nullptr;
        const int status = int(voice->member.audioStatus);
        if (status < 3 && !(m_reminders & kMicReminded)) {
            // Words spoken just after closing the microphone are no reason to remind. The flag
            // stays unset, so the pop-up can still come at a later check.
            if (m_lastMicClose != 0 && t - m_lastMicClose < kReminderSpacingMs)
                return;
            m_reminders |= kMicReminded;
            if (pop)
                pop->makePopInfo(13);
        } else if ((status == 4 || status == 5) && !(m_reminders & kRequestReminded)) {
            m_reminders |= kRequestReminded;
            if (pop)
                pop->makePopInfo(14);
        } else if (pop && !pop->isItemEnabled(13)) {
            // Reached when the pop-up for this status has been used already; the short tip
            // replaces it only if pop-up 13 is disabled.
            showTip(micButton, tr("Not open microphone!"));
        }
    } else if (m_state == F2_MUTED) {
        if (m_lastF2Reminder != 0 && t - m_lastF2Reminder <= kReminderSpacingMs)
            return;
        flashSelf(true);
        m_lastF2Reminder = t;
        // The selector flashes at each reminder, but the pop-up comes once. Later ones show the
        // short tip until F2 is pressed, the mode changes or the speak state changes.
        if (!(m_reminders & kF2Reminded)) {
            m_reminders |= kF2Reminded;
            if (pop) {
                PopupInfoDat dat(this, 15, true);
                dat.setAnchor(this, false, QRect(-1, -1, -1, -1));
                dat.setShowTime(3);
                pop->popInfo(dat);
            }
        } else {
            showTip(this, tr("Not press F2!"));
        }
    }
}

void comboxModWidget::flashSelf(bool on)
{
    KWidgetFlashCtrl* ctrl = KWidgetFlashCtrl::instance();
    if (!on) {
        ctrl->stopFlash(this);
        return;
    }
    auto* def = new WidgetFlashDef(
        QString("#%1{color: rgb(255,255,255); background-color: rgb(0, 0, 200);}").arg(objectName()), true);
    def->setFlashCount(4, false);
    def->setOffTime(500);
    ctrl->startFlash(this, def, true);
}

void comboxModWidget::slot_audioStatus(short, short termId, Conference::ASTATUS, Conference::ASTATUS newAs,
                                       bool)
{
    MemberInfo* voice = ownVoice();
    if (!voice || voice->member.termID != termId)
        return;
    // The time starts the quiet period that onVoiceDetected() grants after closing, and a later
    // request may be reminded of afresh.
    if (int(newAs) == 2) {
        m_lastMicClose = now();
        m_reminders &= ~kRequestReminded;
    }
    updateSpeakState();
}

void comboxModWidget::slot_entered(short termId, bool)
{
    MemberInfo* voice = ownVoice();
    if (voice && voice->member.termID == termId)
        updateSpeakState();
}

void comboxModWidget::slot_listViewHide()
{
    m_popupShown = false;
}

void comboxModWidget::slot_notifyLanLessMicOpen()
{
    if (pushToTalk())
        return;
    if (PopupInfoControl* pop = PopupInfoControl::instance()) {
        PopupInfoDat dat(this, 44, true);
        dat.setShowTime(30);
        pop->popInfo(dat);
    }
}

void comboxModWidget::showPopup()
{
    m_popupShown = true;
    QComboBox::showPopup();
}

void comboxModWidget::hidePopup()
{
    QComboBox::hidePopup();
    // The flag stays set 10 ms longer than the list, so a press on the field arriving with the
    // closing is swallowed by eventFilter() and does not reopen the list.
    QTimer::singleShot(10, this, &comboxModWidget::slot_listViewHide);
}

bool comboxModWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::MouseButtonPress) {
        if (!m_popupShown) {
            auto* me = static_cast<QMouseEvent*>(event);
            // The press is replayed near the right edge, where the arrow is: in a selector of 160
            // by 24 it lands at (155, 12). The whole field thus opens the list.
            const QPointF at(width() - 5, height() / 2);
            QApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonPress, at, mapToGlobal(at),
                                                          me->button(), me->buttons(), me->modifiers()));
        }
        // The line edit does not get the press, even when the list is already open and nothing is
        // replayed.
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}
