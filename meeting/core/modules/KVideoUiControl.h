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
    // Tile kinds.
    enum { SettingsPreview = 1 };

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
};
