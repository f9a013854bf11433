// The pop-up main menu under the title bar's menu button: one button per program-wide
// action, grouped as system, operations, management, view and help.
#pragma once

#include <QFrame>
#include <QString>

class QAbstractButton;
class Ui_menuForm;

class MainMenuForm : public QFrame {
    Q_OBJECT
  public:
    MainMenuForm(QWidget* parent, QAbstractButton* menuButton);
    ~MainMenuForm() override;

    // Texts over 10 characters break at the space nearest their middle.
    static QString splitLabel(const QString& text);
    Ui_menuForm* form() const { return m_ui; }

  public slots:
    void slot_BtnClicked();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildButtons();

    Ui_menuForm* m_ui;
    QAbstractButton* m_menuButton;
};
