// The empty full-screen window on the second monitor; the page that owns the shown item
// moves its content in. It follows its screen's geometry and closes when that screen goes.
#pragma once

#include <QPointer>
#include <QWidget>

#include <QScreen>

class DualDisplayDlg : public QWidget {
    Q_OBJECT
  public:
    explicit DualDisplayDlg(QScreen* screen);

    QScreen* targetScreen() const { return m_screen; }

  signals:
    void s_closeing();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void onScreenRemoved(QScreen* screen);
    void followGeometry();

    QPointer<QScreen> m_screen;
};
