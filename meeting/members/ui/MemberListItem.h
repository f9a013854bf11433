// One row of the member list: terminal-type picture, display name, telephone button,
// microphone and camera cells. The list keeps its pictures, jobs and visibility current;
// the row itself handles the network warning, the microphone flash and the member menus.
#pragma once

#include "meeting/widgets/KWidgetFlashCtrl.h"

#include <QColor>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <ice/Control/ConferenceMember.h>

class QLabel;
class QToolButton;

// The right-click member menu; at most one exists.
class QMemberMenu : public QMenu {
    Q_OBJECT
  public:
    explicit QMemberMenu(QWidget* parent);
    ~QMemberMenu() override;
    // Closes the open menu, if any, and makes a new one the open one.
    static QMemberMenu* create(QWidget* parent);
    static QMemberMenu* current();
};

// Blinks a widget by showing it in the on phase and its partner in the off phase.
class WidgetVisableFlashDef : public AbstractFlashCtrl {
  public:
    explicit WidgetVisableFlashDef(bool deleteWhenStopped) : AbstractFlashCtrl(deleteWhenStopped) {}
    void setPartner(QWidget* partner) { m_partner = partner; }
    void applyFlash(QObject* target) override;

  private:
    QWidget* m_partner = nullptr;
};

class MemberListItem : public QWidget {
    Q_OBJECT
  public:
    explicit MemberListItem(QWidget* parent = nullptr);
    ~MemberListItem() override;

    void setTermID(short termID);
    short termID() const { return m_termID; }
    bool isSelf() const;

    void refreshName(const Conference::Member* member);
    // The nickname with its roles and, for a lone telephone, its number in brackets.
    static QString composeNameText(const Conference::Member& member);
    QString nameText() const { return m_nameText; }
    void setNameColor(const QColor& color);

    void setTermTypeIcon(const QString& path);
    void setAudioIcon(const QString& path);
    void setVideoIcon(const QString& path);
    void setCallIcon(const QString& path);
    void setAudioTip(const QString& text);
    void setVideoTip(const QString& text);
    void setCallTip(const QString& text);
    void showAudioButton(bool clickable);
    bool isAudioButtonVisible() const;
    void showVideoButton(bool clickable);
    bool isVideoButtonVisible() const;
    void showCallButton(bool shown);

    // 0 type picture, 1 name, 2 telephone button, 3 microphone, 4 camera, 5 warning.
    QWidget* partWidget(int index) const;
    QWidget* partContainer(int index) const;
    void setPartVisible(int index, bool visible);
    void flashPart(int index, bool on);

    void setNetBad(bool bad, bool wireless);
    bool isNetBad() const { return m_netBad; }

    int audioState() const { return m_audioLevel; }
    void setAudioState(int level) { m_audioLevel = level; }

  signals:
    void s_selectChanged(short termID, bool sel);
    void s_audioClicked();
    void s_videoClicked();
    void s_callClicked();

  public slots:
    void slot_autoPopMenu();
    void slot_autopopMenuClosed();
    void slot_delayCloseAutoPopMenu();
    void slot_showRightKeyMenu(short termID, QPoint pi);
    void slot_rightKeyMenuClosed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    bool cursorInName() const;

    QLabel* m_iconLabel;
    QWidget* m_widgetName;
    QLabel* m_nicknameLabel;
    QLabel* m_netMsgLabel;
    QToolButton* m_phoneBtn;
    QWidget* m_widgetMic;
    QToolButton* m_audioBtn;
    QLabel* m_audioLabel;
    QWidget* m_widgetVideo;
    QToolButton* m_videoBtn;
    QLabel* m_videoLabel;

    QString m_nameText;
    // The name's colour now; invalid before the first.
    QColor m_nameColor;
    short m_termID = 0;
    int m_audioLevel = -1;
    bool m_netBad = false;
    QTimer m_hoverTimer;
};

// Fills a menu with the member actions the own member may take on a member (the
// visible ones, in action order).
void fillMemberActions(QMenu* menu, short termID);
