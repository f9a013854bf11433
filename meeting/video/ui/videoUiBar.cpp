/*
 * Runs the row of four small buttons over a video tile and the menu that chooses what a tile
 * shows. Each button works through a QAction: a click leaves as the action's triggered signal, and
 * the member panel supplies the icon, text and enabled state for audio and video. The enabled
 * flags then decide which buttons are visible and how wide the bar is. Tiles of kind 3 and 5
 * differ: they can share one application-wide switch action, and their menu sets the focus window
 * instead of listing switch targets.
 */
#include "meeting/video/ui/videoUiBar.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/MemberPanelSource.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/kvideoui.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QToolTip>

using namespace videoui;

namespace {
// These selectors match the object names set in the videoUiBar constructor; renaming a button
// there would silently lose its hover look.
const char* const kVoiceHover =
    "#voiceBtn:hover,#voiceBtn:pressed,#voiceBtn:checked{border: 1px solid rgb(174, 207, 247);background: "
    "qlineargradient(x1:0, y1:0, x2:0, y2:1,stop:0 rgba(245,245,252,255), stop:1 rgba(220,245,252,255) );}";
const char* const kVideoHover =
    "#videoBtn:hover,#videoBtn:pressed,#videoBtn:checked{border: 1px solid rgb(174, 207, 247);background: "
    "qlineargradient(x1:0, y1:0, x2:0, y2:1,stop:0 rgba(245,245,252,255), stop:1 rgba(220,245,252,255) );}";
} // namespace

labelVB::labelVB(QWidget* parent) : QToolButton(parent) {}

// Cuts the old links in both directions first, otherwise a click would still fire the previous
// action. Only links between that action and this button go, so a shared action keeps its other
// users. Null leaves the button unbound with its last look.
void labelVB::setAction(QAction* action)
{
    if (m_action) {
        disconnect(m_action, nullptr, this, nullptr);
        disconnect(this, nullptr, m_action, nullptr);
    }
    m_action = action;
    if (!action)
        return;
    connect(action, &QAction::changed, this, &labelVB::OnActionChanged);
    // Emits triggered directly rather than through trigger(), so receivers run before the toggle
    // below flips a checkable action.
    connect(this, &QToolButton::clicked, action, &QAction::triggered);
    connect(this, &QToolButton::clicked, action, &QAction::toggle);
    OnActionChanged();
}

void labelVB::OnActionChanged()
{
    if (!m_action)
        return;
    setText(m_action->text());
    setIcon(m_action->icon());
    setToolTip(m_action->toolTip());
    setEnabled(m_action->isEnabled());
}

void labelVB::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    // Shows the tip at once, without the usual hover delay.
    QToolTip::showText(mapToGlobal(rect().center()), toolTip());
}

void labelVB::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    QToolTip::hideText();
}

