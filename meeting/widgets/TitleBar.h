// The title-bar base of the frameless dialogs: up to four window buttons wired to the
// host dialog (mask: 1 close, 2 maximise/restore, 4 minimise/restore) over the title
// background picture.
#pragma once

#include <QLabel>

class QAbstractButton;
class QNoNCDialog;

class TitleBar : public QLabel {
    Q_OBJECT
  public:
    TitleBar(QNoNCDialog* host, int mask);

    // Any button may be null.
    void setButtons(QAbstractButton* close, QAbstractButton* minimize, QAbstractButton* restore,
                    QAbstractButton* maximize);
    // Shows the buttons that fit the host's window state.
    void updateButtons();
    // 1 close, 2 maximise, 4 minimise; null for any other kind.
    QAbstractButton* getButton(int kind) const;
    int buttonMask() const { return m_mask; }
    QNoNCDialog* host() const { return m_host; }

    virtual void setIcon(const QPixmap& pixmap);
    virtual void setTitle(const QString& text);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    int m_mask;
    QNoNCDialog* m_host;
    QAbstractButton* m_minBtn = nullptr;
    QAbstractButton* m_restoreBtn = nullptr;
    QAbstractButton* m_maxBtn = nullptr;
    QAbstractButton* m_closeBtn = nullptr;
};
