// The problem report: the user describes a problem, may add screenshots or paste
// pictures, and gives a contact; the description goes to the control server and, with
// the pictures, to the log-report store that uploads it. One at a time; deleted when closed.
#pragma once

#include "meeting/core/report/LogRsp.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QStringList>

#include <functional>
#include <memory>

class CMemberMgr;
class Ui_HelpErrForm;

class HelpErrReportDlag : public QNoNCDialog {
    Q_OBJECT
  public:
    struct Services {
        std::function<CMemberMgr*()> members;
        std::function<int()> meetId;
        // The screen area the user picks; null when cancelled or no capture tool exists.
        std::function<QImage(QWidget* minimise)> capture;
        // Takes ownership of the report.
        std::function<void(logRsp::userReport*)> submit;
        std::function<void(QWidget* parent, const QString& text)> tip;
        // Runs the confirmation after a report was sent.
        std::function<void(QWidget* parent)> confirmSent;
        static Services program();
    };

    static HelpErrReportDlag* instance(QWidget* parent);
    static HelpErrReportDlag* current();

    explicit HelpErrReportDlag(QWidget* parent, Services services = Services::program());
    ~HelpErrReportDlag() override;

    static QString hintText();
    // The description as sent to the log server: text lines and one marker line per
    // picture saved in the text box's Tmp folder (screenshots, pasted pictures); the files
    // of those pictures, in order, go to files.
    QString reportText(QStringList& files) const;

  public slots:
    void catchScreenBtnClicked();
    void subMitSlot();
    void feedbackRes();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui_HelpErrForm> m_ui;
    Services m_services;
};
