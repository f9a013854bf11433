// The server-side document conversion's interface (module 12 "FILE_SVRCOVER"): uploads a
// document through the file-transfer module, has the file server that stored it convert
// it, polls the task and reports its stages, a failure or the page list. It follows one
// conversion at a time. GUI thread only; the module shows nothing itself.
#pragma once

#include "meeting/core/modules/CModelBase.h"
#include "meeting/core/modules/TransFileID.h"

#include <ice/DocConverter/DocConverter.h>

#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(DocConverter::DocConvertResponse)
Q_DECLARE_METATYPE(DocConverter::TaskState)

class FileSvrCover : public CModelBase {
    Q_OBJECT
  public:
    // A stage of the running conversion: 0 uploading (progress is the percentage), 1 the
    // upload finished and the conversion was requested, 2 the server converts.
    struct COVER_INFO {
        int state = 0;
        int progress = 0;
    };
    enum CoverState : int { CoverUploading = 0, CoverRequested = 1, CoverConverting = 2 };

    // fileID: a new feature file of the own terminal (kind 1, upload); srcFile: the
    // absolute path; params go to the server unchanged.
    virtual void coverFile(const TransFileID& fileID, const QString& srcFile,
                           const DocConverter::ParamDict& params) = 0;
    // Stops following the conversion and cancels its upload. The file server has no
    // cancel: a task it already runs is left to end on its own.
    virtual void cancelCoverFile(const TransFileID& fileID) = 0;
    // One state query for the file's task, now.
    virtual void queryTaskState(const TransFileID& fileID) = 0;

  signals:
    void s_coverfailed(QString errInfo);
    // The server's conversion error number (read as the conversion library's codes), or
    // -1 after three failed state queries in a row.
    void s_coverfailed(int errNo);
    void s_coverSuccess(DocConverter::DocConvertResponse rslt);
    void s_coverStateChange(FileSvrCover::COVER_INFO coverInfo);
};

Q_DECLARE_METATYPE(FileSvrCover::COVER_INFO)
