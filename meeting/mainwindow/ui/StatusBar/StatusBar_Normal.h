// The status bar of every meeting but a plain attendee's class: main menu, message ticker,
// unlock and sync-mode buttons, background music, recording and the signal icon.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/ConferenceContact.h>

#include <QWidget>

#include <string>

class NetSignalWidget;
class PopupInfoDat;
class QFrame;
class QToolButton;
class RecordPage;
class SyncModebtn;
class SysInfoHistoryWighet;
class SysInfoWidget;
class UPingStatePage;

class StatusBar_Normal : public QWidget {
    Q_OBJECT
  public:
    explicit StatusBar_Normal(QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~StatusBar_Normal() override;

    void setHistory(SysInfoHistoryWighet* history);
    void showSysMsg(const QString& text);

    // The knock message for a refused entry, empty for reasons that show none; fills the
    // pop-up record when there is one to show.
    QString knockMessage(const Conference::Contact& knocker, const std::string& reason, PopupInfoDat& pop);

    QToolButton* mainMenuButton() const { return m_mainMenu; }
    QToolButton* unlockButton() const { return m_unlock; }
    QToolButton* syncModeButton() const { return m_syncMode; }
    SysInfoWidget* ticker() const { return m_ticker; }
    NetSignalWidget* signalIcon() const { return m_signal; }
    UPingStatePage* netPage() const { return m_netPage; }
    QWidget* bgMusicArea() const { return m_bgMusic; }
    QFrame* bgMusicLine() const { return m_vLine1; }
    RecordPage* recordBar() const { return m_recordBar; }

  public slots:
    void netStateSlot(int level);
    void actorChangedSlot(short termID, char oldActor, char newActor);
    void slot_updatePopInfo(PopupInfoDat& infoD);
    void onClickMainMenu(bool bChecked);
    void slot_UnlockActionChanged();
    void ss_roomKnocked(Conference::Contact knocker, std::string reason);

  private:
    QToolButton* m_mainMenu = nullptr;
    SysInfoWidget* m_ticker = nullptr;
    QToolButton* m_unlock = nullptr;
    QToolButton* m_syncMode = nullptr;
    QFrame* m_vLine1 = nullptr;
    QWidget* m_bgMusic = nullptr;
    RecordPage* m_recordBar = nullptr;
    QWidget* m_netStatePage = nullptr;
    NetSignalWidget* m_signal = nullptr;
    UPingStatePage* m_netPage = nullptr;
    SyncModebtn* m_syncModeBtn = nullptr;
};
