// The screen-sharing page of the main window (page kind 6): the share's state for
// everyone, and for the presenter the buttons that start and stop sharing the screen the
// window lies on. The share's state lives in the screen-share module; the page only
// follows its start and stop notices, never its own buttons.
#pragma once

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/mainwindow/ui/CTabPageBase.h"

#include <QPointer>

#include <functional>

class CMemberMgr;
class PlaceLogger;
class QLabel;
class QToolButton;

class ScreenShareUI : public CTabPageBase {
    Q_OBJECT
  public:
    // What the page reaches outside itself; by default the run's modules and main window.
    struct Services {
        std::function<VScreenShare*()> share;
        std::function<CMemberMgr*()> members;
        std::function<SyncMgr*()> sync;
        std::function<void(const QString&)> showSysMsg;
    };
    static Services defaultServices();

    explicit ScreenShareUI(QWidget* parent, Services services = defaultServices());

    Conference::TabID getMainTabId() override;
    void resetPage() override;

    QLabel* stateLabel() const { return m_state; }
    QToolButton* startButton() const { return m_start; }
    QToolButton* stopButton() const { return m_stop; }

  public slots:
    void slot_startShare();
    void slot_stopShare();
    void slot_notifyStartScreenShare(const Conference::ScreenShareInfo& info);
    void slot_notifyStopScreenShare(short sharer);
    void slot_callFailed(VScreenShare::SC_CMD_DEF cmd, const QString& errInfo);
    void res_actorTypeChanged(short termID, char oldActor, char newActor);

  private:
    void connectModules();
    void updateShareState();
    void updateButtons();
    QString nickname(short termID) const;
    void sysMsg(const QString& text) const;

    Services m_services;
    QPointer<VScreenShare> m_connectedShare;
    QPointer<CMemberMgr> m_connectedMembers;
    QLabel* m_state = nullptr;
    QToolButton* m_start = nullptr;
    QToolButton* m_stop = nullptr;
    PlaceLogger* m_places = nullptr;
};
