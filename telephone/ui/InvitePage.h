// The invite list of the telephone console: the host types numbers or takes them from
// the address book, picks the telephone host and begins the conference call. Before
// the begin the bottom row holds the host list and "Begin to call"; afterwards "Call
// all" and "Remove all", and every row can be called or hung up. The page keeps no list
// of its own: the invitation module holds the invitees, the table their rows, the host
// list the candidate hosts, and setting 1003 the host chosen last.
#pragma once

#include "meeting/core/modules/ContactSetItem.h"

#include <QSet>
#include <QWidget>

#include <ice/Control/Conference.h>

class QComboBox;
class QFindEdit;
class QLabel;
class QPushButton;
class QHBoxLayout;
class PlaceLogger;

namespace telcon {

class InviteTableWidget;

class InvitePage : public QWidget {
    Q_OBJECT
  public:
    explicit InvitePage(QWidget* parent = nullptr);

    void addContacts(QSet<ContactSetItem>& items);
    void addContact(const ContactSetItem& item, bool startNow);
    void removeInviteeOfMember(const QString& number);
    void restoreInviteeOfMember(const Conference::Member& member);
    int inviteeCount() const;
    void refreshContactDetails();

    InviteTableWidget* table() const { return m_table; }
    QFindEdit* nicknameEdit() const { return m_nickname; }
    QFindEdit* phoneEdit() const { return m_phone; }
    QPushButton* addButton() const { return m_inputAdd; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* callAllButton() const { return m_callAll; }
    QPushButton* removeAllButton() const { return m_removeAll; }
    QComboBox* hostBox() const { return m_host; }
    QWidget* hostRow() const { return m_hostRow; }
    bool isStartCalling() const { return m_calling; }

  signals:
    void s_invitelistSize(int isize);
    void s_cancelCountdown();

  public slots:
    void initFinishSlot();
    void systemDroppedSlot();
    void pstnMeetDataSlot(bool bBegan, int countdown);
    void getInviteMembersSlot(bool bSuccess);
    void addBtnClicked();
    void addMemSlot(QString text);
    void findFinishedSlot(QString label);
    void slot_refreshInfo();
    void currentIndexChangedSlot(int index);
    void startBtnClicked();
    void cancle_begingSlot();
    void slot_beginConferenceRsp(Conference::ContactIdType id, QString phone);
    void beginConferenceFailSlot(QString reason);
    void conferenceBeganSlot();
    void slot_PSTNHostChanged(QString oldPhone, QString newPhone);
    void slot_setPSTNHostFail(Conference::Contact contact);
    void inviteStateChangedSlot(Conference::INVITE_TYPE type, Conference::InvitedMember member);
    void rspInviteIDSlot(Conference::INVITE_TYPE type, Conference::ContactSeq ids);
    void invitedFailSlot(Conference::INVITE_TYPE type, Conference::ContactSeq members, QString errStr);
    void modifyPSTNInviteeSlot(Conference::INVITE_TYPE type, Conference::Contact oldContact,
                               Conference::Contact newContact);
    void modifyPSTNInviteeFailSlot(Conference::INVITE_TYPE type, Conference::Contact contact);
    void slot_hungupSuccess(Conference::Contact contact);
    void slot_hungupFailed(Conference::Contact contact);
    void operBtnClicked(short index, QString number);
    void slot_callAll();
    void slot_removeAll();
    void contextMenuSlot(const QPoint& pos);
    void setNicknameSlot(bool);
    void slot_startConfSug();
    void slot_addAttendeeSug();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class HostChoice { GoOn, Wait };

    void buildForm();
    void connectModules();
    void addInvitee(const QString& number, const QString& nickname);
    // picked: the address-book contact the row comes from, when it does.
    void addInviteeRow(const Conference::InvitedMember& member, const ContactSetItem* picked = nullptr);
    void addPickedRows(const QList<std::pair<Conference::InvitedMember, ContactSetItem>>& rows);
    void insertRowOf(const Conference::InvitedMember& member, const ContactSetItem* picked);
    void updateHostItem(const Conference::InvitedMember& member);
    void sendInvites(const Conference::ContactSeq& contacts);
    void markInBook(const QString& number);
    void unmarkInBook(const QString& number);
    bool isPhoneInMeeting(const QString& number) const;
    void removeHostItem(const QString& number);
    void selectHostItem(const QString& number);
    void selectDefaultHost();
    void removeInviteeNumber(const QString& number);
    void setStartCalling(bool calling);
    void layOutBegun();
    HostChoice applyHostChoice();
    void beginConfrence(const QString& number);
    QString chosenHost() const;
    void tip(const QString& text, QWidget* parent = nullptr);
    void cancelCallOf(const QString& number);

    QWidget* m_addRow = nullptr;
    QFindEdit* m_nickname = nullptr;
    QFindEdit* m_phone = nullptr;
    QPushButton* m_inputAdd = nullptr;
    InviteTableWidget* m_table = nullptr;
    QWidget* m_hostRow = nullptr;
    QHBoxLayout* m_hostLayout = nullptr;
    QPushButton* m_callAll = nullptr;
    QPushButton* m_removeAll = nullptr;
    QLabel* m_hostLabel = nullptr;
    QComboBox* m_host = nullptr;
    QPushButton* m_start = nullptr;
    PlaceLogger* m_places = nullptr;
    bool m_calling = false;
    bool m_begunLayout = false;
};

} // namespace telcon