videoUiBar::videoUiBar(KVideoUI* tile) : QFrame(tile), m_tile(tile)
{
    setObjectName("videoBarUI");
    auto* row = new QHBoxLayout(this);
    row->setObjectName("horizontalLayout");
    row->setSpacing(2);
    row->setContentsMargins(2, 2, 2, 2);
    auto makeButton = [this, row](const char* name, const char* icon) {
        auto* b = new labelVB(this);
        b->setObjectName(name);
        b->setFixedSize(20, 20);
        b->setIconSize(QSize(18, 18));
        b->setIcon(QIcon(icon));
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    m_switchBtn = makeButton("switchBtn", ":/Res/Assistant.png");
    m_videoBtn = makeButton("videoBtn", ":/Res/vedio_close.png");
    m_voiceBtn = makeButton("voiceBtn", ":/Res/mic_mute.png");
    m_cameraBtn = makeButton("cameraBtn", ":/Res/camera-photo-5.png");
    m_cameraBtn->setAutoRaise(false);
    initActions();
    connectSignals();
    setTermId(0);
    // setTermId() returns early when the id is already 0, so this call makes sure the buttons get
    // their first look.
    refresh();
}

// The slots are 0 switch, 1 video, 2 voice, 3 camera, and fitToButtons() relies on that order. A
// shared primary action stays owned elsewhere, while the others are children of the bar. Slots 1
// and 2 start blank because applyMediaButton() fills them.
void videoUiBar::initActions()
{
    const int kind = m_tile ? m_tile->kind() : -1;
    QAction* primary = ActionMgr::instance().getAction(kPrimaryVideoAction);
    if ((kind == 3 || kind == 5) && primary) {
        m_actions[0] = primary;
    } else {
        m_actions[0] = new QAction(QIcon(":/Res/Assistant.png"), tr("Switch video"), this);
        m_actions[0]->setToolTip(tr("Switch video"));
    }
    m_actions[1] = new QAction(this);
    m_actions[2] = new QAction(this);
    m_actions[3] = new QAction(QIcon(":/Res/camera-photo-5.png"), tr("Take a photo"), this);
    m_actions[3]->setToolTip(tr("Take a photo"));
}

void videoUiBar::connectSignals()
{
    if (MemberPanelSource* panel = MemberPanelSource::instance())
        panel->watchMediaButtons(
            this, [this](short t) { slot_audioBtnStateChanged(t); },
            [this](short t) { slot_videoBtnStateChanged(t); });
    m_switchBtn->setAction(m_actions[0]);
    m_cameraBtn->setAction(m_actions[3]);
    // Clicks pass through the action so that sender() in videoClicked() and audioClicked() is a
    // QAction; a direct link from the button would fail their check.
    connect(m_videoBtn, &QToolButton::clicked, m_actions[1], &QAction::triggered);
    connect(m_voiceBtn, &QToolButton::clicked, m_actions[2], &QAction::triggered);
    connect(m_actions[1], &QAction::triggered, this, &videoUiBar::videoClicked);
    connect(m_actions[2], &QAction::triggered, this, &videoUiBar::audioClicked);
}

void videoUiBar::setTermId(short termId)
{
    if (termId == m_termId)
        return;
    m_termId = termId;
    refresh();
}

void videoUiBar::refresh()
{
    slot_audioBtnStateChanged(m_termId);
    slot_videoBtnStateChanged(m_termId);
    m_actions[3]->setEnabled(m_tile && m_tile->hasFrame());
    // Must come last, since it reads the enabled flags set just above.
    fitToButtons();
}

QAction* videoUiBar::action(int index) const
{
    return index >= 0 && index < 4 ? m_actions[index] : nullptr;
}

// Callers must have checked that the panel exists. Icon index 0 means none was given: audio with
// index 0 and no job gets icon 13, the kNoAudioJobShown text, no hover style and a disabled
// action.
void videoUiBar::applyMediaButton(QToolButton* button, QAction* action, const MediaButtonLook& look)
{
    MemberPanelSource* panel = MemberPanelSource::instance();
    const int iconIndex = look.state.iconIndex == 0 ? look.defaultIcon : look.state.iconIndex;
    const bool idle = look.state.job == MemberPanelSource::kNoJob;
    const int shown = idle ? look.idleJobShown : look.state.job;
    const QIcon icon(panel->iconPath(iconIndex));
    button->setIcon(icon);
    button->setToolTip(panel->jobToolTip(shown));
    button->setStyleSheet(idle ? QString() : QString::fromLatin1(look.hoverStyle));
    action->setIcon(icon);
    action->setText(panel->jobName(shown));
    action->setToolTip(panel->jobToolTip(shown));
    action->setEnabled(!idle);
}

void videoUiBar::slot_audioBtnStateChanged(short t)
{
    MemberPanelSource* panel = MemberPanelSource::instance();
    // The panel reports changes for other members too: a bar showing member 7 ignores a notice for
    // 9.
    if (t != m_termId || !panel)
        return;
    applyMediaButton(m_voiceBtn, m_actions[2], {panel->audioButton(t), 13, kNoAudioJobShown, kVoiceHover});
}

void videoUiBar::slot_videoBtnStateChanged(short t)
{
    MemberPanelSource* panel = MemberPanelSource::instance();
    if (t != m_termId || !panel)
        return;
    applyMediaButton(m_videoBtn, m_actions[1], {panel->videoButton(t), 30, kNoVideoJobShown, kVideoHover});
}

void videoUiBar::audioClicked()
{
    if (!qobject_cast<QAction*>(sender())) {
        ZT_ASSERT_LOG(false);
        return;
    }
    // Id 0 means no member is bound, so the click does nothing.
    if (MemberPanelSource* panel = MemberPanelSource::instance(); panel && m_termId != 0)
        panel->clickAudio(m_termId);
}

void videoUiBar::videoClicked()
{
    if (!qobject_cast<QAction*>(sender())) {
        ZT_ASSERT_LOG(false);
        return;
    }
    if (MemberPanelSource* panel = MemberPanelSource::instance(); panel && m_termId != 0)
        panel->clickVideo(m_termId);
}

void videoUiBar::fitToButtons()
{
    const QToolButton* buttons[4] = {m_switchBtn, m_videoBtn, m_voiceBtn, m_cameraBtn};
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
        const bool on = m_actions[i]->isEnabled();
        const_cast<QToolButton*>(buttons[i])->setVisible(on);
        shown += on ? 1 : 0;
    }
    // Each button takes 20 pixels plus 2 of spacing, and the margins add the remaining 2: three
    // buttons give 3 * 22 + 2 = 68. Change this together with the sizes in the constructor.
    setFixedSize(shown ? shown * 22 + 2 : 0, 24);
}

