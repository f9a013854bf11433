// A checkable push button used as a closable tab: its close cross shows while the tab
// is checked or hovered, and it never looks pressed. The text keeps clear of the cross:
// the size hint leaves it room, and a text too long for the rest ends in "...".
#pragma once

#include <QPushButton>

class QToolButton;

class QTabItemBtn : public QPushButton {
    Q_OBJECT
  public:
    explicit QTabItemBtn(QWidget* parent = nullptr);
    void setCloseEnabled(bool enabled);
    QToolButton* closeButton() const { return m_closeBtn; }
    QSize sizeHint() const override;
    // Where the text is drawn, and the text as drawn there.
    QRect labelRect() const;
    QString shownText() const;

  signals:
    void tabItemClose();
    void tabItemContextMenu(QContextMenuEvent* event);

  protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private slots:
    void onCloseBtnClick();
    void onCheckStateChange(bool checked);

  private:
    void updateCloseButton();
    int closeArea() const;

    QToolButton* m_closeBtn;
    bool m_hovered = false;
};
