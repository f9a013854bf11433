// A tool button that mirrors a QAction: the flag bits choose what it copies (0x01 text,
// 0x02 icon, 0x04 tool tip, 0x08 checkable and checked, 0x10 enabled, 0x20 visible);
// with 0x100 a click triggers and toggles the action.
#pragma once

#include <QToolButton>

class QAction;

class QActionBtn : public QToolButton {
    Q_OBJECT
  public:
    enum Flag {
        CopyText = 0x01,
        CopyIcon = 0x02,
        CopyToolTip = 0x04,
        CopyChecked = 0x08,
        CopyEnabled = 0x10,
        CopyVisible = 0x20,
        TriggerAction = 0x100,
    };

    explicit QActionBtn(QWidget* parent = nullptr);
    QActionBtn(QWidget* parent, QAction* action, int flags);
    void setAction(QAction* action, int flags);
    QAction* action() const { return m_action; }

  private slots:
    void OnActionChanged();

  private:
    int m_flags = 0;
    QAction* m_action = nullptr;
};
