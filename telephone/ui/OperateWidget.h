// The "Operation" cell of a participant row (keyed by terminal id) or an invitee row
// (keyed by the invitee's number): two tool buttons whose owner sets icon and tool tip;
// a null icon hides a button. Indexes other than 0 and 1 do nothing.
#pragma once

#include <QIcon>
#include <QWidget>

class QToolButton;

namespace telcon {

class OperateWidget : public QWidget {
    Q_OBJECT
  public:
    OperateWidget(QWidget* parent, short termID);
    OperateWidget(QWidget* parent, const QString& standardPhone);
    ~OperateWidget() override;

    void setBtnIcon(int index, const QIcon& icon);
    QIcon btnIcon(int index) const;
    void setBtnToolTip(int index, const QString& tip);
    void setBtnVisible(int index, bool visible);
    // Flashes the button's background a few times (a request waiting for the host).
    void setBtnFlash(int index, bool on);

    QToolButton* button(int index) const;
    short termID() const { return m_termID; }
    QString standardPhone() const { return m_standardPhone; }

  signals:
    void s_btnClicked(short index, short termID);
    void s_btnClicked(short index, const QString& standardPhone);

  public slots:
    void clickedSlot1(bool);
    void clickedSlot2(bool);

  private:
    void build();
    void report(short index);

    short m_termID = 0;
    QString m_standardPhone;
    QToolButton* m_buttons[2] = {nullptr, nullptr};
};

} // namespace telcon
