// The cookie of an asynchronous video request: which request it was and, for a camera
// list, whose. The response object reads it back when the request completes.
#pragma once

#include <Ice/LocalObject.h>

enum VIDEO_METHOD : int {
    SETDEVICESTATUS = 0,
    STARTVIDEO = 1,
    STOPVIDEO = 2,
    ALLOWVIDEOWALL = 3,
    STARTVIDEOEX = 4,
    STOPVIDEOEX = 5,
    SETFOCUSWINDOW = 6,
    SUBFOCUSWINDOW = 7,
    BATSUBSCRIBEVIDEO = 8,
    SUBSCRIBEVIDEO = 9,
    SETVIDEOLAYOUT = 10,
    REQOPENVIDEO = 11,
    ENABLEVIDEO = 12,
    REFUSEOPENVIDEO = 13,
    SETVIDEOPOLLING = 14,
    UPDATEPOLLINGVIDEO = 15,
    GETVIDEOPOLLINGSTATE = 16,
    GETVIDEODEVICELIST = 17,
    SETCAMERA = 18,
};

class KVideoCookie : public Ice::LocalObject {
  public:
    KVideoCookie(VIDEO_METHOD method, short termId = -1) : method(method), termId(termId) {}

    const VIDEO_METHOD method;
    const short termId; // the member asked for its cameras; -1 for every other request
};
typedef IceUtil::Handle<KVideoCookie> KVideoCookiePtr;
