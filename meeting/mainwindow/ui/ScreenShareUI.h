// The screen-sharing page of the main window (page kind 6). It holds one view at a time,
// chosen by the own role: the sharer's panel while the own member presents, the receiving
// view otherwise; the views come from the screen-share widgets (ScreenShareViewSource).
// The page takes the view full screen and, after a login, offers to restart a share the
// line-off ended.
#pragma once

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/mainwindow/ui/CTabPageBase.h"

#include <QPointer>

#include <functional>

class CMemberMgr;
class PlaceLogger;
class ScreenShareViewSource;

class ScreenShareUI : public CTabPageBase {
    Q_OBJECT
  public:
    enum ViewKind { SharerPanel = 0, ReceiveView = 1 };
    static constexpr int kRestartOfferMs = 500;

    // What the page reaches outside itself; by default the run's modules and main window.
    struct Services {
        std::function<VScreenShare*()> share;
        std::function<CMemberMgr*()> members;
        std::function<SyncMgr*()> sync;
        std::function<ScreenShareViewSource*()> views;
        // Product types that restart a share without asking.
        std::function<bool()> restartsUnasked;
        // "Screen sharing is stopped, restart again?": true for Yes.
        std::function<bool()> askRestart;
        std::function<void(int id)> triggerAction;
    };
    static Services defaultServices();

    explicit ScreenShareUI(QWidget* parent, Services services = defaultServices());

    Conference::TabID getMainTabId() override;
    void resetPage() override;
    void refreshPage() override {}
    void setFullScreen(bool on) override;

    QWidget* view(int kind) const;
    int viewKind() const { return m_viewKind; }
    void removeView(int kind);
    QWidget* ensureView(int kind);
    void refreshView();
    QWidget* popWidget() const { return m_popWidget; }

  public slots:
    void ss_exitFullScreen(QWidget* w);
    void setMainDlogMin();
    void setMainDlogMax();
    void res_actorTypeChanged(short termID, char oldActor, char newActor);
    void slot_CheckLastIsScreenShare();

  private:
    void connectModules();
    bool isPresenter() const;
    void setViewsFullScreen(bool on);

    Services m_services;
    QPointer<VScreenShare> m_connectedShare;
    QPointer<CMemberMgr> m_connectedMembers;
    QWidget* m_popWidget = nullptr;
    int m_viewKind = ReceiveView;
    QPointer<QWidget> m_sharerPanel;
    QPointer<QWidget> m_receiveView;
    PlaceLogger* m_places = nullptr;
};
