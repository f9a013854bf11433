// The screen-share steps of the headless scenario client, through the screen-share module:
//   share start                     share the whole primary monitor of the client's display
//   share stop
//   sharepng <file>                 the newest received picture, into the picture folder
//   wait sharing yes|no             whether a share runs in the meeting (whoever shares)
//   wait sharecolour [!]<#rrggbb> <n>  the centre of the received picture (the middle half
//                                   of each side) averages within n of that colour per
//                                   channel ("!": not within)
// The viewer's control steps:
//   share ask                       asks the sharer for remote control
//   share click <x> <y>             a left click at that pixel of the shared picture
//   wait control yes|no             whether this member holds remote control
// The sharer's steps:
//   share window <#rrggbb>          a window of that colour over the whole display that
//                                   records the clicks it gets
//   wait clicks <n>                 n clicks on that window, each printed "click x,y button"
//   wait key <keysym> down|up       the client's display holds that key (X's key map) or not
//   wait ctrlrequest                a member asks for control (the newest asker is kept)
//   share give | share reject <reason>   to / of the newest asker
//   share release                   takes control back from the controller
//   share mark start|stop|allow|deny    marking on and off, others may mark or not
//   wait marking yes|no             whether marking runs
//   share mark line <x1> <y1> <x2> <y2> <#rrggbb>   sends a line mark
//   wait marks <n>                  n marks of other members received, each printed
//                                   "mark <terminal> <colour> <payload hex>"
#pragma once

#include "ShareTestWindow.h"

#include <ice/Control/ScreenShare.h>

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class VScreenShare;

class ShareSteps {
  public:
    using Wait = std::function<bool(const std::function<bool()>& condition, int timeoutMs, QString& why,
                                    const QString& what)>;

    ShareSteps(QString pictureDir, Wait wait);
    ~ShareSteps();

    // False when the step is not a share step; otherwise ok tells whether it passed.
    bool step(const QStringList& w, int timeoutMs, QString& why, bool& ok);
    bool waitStep(const QStringList& w, int timeoutMs, QString& why, bool& ok);

  private:
    static VScreenShare* share();
    // Follows the module's control requests and marks; once it exists.
    void watch(VScreenShare* s);
    bool sharerStep(VScreenShare* s, const QStringList& w, QString& why);
    // A copy of the decoder's newest picture; null before any.
    static QImage picture();
    static bool centreNear(const QImage& image, QRgb colour, int tolerance, QString& seen);

    QString m_pictureDir;
    Wait m_wait;
    QObject m_watcher;
    VScreenShare* m_watched = nullptr;
    short m_asker = 0;
    QList<Conference::MarkData> m_marks;
    int m_printedMarks = 0;
    int m_printedClicks = 0;
    ShareTestWindow m_window;
};
