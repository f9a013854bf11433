// The events the transfer engine posts to the objects that asked for a transfer. Their
// types come from Qt's registry of user event types at static initialisation, in the
// order progress, fail, finish; senders and receivers compare with these constants.
#pragma once

#include "meeting/core/modules/TransFileID.h"

#include <QEvent>
#include <QString>

#include <string>

extern const QEvent::Type kFileProgressEventType;
extern const QEvent::Type kFileFailEventType;
extern const QEvent::Type kFileFinishEventType;

class QFileProgressEvent : public QEvent {
  public:
    QFileProgressEvent(const TransFileID& fileID, int percent, bool upload)
        : QEvent(kFileProgressEventType), fileID(fileID), percent(percent), upload(upload)
    {
    }
    TransFileID fileID;
    int percent;
    bool upload;
};

class QFileFailEvent : public QEvent {
  public:
    QFileFailEvent(const TransFileID& fileID, const QString& errInfo)
        : QEvent(kFileFailEventType), fileID(fileID), errInfo(errInfo)
    {
    }
    TransFileID fileID;
    QString errInfo;
};

class QFileFinishEvent : public QEvent {
  public:
    QFileFinishEvent(const TransFileID& fileID, bool upload, std::string md5, qint64 srcSize, qint64 size,
                     int svrId)
        : QEvent(kFileFinishEventType), fileID(fileID), upload(upload), md5(std::move(md5)), srcSize(srcSize),
          size(size), svrId(svrId)
    {
    }
    TransFileID fileID;
    bool upload;
    std::string md5;
    qint64 srcSize;
    qint64 size;
    int svrId;
};

// Whole percent of done over total: the division first, in double precision, then the
// multiplication, cut toward zero (290 of 1,000 gives 28). 0 for a total of 0 or less.
int transferPercent(qint64 done, qint64 total);