MenuWid::MenuWid(KVideoUI* tile) : QMenu(tile), m_tile(tile)
{
    connect(this, &QMenu::triggered, this, &MenuWid::actionTriggled);
    // The focus must be read before rebuild(), which uses it to place the check marks.
    if (VideoMgr* v = video()) {
        WINDOW_MODE mode = Conference::WM_SPEC;
        v->getFocusWindow(mode, m_focusTermId);
        m_focusMode = int(mode);
    }
    rebuild();
}

// Keep these kinds in step with the test in videoUiBar::initActions().
bool MenuWid::isPrimaryTile() const
{
    return m_tile && (m_tile->kind() == 3 || m_tile->kind() == 5);
}

void MenuWid::rebuild()
{
    clear();
    if (!isPrimaryTile())
        return;
    const short tileTerm = m_tile->termId();
    m_followSpeaker = addAction(tr("Follow the speaker"));
    m_followSpeaker->setData(tileTerm);
    m_followPresenter = addAction(tr("The current %1").arg(UIBusinessMgr::instance().presenterText()));
    m_followPresenter->setData(tileTerm);
    auto* participants = new QMenu(this);
    if (CMemberMgr* m = members()) {
        const MembersMap all = m->getMembers(true);
        for (auto it = all.begin(); it != all.end(); ++it) {
            const short t = it.key();
            QAction* a = participants->addAction(m->getNickname(t));
            a->setData(t);
            if (m_focusMode == 0 && t == m_focusTermId) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
    }
    m_participants = addMenu(participants);
    m_participants->setText(tr("Specially Participant"));
    // Mode 1 checks the speaker entry, 2 the presenter, and anything else the submenu. With mode 0
    // and focus on member 12, both the submenu entry and member 12 inside it are checked.
    QAction* current = m_focusMode == 1   ? m_followSpeaker
                       : m_focusMode == 2 ? m_followPresenter
                                          : m_participants;
    current->setCheckable(true);
    current->setChecked(true);
}

void MenuWid::addSwitchActions(const QList<QAction*>& list)
{
    if (isPrimaryTile())
        return;
    for (QAction* a : list) {
        a->setParent(this);
        addAction(a);
    }
}

// Also receives picks from the participants submenu, whose entries carry the member id as data. On
// other tiles it does nothing, as the switch actions bring their own handlers.
void MenuWid::actionTriggled(QAction* action)
{
    if (!isPrimaryTile())
        return;
    VideoMgr* v = video();
    if (!v || !action)
        return;
    if (action == m_followSpeaker)
        v->setFocusWindow(Conference::WM_CUR_SPEAKER, 0);
    else if (action == m_followPresenter)
        v->setFocusWindow(Conference::WM_PRESENTER, 0);
    else if (action != m_participants)
        v->setFocusWindow(Conference::WM_SPEC, static_cast<short>(action->data().toInt()));
}

MenuWid* MenuWid::popUpFor(KVideoUI* tile, const QList<QAction*>& targets, bool run)
{
    auto* menu = new MenuWid(tile);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Done here for every target because addSwitchActions() skips primary tiles; the unused
    // actions are still deleted with the menu.
    for (QAction* a : targets)
        a->setParent(menu);
    menu->addSwitchActions(targets);
    // Reached when a non-primary tile has no targets; choosing this entry has no effect.
    if (menu->actionCount() == 0)
        menu->addAction(tr("No switchable video"));
    // popup() returns immediately and the menu deletes itself on closing, so callers must not keep
    // the returned pointer beyond that. Without run, the menu is returned unopened.
    if (run)
        menu->popup(QCursor::pos());
    return menu;
}
