// The sharer's bar on the floating tool bar while a share runs: "End sharing", "Start
// mark" / "Stop mark" (the full-screen mark dialog over the frozen picture), and
// "Control", a menu of the members to hand remote control to (sorted by their names'
// UTF-8 bytes, case folded) or to take it back from.
#pragma once

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/screenshare/ui/ScreenViewServices.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>

class QAction;
class QActionGroup;
class QMenu;
class QToolButton;
class ScreenMarkDlg;

class ScreenSharerToolBar : public QWidget {
    Q_OBJECT
  public:
    explicit ScreenSharerToolBar(QWidget* parent = nullptr,
                                 ScreenViewServices services = ScreenViewServices::runDefaults());
    ~ScreenSharerToolBar() override;

    void rebuildCtrlMenu();
    void addMemberAction(const Conference::Member& member);
    void sortMenuActions(QMenu* menu);
    QMenu* ctrlMenu() const { return m_ctrlMenu; }
    QAction* withdrawAction() const { return m_withdraw; }
    QAction* sharerAction() const { return m_sharer; }
    QAction* memberAction(short termId) const;
    ScreenMarkDlg* markDialog() const { return m_markDlg; }
    QToolButton* button(const char* name) const;

  signals:
    void s_stopShare();

  public slots:
    void slot_StartMark();
    void slot_delayStartMark();
    void slot_StopMark();
    void slot_actionGrp(QAction* action);
    void slot_entered(short termID, bool reEnter);
    void slot_left(short operaterId, Conference::Member member, std::string reason);
    void slot_notifyGiveCtrlRight(short operID, short targetID);
    void slot_notifyReleaseCtrlRight(short operID, short target);
    void slot_notifyStartMark(short);
    void slot_notifyStopMark(short);
    void slot_ctrlPress();
    void slot_stopCtl(bool checked);
    void slot_FloatBarStop();
    void slot_FloatBarStart();

  private:
    int memberCount() const;

    ScreenViewServices m_services;
    QToolButton* m_stopScreen = nullptr;
    QToolButton* m_startMark = nullptr;
    QToolButton* m_stopMark = nullptr;
    QToolButton* m_ctrl = nullptr;
    QAction* m_withdraw = nullptr;
    QAction* m_sharer = nullptr;
    QActionGroup* m_memberGroup = nullptr;
    QMenu* m_ctrlMenu = nullptr;
    std::map<short, QAction*> m_memberActions;
    QPointer<ScreenMarkDlg> m_markDlg;
};
