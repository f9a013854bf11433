// The videos page while no video wall runs: says so, reminds who may open one, offers
// "Open video wall" to members with a role and carries the page's full-screen buttons.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

class KVideoWallDefault : public QWidget {
    Q_OBJECT
  public:
    explicit KVideoWallDefault(QWidget* parent);
    void setFullScreen(bool on);
    void setDualDisplayHost(QWidget* host);
    void onPageShown(bool shown);
    void updateStartButton();
    QToolButton* startButton() const { return m_start; }
    QLabel* reminder() const { return m_desc; }
    QWidget* descriptionHolder() const { return m_descHolder; }

  signals:
    void s_StartVideoWall();

  public slots:
    void showDescWidget();
    void OnActorChanged(short terminalId, char oldActor, char newActor);
    void onFullScreen();
    void onExitFullScreen();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_fullScreen = false;
    QLabel* m_title = nullptr;
    QToolButton* m_full = nullptr;
    QToolButton* m_exitFull = nullptr;
    QWidget* m_opr = nullptr;
    QToolButton* m_start = nullptr;
    QWidget* m_descHolder = nullptr;
    QLabel* m_desc = nullptr;
    QWidget* m_dualCopy = nullptr;
};
