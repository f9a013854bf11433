// One panel of the main window's right bar: a title strip with a drop-down button that
// collapses or expands the content and a float button that moves the content into a
// window of its own; when that window finishes, the content comes back into the panel.
// The kinds (main video, members, chat) make the window and put their content back.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

// Width of the right bar: 300 until the meeting run starts, then 24 percent of the
// primary screen's width.
int rightBarWidth();
void setRightBarWidth(int width);

// Flashes the widget's background (and the floating bar) or stops it.
void flashWidgetBackground(QWidget* widget, bool on);

class RightBarItem : public QFrame {
    Q_OBJECT
  public:
    // 0 main video, 1 members, 2 chat.
    RightBarItem(int itemId, QWidget* parent);
    ~RightBarItem() override;

    int itemId() const { return m_id; }
    // Floats the item over `parent`; an item already floating only moves its window to
    // the new parent, a hidden one stays where it is.
    void showFloatDlg(QWidget* parent);
    // Ends the floating window (the content then docks); nothing while docked.
    void closeFloatDlg();
    bool isFloating() const { return m_floatDlg != nullptr; }
    bool isDroppedDown() const;
    bool isItemHidden() const { return m_hidden; }
    QWidget* floatDlg() const { return m_floatDlg; }
    // The remembered geometry of the floating window; empty for none.
    QRect floatGeometry() const { return m_floatGeometry; }

    QWidget* titleWidget() const { return m_title; }
    QHBoxLayout* titleLayout() const { return m_titleLayout; }
    QVBoxLayout* pageLayout() const { return m_pageLayout; }
    QToolButton* dropButton() const { return m_dropBtn; }
    QToolButton* floatButton() const { return m_floatBtn; }

    virtual QWidget* contentWidget() const = 0;
    // True closes the floating window first and hides the panel; a hidden item never
    // floats.
    virtual void setItemHidden(bool hidden);
    // Maximum height: the title strip plus 4, and the content's when dropped down.
    virtual void updateHeight();

  signals:
    void s_FloatChanged(RightBarItem* pItem, bool bFloat);
    void s_DropDownChanged(RightBarItem* pItem, bool bDropDown);

  public slots:
    void slot_DropDownStateChange(bool bDropDown);
    void slot_FloatBtnClicked();
    void slot_FloatDlgClosed();

  protected:
    // The new floating window (a QDialog, ended through finished()); null: no floating.
    virtual QWidget* createFloatDlg(QWidget* parent);
    virtual QRect defaultFloatGeometry() const;
    virtual void showFloatWindow();
    // Runs while the floating window finishes: the base remembers its geometry unless
    // it was maximised or minimised; the kinds also take their content back.
    virtual void dockContent();
    virtual void dropDownChanged(bool bDropDown);
    // The full-screen floating bar's button: while the bar shows, a floating item docks
    // and a docked one floats over the bar's parent.
    void toggleOverFloatBar();
    // Puts the content back at the foot of the panel, shown when dropped down.
    void takeBackContent(QWidget* content);
    // The geometry of the screen holding the item (its available part when asked).
    QRect screenRect(bool available) const;

  private:
    QWidget* m_title = nullptr;
    QHBoxLayout* m_titleLayout = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    QToolButton* m_dropBtn = nullptr;
    QToolButton* m_floatBtn = nullptr;
    int m_id;
    QPointer<QWidget> m_floatDlg;
    QRect m_floatGeometry;
    bool m_hidden = false;
    // The main window's full-screen state when the float geometry was last taken over.
    bool m_geometryFullScreen = false;
};

// The main window as the items see it: its widget (floating windows' parent) and its
// full-screen state.
QWidget* rightBarMainWidget();
bool isMainWindowFullScreen();
