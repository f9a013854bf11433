// The audio and media steps of the headless scenario client: microphones opened and
// closed for members (as a host does from the member list), and a local file played to
// the meeting with the pictures other members' playbacks bring.
//   mic open <nick> | mic close <nick>
//   media play <file>               relative to the picture folder
//   media pause on|off | media seek <seconds> | media stop
//   mediapng <nick> <file>          the newest picture of that member's playback, as PNG
//   wait audiostatus <nick> <n>     the member's microphone state in the member table
//   wait media playing|paused|idle  the meeting's playback state
//   wait medianame <name>           the playback's name as this client keeps it
//   wait mediapictures <nick> <n>   n more pictures of that member's playback than when
//                                   the step began
//   wait mediarate <nick> <per second> <seconds>
//                                   at least that many pictures a second over the window;
//                                   prints the rate it measured
//   wait mediaquiet <nick> <ms>     no picture of that member for that long
#pragma once

#include "meeting/core/modules/MediaMgr.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class MediaSteps : public QObject {
  public:
    using IdOf = std::function<short(const QString& nick)>;
    using Wait = std::function<bool(const std::function<bool()>& condition, int timeoutMs, QString& why,
                                    const QString& what)>;

    MediaSteps(QString pictureDir, IdOf idOf, Wait wait);

    // False when the step is not one of these; otherwise ok tells whether it passed.
    bool step(const QStringList& w, int timeoutMs, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  private:
    void picture(short termId);

    QString m_pictureDir;
    IdOf m_idOf;
    Wait m_wait;
    std::map<short, int> m_counts;
    std::map<short, MediaFrame> m_last;
    std::map<short, QElapsedTimer> m_lastAt;
};
