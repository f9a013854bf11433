// Drives the status bar's drop-down button with which a presenter or host switches the
// meeting between following the presenter's page and moving freely.
#pragma once

#include <QWidget>

class PopupInfoDat;
class QToolButton;

class SyncModebtn : public QWidget {
    Q_OBJECT
  public:
    explicit SyncModebtn(QToolButton* button);
    ~SyncModebtn() override;

  protected slots:
    void onChangeSync();
    void atSyncModeChange(bool b);
    void slot_updatePopInfo(PopupInfoDat& infoD);

  private:
    QToolButton* m_button;
};
