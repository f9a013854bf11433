// Help pop-ups: 57 kinds, each with a state kept across runs in "helpState.data" (how
// often shown in total and in this meeting, whether the user asked not to see it), an
// automatic sequence of a few kinds after login, and the question to the user interface
// who shows a kind where (s_updatePopInfo, answered on the spot by the kind's owner).
#pragma once

#include "meeting/widgets/PopupInfoDlg.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <map>

class PopupInfoMgr : public QObject {
    Q_OBJECT
  public:
    PopupInfoMgr() : QObject(nullptr) {}

    virtual void init() = 0;
    virtual void setSuppressed(bool suppressed) = 0;
    virtual void makePopInfo(int kind) = 0;
    virtual bool isItemEnabled(int kind) = 0;
    virtual void showTip(QWidget* popFor, QWidget* anchor, const QString& text, int seconds) = 0;
    virtual void popInfo(PopupInfoDat& infoDat) = 0;
    virtual void userOperated(int kind) = 0;
    virtual void startAutoPop() = 0;

  signals:
    // Emitted directly: the receiver owning the kind fills the record before it returns.
    void s_updatePopInfo(PopupInfoDat& infoDat);
};

// One row of the fixed table of help kinds.
struct PopupInfoItem {
    enum class Box { None, NotAgain, NotThisMeeting };
    int kind;
    const char* key;
    bool autoPop;
    Box box;
    int perMeetingLimit; // 255 or 65535: no limit
    int totalLimit;      // 255 or 65535: no limit
    const char* text;
};

struct PopupInfoItemState {
    const PopupInfoItem* item = nullptr;
    QPointer<PopupInfoDlg> dialog;
    int state = 0; // 0 may show, 1 not in this run, 2 never again
    uint16_t totalCount = 0;
    int meetingId = 0;
    uint16_t meetingCount = 0;
};

class PopupInfoControl : public PopupInfoMgr {
    Q_OBJECT
  public:
    static PopupInfoControl* instance();
    // A controller of its own; the program uses instance().
    PopupInfoControl();

    void init() override;
    void setSuppressed(bool suppressed) override { m_suppressed = suppressed; }
    void makePopInfo(int kind) override;
    bool isItemEnabled(int kind) override;
    void showTip(QWidget* popFor, QWidget* anchor, const QString& text, int seconds) override;
    void popInfo(PopupInfoDat& infoDat) override;
    void userOperated(int kind) override;
    void startAutoPop() override;

    // The kinds of the running program, set before init: the meeting client's 57 rows
    // unless a program sets its own (row i holds kind i; text gives a kind's default
    // text, null: the rows' own texts with the meeting client's words filled in).
    static void setTable(const PopupInfoItem* items, int size, QString (*text)(int kind));
    static const PopupInfoItem* table();
    static int tableSize();
    static QString stateFilePath();
    static uint16_t incrementCount(uint16_t count);
    // The kind's text with the business words filled in.
    static QString itemText(int kind);

    const PopupInfoItemState* itemState(int kind) const;
    PopupInfoDlg* dialogOf(int kind) const;
    bool canPop(int kind) const;
    bool canAutoPop(int kind) const;
    bool isChainRunning() const { return m_chainRunning; }
    QTimer& startTimer() { return m_startTimer; }
    // Whether the sequence waits for a window of the client to become active.
    bool isWaitingForWindow() const { return m_waitingForWindow; }

  public slots:
    void slot_PopDlgClosing(HelpInfoTypeDef type, const PopupInfoDlg::PopCloseDat& data);
    void slot_DelayStartAutoPop();
    void slot_DelayStartAutoPop_Timeout();
    void slot_actorTypeChanged(short terminalId, char oldActor, char newActor);

  private:
    struct HelpTable {
        const PopupInfoItem* items;
        int size;
        QString (*text)(int kind);
        static HelpTable& current();
    };

    bool isShowable(const PopupInfoDat& dat) const;
    void askOwner(PopupInfoDat& dat);
    bool showPopup(PopupInfoDat& dat);
    PopupInfoDlg* createDialog(PopupInfoDat& dat);
    void autoPopFrom(int start);
    void recordClose(int kind, const PopupInfoDlg::PopCloseDat& data);
    void loadItem(const PopupInfoItem& item, const QString& path);
    void joinRun();
    void windowActivated();

    bool m_suppressed = false;
    QTimer m_startTimer;
    bool m_chainRunning = false;
    bool m_waitingForWindow = false;
    bool m_autoPopStarted = false;
    bool m_loaded = false;
    std::map<int, PopupInfoItemState> m_items;
};
