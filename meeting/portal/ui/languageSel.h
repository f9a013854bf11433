// Choosing the language of the user interface; it applies from the next start.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

class Ui_LanguageSel;

class languageSel : public QNoNCDialog {
    Q_OBJECT
  public:
    // runLanguage: the language the run shows now.
    languageSel(QWidget* parent, const QString& runLanguage);
    ~languageSel() override;
    Ui_LanguageSel* form() const { return m_ui; }
    // The entry shown first: the stored language's, else the running language's (or its
    // language's, "en_GB" showing U.S. English), else English, which such a run shows.
    static int preselectedIndex(const QString& stored, const QString& running);
    // The tip shown after a switch, in the chosen language: title, text, button.
    static QStringList switchTip(const QString& code);

  public slots:
    void accept() override;

  private:
    Ui_LanguageSel* m_ui;
    QString m_runLanguage;
};
