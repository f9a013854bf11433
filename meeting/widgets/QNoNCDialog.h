// The frameless dialog every window of the client derives: its own title bar over a
// content widget, dragging by the title bar's free area, maximising within the work
// area, rounded top corners, a full-screen mode, and Esc/Enter that do nothing unless
// the dialog asks for them. Closing the window always ends it with Rejected.
#pragma once

#include "meeting/core/settings/TaskbarInfo.h"
#include "meeting/widgets/QWinEventFilterDlg.h"

#include <QRegion>

class QFrame;
class TitleBar;

class QNoNCDialog : public QWinEventFilterDlg {
    Q_OBJECT
    friend class TitleBar;

  public:
    QNoNCDialog(QWidget* parent, Qt::WindowFlags flags);

    void setTitleBar(TitleBar* bar, bool relayout);
    void setContentWidget(QWidget* widget, bool relayout);
    void setBottomWidget(QWidget* widget, bool relayout);
    void setRejectAcceptEnabled(bool reject, bool accept);
    TitleBar* titleBar() const { return m_titleBar; }
    QWidget* contentWidget() const { return m_content; }
    QWidget* bottomWidget() const { return m_bottom; }
    QFrame* innerFrame() const { return m_frame; }

    void setFullScreen(bool on);
    bool isFullScreen() const { return m_fullScreen; }

    // The rectangle the dialog takes when maximised: the screen in full-screen mode,
    // else the work area, kept 1 pixel off an automatically hiding task bar's edge.
    QRect maximizedGeometry() const;
    static QRect maximizedGeometryFor(const QRect& screen, const QRect& available, const TaskbarInfo& taskbar,
                                      bool fullScreen);
    // Where a maximised dialog goes: the top-left of the maximised rectangle, its size
    // limited by the dialog's maximum size.
    QRect maximizedPlacement() const;
    // The window shape of a normal dialog: top corners rounded (9 x 9), square below.
    static QRegion windowRegion(const QSize& size);

    void updateWindowFlags();
    void updateWindowRgn();
    void showInTaskBar();

    // Whether a press at the global position drags the dialog (the title bar's labels
    // and empty containers do; its buttons and other controls do not).
    bool isCaptionAt(const QPoint& globalPos) const;
    static bool isPosInWidget(const QPoint& globalPos, QWidget* widget);
    static bool isOverTitleBarControl(QWidget* parent, const QPoint& globalPos);

    virtual void relayout();

  public slots:
    void accept() override;
    void reject() override;

  signals:
    void s_WindowActiveChanged(bool bActived);

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void setHwnd(WId handle) override;

  private slots:
    void OnMinBtnClicked();
    void OnMaxBtnClicked();
    void OnRestoreBtnClicked();

  private:
    void applyMaximized();
    void applyRestored();

    Qt::WindowFlags m_flags;
    bool m_rejectEnabled = false;
    bool m_acceptEnabled = false;
    bool m_fullScreen = false;
    bool m_inTaskBar = false;
    QFrame* m_frame = nullptr;
    TitleBar* m_titleBar = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_bottom = nullptr;
    QRect m_normalGeometry;
};
