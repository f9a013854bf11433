// The progress window of a document converted on a file server: it starts the conversion
// when it is made, shows the upload percentage and the server's stages, and hands the
// page list (or the failure) to the board controller. At most one exists; it deletes
// itself when it closes. Closing it while the conversion runs asks first, and only Yes
// cancels the conversion.
#pragma once

#include "meeting/core/modules/FileSvrCover.h"
#include "meeting/whiteboard/ui/spotAnimation.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;

class fileTransfSvr : public QNoNCDialog {
    Q_OBJECT
  public:
    // cover: the conversion module; the run's module 12 when null.
    fileTransfSvr(const TransFileID& fileId, const QString& filePath, const QString& localReason,
                  const DocConverter::ParamDict& params, QWidget* parent, FileSvrCover* cover = nullptr);
    ~fileTransfSvr() override;

    // The open dialog, or null.
    static fileTransfSvr* current();

    bool isRunning() const { return m_running; }
    const TransFileID& fileId() const { return m_fileId; }
    QLabel* stateLabel() const { return m_state; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

  signals:
    void s_svrTransfFail();
    void s_covDoc2EmfSvrOk(DocConverter::DocConvertResponse rslt);

  public slots:
    void slot_showLocalErrReason();
    void slot_Cancel();
    void slot_coverfailed(int errCode);
    void slot_coverfailed(const QString& errInfo);
    void slot_coverSuccess(DocConverter::DocConvertResponse filelist);
    void slot_coverStateChange(FileSvrCover::COVER_INFO coverInfo);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void buildForm();
    void showEnd(const QString& text);

    TransFileID m_fileId;
    DocConverter::ParamDict m_params;
    QString m_localReason;
    QString m_filePath;
    bool m_running = true;
    spotAnimation m_animation;
    QPointer<FileSvrCover> m_cover;
    QLabel* m_state = nullptr;
    QPushButton* m_showErrReason = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QGroupBox* m_groupBox = nullptr;
    QLabel* m_localErr = nullptr;
};
