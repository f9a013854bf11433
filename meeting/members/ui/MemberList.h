// The table of the meeting's members. Row widgets exist for the rows in view only; the
// list is the authority on each member's button jobs and pictures, which the video tiles
// and the right-bar item read through instance(). Driven by the member panel.
// MemberList.cpp holds the rows and scrolling, MemberListJobs.cpp the pictures, the
// button jobs and the clicks.
#pragma once

#include "meeting/widgets/QLineTableView.h"

#include <QList>
#include <QStringList>
#include <QTimer>

class MemberListModel;
class MemberListItem;
class PopupInfoDat;
struct MemberInfo;

class MemberList : public QLineTableView {
    Q_OBJECT
  public:
    enum BTN_JOBDEF {
        JOB_PHONE_ASK = 0,
        JOB_PHONE_CANCEL_ASK,
        JOB_PHONE_OPEN,
        JOB_PHONE_CLOSE,
        JOB_PHONE_ACCEPT,
        JOB_USE_HEADSET,
        JOB_HANG_UP,
        JOB_PC_ASK,
        JOB_PC_CANCEL_ASK,
        JOB_PC_OPEN,
        JOB_PC_CLOSE,
        JOB_PC_ACCEPT,
        JOB_USE_PHONE,
        JOB_OPEN_CAMERA,
        JOB_CLOSE_CAMERA,
        JOB_NONE
    };
    Q_ENUM(BTN_JOBDEF)

    struct PendingChange {
        char kind; // 1 added, 0 removed
        short termID;
        bool flash;
    };

    explicit MemberList(QWidget* parent = nullptr);
    ~MemberList() override;
    // The program's member list, or null.
    static MemberList* instance();

    MemberListModel* memberModel() const { return m_model; }

    void clearMembers();
    void beginUpdate();
    void endUpdate();
    void addMember(MemberInfo* member, bool flash);
    void removeMember(short termID);
    int rowOfTerm(short termID, bool followBind = true) const;
    short termIdOfRow(int row) const;
    int selectTerm(short termID);
    void refreshNameOfTerm(short termID);
    void refreshTerm(short termID);
    void refreshIconOfTerm(short termID);
    void setActiveIconOfTerm(short termID, bool active);
    void refreshAudioOfTerm(short termID, bool delayResort = false);
    void refreshVideoOfTerm(short termID);
    void refreshCallOfTerm(short termID);
    void setAudioLevelOfTerm(short termID, int level);
    void setNetStateOfTerm(short termID, int level, bool wifi);
    void refreshVisibleAudioAndCall();
    void refreshVisibleVideo();
    void refreshVisibleIcons();
    MemberListItem* rowWidgetOfTerm(short termID) const;
    MemberListItem* rowWidget(int row) const;
    QWidget* rowPart(int row, int part) const;

    int firstVisibleRow() const { return m_firstVisible; }
    int lastVisibleRow() const { return m_lastVisible; }
    // Rows that have a row widget now.
    int rowWidgetCount() const;

    static QString iconPath(int index);
    int audioIconOfTerm(short termID) const;
    BTN_JOBDEF audioJobOfTerm(short termID) const;
    int videoIconOfTerm(short termID) const;
    BTN_JOBDEF videoJobOfTerm(short termID) const;
    static int jobIcon(int job);
    static QString jobName(int job);
    static QString jobToolTip(int job);
    // Picture of a member's terminal: bridge, telephone, computer with or without a
    // telephone, by platform, highlighted when active.
    static int terminalIcon(int termBits, const QString& platform, const QString& pdType, bool active);

  signals:
    void s_audioBtnStateChanged(short termID);
    void s_videoBtnStateChanged(short termID);
    void s_audioClicked(short termID, MemberList::BTN_JOBDEF job);
    void s_videoClicked(short termID);
    void s_enter();
    void s_leave();

  public slots:
    void ss_afterLoginSuccess() {}
    void myAudioBtnClicked();
    void audioBtnClicked(short termID);
    void videoBtnClicked(short termID);
    void ss_valueChanged(int v);
    void ss_timeout();
    void slot_RowSelChanged(short termID, bool select);
    void slot_audioClicked();
    void slot_videoClicked();
    void slot_callBtnClicked();
    void slot_updatePopInfo(PopupInfoDat& info);
    void askSpeakClicked();
    void resort();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateScrollPolicy();
    void updateColumnWidth();
    void updateVisibleRange();
    void refreshVisibleRows();
    void setRowWidget(int row, bool show);
    void refreshRow(int row);
    void refreshIcon(int row);
    void setActiveIcon(int row, bool active);
    void refreshAudio(int row);
    void refreshVideo(int row);
    void refreshCall(int row);
    void setAudioLevel(int row, int level);
    int audioIconOfRow(int row) const;
    bool audioButtonShown(MemberInfo* m) const;
    bool videoButtonShown(MemberInfo* m) const;
    int callIcon(MemberInfo* m) const;
    static int callJobOfIcon(int icon);
    bool isOwnOrBound(MemberInfo* m) const;
    bool ownHasRole() const;
    MemberInfo* memberOfRow(int row) const;
    void showItem(MemberListItem* item);
    // Sender as a row widget, or null after logging the assertion at line.
    MemberListItem* senderItem(int line);

    MemberListModel* m_model;
    int m_firstVisible = -1;
    int m_lastVisible = -1;
    QTimer m_scrollTimer;
    QList<PendingChange> m_pending;
};

Q_DECLARE_METATYPE(MemberList::BTN_JOBDEF)
