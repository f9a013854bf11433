// The video windows as the pages and dialogs outside them see them: the videos page's
// content (main video, video wall, monitor wall) and single tiles bound to one member's
// camera. The video windows register the controller; until they do, callers show nothing.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <QSize>
#include <QString>

#include <functional>

class QObject;
class QWidget;

class KVideoUiControl : public ProcessInstance<KVideoUiControl> {
  public:
    // Tile kinds: what a tile offers (close button, name, menus) follows its place.
    enum TileKind {
        OwnMainTile = 0,     // the own camera beside the main video
        SettingsPreview = 1, // the own camera in the settings and the photo window
        ThumbnailTile = 2,   // a row of the member panel's video list
        WallFocusTile = 3,   // the primary tile of a video-wall layout
        WallTile = 4,        // a video-wall tile
        MainFocusTile = 5,   // the main video's primary tile
        MainSecondTile = 6,  // the second tile of the main video in classes
        MonitorTile = 7,     // a monitor-wall tile
    };

    virtual ~KVideoUiControl() = default;

    // The videos page's content, owned by the controller until a page takes it.
    virtual QWidget* videoTabWidget() = 0;
    // Passes the full-screen state to the main video, the video wall and the monitor wall.
    virtual void setVideoTabFullScreen(bool full) = 0;
    // A tile of `kind` inside `parent`, bound to camera `camId` of member `termId`.
    virtual QWidget* createVideoUI(int kind, QWidget* parent, short termId, signed char camId) = 0;

    // The main video, lent to the right bar's main-video item; owned by the controller.
    // Null while the video windows have none.
    virtual QWidget* mainVideo() { return nullptr; }
    // The main video's size for a width (its tiles' aspect plus their captions).
    virtual QSize mainVideoSizeForWidth(int width) { return QSize(width, static_cast<int>(width / 1.6)); }
    // The main video's focus tile and the tile beside it (null without).
    virtual QWidget* mainVideoFocusTile() { return nullptr; }
    virtual QWidget* mainVideoSecondTile() { return nullptr; }
    // The caption of the video in the focus tile; empty for none.
    virtual QString mainVideoCaption() { return QString(); }
    // Calls `showTypeChanged` when the main video switches between docked and floating
    // looks and `contextChanged` when the focus tile shows another video; both end with
    // `receiver`.
    virtual void watchMainVideo(QObject* receiver, std::function<void()> showTypeChanged,
                                std::function<void()> contextChanged)
    {
    }
    // True while the videos page is the main window's current page.
    virtual bool isVideoPageCurrent() { return false; }
    // Calls `changed` when the videos page becomes or stops being the current page.
    virtual void watchVideoPage(QObject* receiver, std::function<void(bool current)> changed) {}

    // A tile's picture made into a new document board, or saved to a file the user picks;
    // false when the tile has no picture yet (the caller tells the user).
    virtual bool createDocFromTile(QWidget* tile) { return false; }
    virtual bool savePictureOfTile(QWidget* tile) { return false; }
    // Calls `created` with the file of every saved photo meant for a document board;
    // ends with `receiver`.
    virtual void watchCreateDoc(QObject* receiver, std::function<void(const QString& path)> created) {}

    // The member panel's list of video thumbnails; null while the video windows have none.
    virtual QWidget* videoThumbnail() { return nullptr; }
    // Opens the own camera. Unless `silent`, the user is asked first when the own video
    // feature is off.
    virtual void openOwnCamera(bool silent) {}
    // Asks member `termId` to open the camera (members with a role only).
    virtual void requestMemberCamera(short termId) {}
};
