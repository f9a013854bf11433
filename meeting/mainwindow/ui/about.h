// The about box: product name, logo, version, company, web link and the open-source
// notices. Typing the service access code into the notices switches the service mode on.
// One at a time; it deletes itself when closed.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <memory>

class Ui_AboutForm;

class about : public QNoNCDialog {
    Q_OBJECT
  public:
    // The open box, or a new one under parent.
    static about* instance(QWidget* parent);
    // The open box, null when none.
    static about* current();

    explicit about(QWidget* parent);
    ~about() override;

  public slots:
    void slot_linkClick(const QString& link);
    void slot_logoClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<Ui_AboutForm> m_ui;
    QString m_keys;
    QString m_accessCode;
};
