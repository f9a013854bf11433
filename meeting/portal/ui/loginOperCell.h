// The operation cell of a meeting row: one "Enter" link announcing the row's meeting.
#pragma once

#include <QLabel>
#include <QWidget>

class loginOperCell : public QWidget {
    Q_OBJECT
  public:
    enum labelType { Enter = 0 };
    Q_ENUM(labelType)

    loginOperCell(QWidget* parent, int index);
    QLabel* linkLabel() const { return m_link; }

  signals:
    void s_lableClicked(int index, loginOperCell::labelType type);

  public slots:
    void clickedLinkSlot(const QString& link);

  private:
    int m_index;
    QLabel* m_link;
};

// A help icon whose tip shows while the mouse rests on it.
class labelTips : public QLabel {
    Q_OBJECT
  public:
    explicit labelTips(QWidget* parent);
    void setTipText(const QString& text) { m_tip = text; }
    QString tipText() const { return m_tip; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void showTip(bool show);
    QString m_tip;
};

Q_DECLARE_METATYPE(loginOperCell::labelType)
