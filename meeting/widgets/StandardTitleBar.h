// The title bar nearly every dialog uses: icon, title text, extra buttons each side of
// the title and the window buttons of its mask.
#pragma once

#include "meeting/widgets/TitleBar.h"

class Ui_standardTitleBar;

class StandardTitleBar : public TitleBar {
    Q_OBJECT
  public:
    StandardTitleBar(QNoNCDialog* host, int mask);
    ~StandardTitleBar() override;

    void setIcon(const QPixmap& pixmap) override;
    void setTitle(const QString& text) override;
    // Left of the icon.
    void addLeftWidget(QWidget* widget);
    // Between the title text and the window buttons.
    void addRightWidget(QWidget* widget);

    Ui_standardTitleBar* form() const { return m_ui; }

  private:
    Ui_standardTitleBar* m_ui;
};
