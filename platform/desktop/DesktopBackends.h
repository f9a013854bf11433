// The backends of DesktopBackground and the saved state they share: which desktop, where
// its values live (a settings schema, an xfconf channel, the root's wallpaper pixmap at
// the clear), and each changed value as it was before and as the clear set it.
#pragma once

#include "platform/desktop/DesktopBackground.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::desktop {

struct Change {
    QByteArray key;
    QByteArray before;
    QByteArray cleared;
};

struct SavedState {
    DesktopKind kind = DesktopKind::Other;
    QByteArray where;
    std::vector<Change> changes;
};

// One "name=value" line each: "desktop", "where", then "set" with key, before and cleared
// separated by tabs. Values never hold a tab or a line break (the backends' texts escape them).
QByteArray writeState(const SavedState& state);
bool parseState(const QByteArray& text, SavedState& state);

// Each reads its values into state (kind set by the caller) or tells why not; apply sets
// each change's cleared value (restore false) or its before value where the cleared one
// is still in place (restore true).
bool readGSettings(SavedState& state, QString* why);
bool applyGSettings(const SavedState& state, bool restore);
bool readXfconf(SavedState& state, QString* why);
bool applyXfconf(const SavedState& state, bool restore);
bool readRootWindow(SavedState& state, QString* why);
bool applyRootWindow(const SavedState& state, bool restore);

} // namespace platform::desktop
