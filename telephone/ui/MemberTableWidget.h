// The participant table: one row per telephone participant (identity, nickname,
// department, position, number, status and the microphone and hang-up buttons). The
// participant list adds and removes rows and asks for refreshes; the row buttons come
// back as s_audioClicked and s_hungupClicked. A row's Nickname item points at the
// member module's record, so the list removes the row while the member leaves.
#pragma once

#include <QHash>
#include <QIcon>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <ice/Control/ConferenceMember.h>

namespace telcon {

class OperateWidget;

class NickNameItem : public QTableWidgetItem {
  public:
    explicit NickNameItem(Conference::Member* member);

    void updateText();
    bool isPhoneHost() const;
    bool operator<(const QTableWidgetItem& other) const override;

    Conference::Member* member() const { return m_member; }
    int speechLevel() const { return m_speechLevel; }
    void setSpeechLevel(int level) { m_speechLevel = level; }

  private:
    Conference::Member* m_member;
    QByteArray m_nameBytes;
    int m_speechLevel = 0;
};

class MemberTableWidget : public QTableWidget {
    Q_OBJECT
  public:
    enum Column { ColIdentity, ColNickname, ColDepartment, ColPosition, ColNumber, ColStatus, ColOperation };

    explicit MemberTableWidget(QWidget* parent = nullptr);

    // The microphone icon for an audio state and speech level: 0 none, 3 open, 4 closed,
    // 5 requesting, 6/7/8 speaking loud/medium/soft.
    static int audioIconIndex(int audioState, int speechLevel);

    int insertRowByActor(Conference::Member* member, bool flash);
    int findRow(short termID) const;
    int termIdOfRow(int row) const;
    int updateActor(short termID);
    void updateNickname(short termID);
    void updateAudio(short termID);
    void setInputEnergy(short termID, int level);
    void removeRowByTerm(short termID);
    void clearRows();
    void refreshContactInfo();

    NickNameItem* nickItem(int row) const;
    OperateWidget* operateWidget(int row) const;
    QIcon icon(int index) const { return m_icons.value(index); }
    bool isItemFlashing(const QTableWidgetItem* item) const;

  signals:
    void s_audioClicked(short termID);
    void s_hungupClicked(short termID);

  public slots:
    void slot_btnClicked(short index, short termID);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void initView();
    void flashItem(QTableWidgetItem* item);
    void stopRowFlash(int row);
    // The width a column's texts need, its header's included.
    int contentWidth(int column) const;
    // Gives the status and nickname columns what their texts need, out of what the other
    // text columns hold beyond their own texts; the total stays.
    void fitColumnsToContent();

    QHash<int, QIcon> m_icons;
    int m_resizeCount = 0;
    // The stand-in objects through which the flash controller reaches flashing items.
    QHash<const QTableWidgetItem*, QObject*> m_flashTargets;
};

} // namespace telcon
