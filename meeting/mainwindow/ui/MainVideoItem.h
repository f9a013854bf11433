// The right bar's main-video item (id 0): the main video lent by the video windows under
// a "Main video: <caption>" title, floating into a QFloatVideoDlg at a width of 288. It
// keeps an invisible "Main Video" button as item 8 of the full-screen floating bar, which
// other pages show; closing the floating video while that button shows folds a snapshot
// of the video into it. Without the video windows the item lends an empty tile.
#pragma once

#include "meeting/mainwindow/ui/QFloatVideoDlg.h"
#include "meeting/mainwindow/ui/RightBarItem.h"

class QLabel;
class QToolButton;

class MainVideoItem : public RightBarItem {
    Q_OBJECT
  public:
    MainVideoItem(int itemId, QWidget* parent);
    ~MainVideoItem() override;

    QWidget* contentWidget() const override { return m_mainVideo; }
    QToolButton* floatBarButton() const { return m_floatBarVideo; }
    QLabel* titleLabel() const { return m_title; }
    QFloatVideoDlg* videoWindow() const { return m_videoDlg; }
    QSize barVideoSize() const;
    QSize floatVideoSize() const;
    // The meeting's "video" property shows the item: absent, empty or "true" in any case.
    static bool showsVideo(const QString& property, bool adInsteadOfVideo);

  public slots:
    void slot_loginSuccess();
    void OnUpdateUI();
    void slot_allowVideoWall(bool allow);
    void OnFullBar_PopMainVideo();
    void OnFloatCloseBtnClicked();
    void OnMainVideoShowTypeChanged();
    void slot_BusinessChanged();
    void slot_AppStart2Quit();
    void slot_mainVideoContextChange();

  protected:
    QWidget* createFloatDlg(QWidget* parent) override;
    QRect defaultFloatGeometry() const override;
    void dockContent() override;

  private:
    void initUi();

    QToolButton* m_floatBarVideo = nullptr;
    QPointer<QWidget> m_mainVideo;
    QPointer<QFloatVideoDlg> m_videoDlg;
    QLabel* m_title = nullptr;
};
