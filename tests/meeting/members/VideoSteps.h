// The video steps of the headless scenario client: the own cameras, other members' video,
// subscriptions, and the pictures that arrive (kept per member and UI id, written as PNG
// on request).
//   video open | video close | video start <nick> | video stop <nick>
//   video subscribe <nick,...>|- | video multi on|off
//   cameras <n>                     the synthetic cameras the test settings offer
//   png <nick> <uiId> <file>        the newest picture of that camera, into the picture folder
//   psnr <file> <reference> <dB>    the picture (in the picture folder) is within that PSNR
//                                   of the reference, scaled to the picture's size
//   wait pictures <nick> <ui,...> [n]   n pictures (default 3) of each of these cameras
//   wait decoders <nick> <n>        n stream decoders of that member
//   wait camerasignal <nick> <n>    the module's latest camera count of that member is n
//   wait videostatus <nick> <n>     the member's video state
//   wait upload on|off              whether the server lets this client send
//   wait distinct <nick> <ui> <ui>  two cameras show clearly different, non-flat pictures
#pragma once

#include "meeting/core/modules/VideoFrameData.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <utility>

class KVideoMgr;

class VideoSteps : public QObject {
  public:
    using IdOf = std::function<short(const QString& nick)>;
    using Wait = std::function<bool(const std::function<bool()>& condition, int timeoutMs, QString& why,
                                    const QString& what)>;

    VideoSteps(QString pictureDir, IdOf idOf, Wait wait);

    // False when the step is not a video step; otherwise ok tells whether it passed.
    bool step(const QStringList& w, int timeoutMs, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  private:
    static KVideoMgr* video();
    void picture(short termId, qint8 camId);
    bool distinct(short termId, int a, int b);
    bool psnr(const QStringList& w, QString& why);

    QString m_pictureDir;
    IdOf m_idOf;
    Wait m_wait;
    std::map<std::pair<short, int>, int> m_counts;
    std::map<std::pair<short, int>, VideoFrameData> m_last;
    std::map<short, short> m_cameraSignals; // terminal -> latest announced count
};
