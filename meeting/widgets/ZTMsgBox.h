// The one message box of the client: a frameless dialog with an icon, a message, an
// optional check box and standard buttons (1 Ok, 2 Yes, 4 No, 8 Close, 16 Cancel). The
// default button may count down and click itself. A run ends with the code of the
// button that ended it, or 0 when the window was closed with no button to click.
// The message is read as rich text when it looks like markup (Qt::AutoText, the
// default); Qt::PlainText shows it as it stands, for a message that carries names,
// paths or other words of users, which must neither show entities nor be read as markup.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QTimer>

class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QSpacerItem;

class ZTMsgBox : public QNoNCDialog {
    Q_OBJECT
  public:
    enum ButtonCode { Ok = 1, Yes = 2, No = 4, Close = 8, Cancel = 16 };
    enum IconKind { NoIcon = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };

    explicit ZTMsgBox(QWidget* parent = nullptr, bool deleteOnClose = false);

    void setIcon(int kind);
    void addButton(int code);
    void setStandardButtons(int mask);
    void setText(const QString& title, const QString& text, Qt::TextFormat format = Qt::AutoText);
    void setDefaultButton(int code, int seconds);
    void setDefaultButtonEx(QAbstractButton* button, int seconds);
    QAbstractButton* button(int code) const;
    int standardButton(QAbstractButton* button) const;
    QList<QWidget*> buttons() const;
    void setEscapeButton(QAbstractButton* button);
    void setEscapeButtonByCode(int code);
    void setCheckBox(const QString& text, bool state);
    bool isChecked() const;
    QAbstractButton* clickedButton() const { return m_clicked; }
    QAbstractButton* defaultButton() const { return m_default; }
    QLabel* messageLabel() const { return m_label; }

    static int information(QWidget* parent, const QString& title, const QString& text, int buttons = Ok,
                           int defaultButton = 0, int seconds = -1);
    static int warning(QWidget* parent, const QString& title, const QString& text, int buttons = Ok,
                       int defaultButton = 0, int seconds = -1);
    static int critical(QWidget* parent, const QString& title, const QString& text, int buttons = Ok,
                        int defaultButton = 0, int seconds = -1);
    static int question(QWidget* parent, const QString& title, const QString& text, int buttons = Yes | No,
                        int defaultButton = 0, int seconds = -1);
    static int showMessageBox(QWidget* parent, int icon, const QString& title, const QString& text,
                              int buttons, int defaultButton, int seconds,
                              Qt::TextFormat format = Qt::AutoText);

    // The caption suffix rule of the countdown: " (n)" for n above 0, none at 0.
    static void updateCountdownText(QAbstractButton* button, int seconds);
    // The widest the box grows before its message wraps, for a screen's free width.
    static int maximumBoxWidth(int availableScreenWidth);
    // Where a box of that size opens: centred over the rectangle, kept on the screen's
    // free area.
    static QRect placement(const QSize& box, const QRect& over, const QRect& available);
    // A box opens over the window of its parent (over the screen without one); with this
    // set, centred on the screen of that window instead.
    void setCentredOnScreen(bool on);

  public slots:
    void accept() override;
    void reject() override;

  signals:
    void buttonClicked(QWidget* pMsgBox, QAbstractButton* button);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private slots:
    void slot_btnClicked();
    void slot_countDown();

  private:
    void initUi();
    void adjustDlgSize();
    void placeOnShow();
    QAbstractButton* chooseEscapeButton() const;

    QAbstractButton* m_default = nullptr;
    QAbstractButton* m_escape = nullptr;
    QAbstractButton* m_clicked = nullptr;
    QTimer m_countdown;
    int m_remaining = 0;
    QLabel* m_icon = nullptr;
    QLabel* m_label = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QHBoxLayout* m_bottomRow = nullptr;
    QSpacerItem* m_spacer = nullptr;
    bool m_centredOnScreen = false;
    bool m_placedItself = false;
};

// Every box closes itself 2 seconds after it is shown while this is set (bridge
// terminals, which nobody sits in front of).
void setMsgBoxAutoClose(bool on);
bool msgBoxAutoClose();
