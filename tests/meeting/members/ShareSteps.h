// The screen-share steps of the headless scenario client, through the screen-share module:
//   share start                     share the whole primary monitor of the client's display
//   share stop
//   sharepng <file>                 the newest received picture, into the picture folder
//   wait sharing yes|no             whether a share runs in the meeting (whoever shares)
//   wait sharecolour [!]<#rrggbb> <n>  the centre of the received picture (the middle half
//                                   of each side) averages within n of that colour per
//                                   channel ("!": not within)
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class VScreenShare;

class ShareSteps {
  public:
    using Wait = std::function<bool(const std::function<bool()>& condition, int timeoutMs, QString& why,
                                    const QString& what)>;

    ShareSteps(QString pictureDir, Wait wait);

    // False when the step is not a share step; otherwise ok tells whether it passed.
    bool step(const QStringList& w, int timeoutMs, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  private:
    static VScreenShare* share();
    // A copy of the decoder's newest picture; null before any.
    static QImage picture();
    static bool centreNear(const QImage& image, QRgb colour, int tolerance, QString& seen);

    QString m_pictureDir;
    Wait m_wait;
};
