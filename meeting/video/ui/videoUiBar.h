// The small widgets around a video tile: the hover bar with its switch, camera,
// microphone and photo buttons (the camera and microphone ones are the member list's job
// buttons in small), the tool button that mirrors one action, and the switch menu.
#pragma once

#include "meeting/core/modules/MemberPanelSource.h"

#include <QFrame>
#include <QMenu>
#include <QToolButton>

class KVideoUI;

class labelVB : public QToolButton {
    Q_OBJECT
  public:
    explicit labelVB(QWidget* parent);
    void setAction(QAction* action);
    QAction* boundAction() const { return m_action; }

  public slots:
    void OnActionChanged();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QAction* m_action = nullptr;
};

class videoUiBar : public QFrame {
    Q_OBJECT
  public:
    // The shared "Setup primary video" action that primary tiles switch with.
    static constexpr int kPrimaryVideoAction = 54;
    static constexpr int kNoAudioJobShown = 9;
    static constexpr int kNoVideoJobShown = 13;

    explicit videoUiBar(KVideoUI* tile);
    void setTermId(short termId);
    short termId() const { return m_termId; }
    void refresh();
    // 0 switch, 1 camera, 2 microphone, 3 photo; null for any other index.
    QAction* action(int index) const;
    labelVB* switchButton() const { return m_switchBtn; }
    QToolButton* videoButton() const { return m_videoBtn; }
    QToolButton* voiceButton() const { return m_voiceBtn; }
    labelVB* cameraButton() const { return m_cameraBtn; }

  public slots:
    void slot_audioBtnStateChanged(short t);
    void slot_videoBtnStateChanged(short t);
    void audioClicked();
    void videoClicked();

  private:
    // A member's microphone or camera button as the member list shows it: the picture
    // when the list has none, the job shown when there is nothing to do, the hover look.
    struct MediaButtonLook {
        MemberPanelSource::MediaButton state;
        int defaultIcon;
        int idleJobShown;
        const char* hoverStyle;
    };
    void applyMediaButton(QToolButton* button, QAction* action, const MediaButtonLook& look);
    void initActions();
    void connectSignals();
    void fitToButtons();

    KVideoUI* m_tile;
    short m_termId = -1;
    QAction* m_actions[4] = {};
    labelVB* m_switchBtn = nullptr;
    QToolButton* m_videoBtn = nullptr;
    QToolButton* m_voiceBtn = nullptr;
    labelVB* m_cameraBtn = nullptr;
};

// The menu a tile's switch request opens: the primary-video choice for a primary tile,
// otherwise the opener's switch targets.
class MenuWid : public QMenu {
    Q_OBJECT
  public:
    explicit MenuWid(KVideoUI* tile);
    void addSwitchActions(const QList<QAction*>& actions);
    int actionCount() const { return actions().size(); }
    QAction* followSpeakerAction() const { return m_followSpeaker; }
    QAction* followPresenterAction() const { return m_followPresenter; }
    QAction* participantsAction() const { return m_participants; }
    // Opens a menu for `tile` at the cursor with `targets`, or the inert entry
    // "No switchable video" when there are none; the menu deletes itself.
    static MenuWid* popUpFor(KVideoUI* tile, const QList<QAction*>& targets, bool run = true);

  public slots:
    void actionTriggled(QAction* action);

  private:
    void rebuild();
    bool isPrimaryTile() const;

    QAction* m_followSpeaker = nullptr;
    QAction* m_followPresenter = nullptr;
    QAction* m_participants = nullptr;
    KVideoUI* m_tile;
    int m_focusMode = 0;
    short m_focusTermId = 0;
};
