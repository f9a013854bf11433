#include "platform/desktop/DesktopBackground.h"

#include "platform/desktop/DesktopBackends.h"

#include <QList>

namespace platform {

namespace {

struct KnownDesktop {
    const char* name; // as XDG_CURRENT_DESKTOP spells it, compared without case
    DesktopKind kind;
};

// The GNOME family keeps GNOME's background settings; the desktops marked Other draw
// their background themselves, in ways we do not change.
const KnownDesktop kKnownDesktops[] = {
    {"GNOME", DesktopKind::Gnome},
    {"GNOME-Classic", DesktopKind::Gnome},
    {"GNOME-Flashback", DesktopKind::Gnome},
    {"ubuntu", DesktopKind::Gnome},
    {"Unity", DesktopKind::Gnome},
    {"Budgie", DesktopKind::Gnome},
    {"Pantheon", DesktopKind::Gnome},
    {"X-Cinnamon", DesktopKind::Cinnamon},
    {"Cinnamon", DesktopKind::Cinnamon},
    {"MATE", DesktopKind::Mate},
    {"XFCE", DesktopKind::Xfce},
    {"KDE", DesktopKind::Other},
    {"LXQt", DesktopKind::Other},
    {"LXDE", DesktopKind::Other},
    {"Deepin", DesktopKind::Other},
    {"DDE", DesktopKind::Other},
    {"Enlightenment", DesktopKind::Other},
    {"Trinity", DesktopKind::Other},
    {"TDE", DesktopKind::Other},
    {"UKUI", DesktopKind::Other},
    {"Lumina", DesktopKind::Other},
};

} // namespace

DesktopKind desktopKindOf(const QByteArray& currentDesktop)
{
    for (const QByteArray& name : currentDesktop.split(':')) {
        const QByteArray trimmed = name.trimmed();
        for (const KnownDesktop& known : kKnownDesktops)
            if (trimmed.compare(known.name, Qt::CaseInsensitive) == 0)
                return known.kind;
    }
    return DesktopKind::RootWindow;
}

DesktopKind currentDesktopKind()
{
    return desktopKindOf(qgetenv("XDG_CURRENT_DESKTOP"));
}

const char* desktopKindName(DesktopKind kind)
{
    switch (kind) {
    case DesktopKind::RootWindow:
        return "root window";
    case DesktopKind::Gnome:
        return "GNOME";
    case DesktopKind::Cinnamon:
        return "Cinnamon";
    case DesktopKind::Mate:
        return "MATE";
    case DesktopKind::Xfce:
        return "XFCE";
    case DesktopKind::Other:
        break;
    }
    return "other";
}

namespace desktop {

QByteArray writeState(const SavedState& state)
{
    QByteArray text = "desktop=" + QByteArray(desktopKindName(state.kind)) + "\n";
    text += "where=" + state.where + "\n";
    for (const Change& c : state.changes)
        text += "set=" + c.key + "\t" + c.before + "\t" + c.cleared + "\n";
    return text;
}

bool parseState(const QByteArray& text, SavedState& state)
{
    state = SavedState();
    bool named = false;
    for (const QByteArray& line : text.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (name == "desktop") {
            for (DesktopKind kind : {DesktopKind::RootWindow, DesktopKind::Gnome, DesktopKind::Cinnamon,
                                     DesktopKind::Mate, DesktopKind::Xfce})
                if (value == desktopKindName(kind)) {
                    state.kind = kind;
                    named = true;
                }
        } else if (name == "where") {
            state.where = value;
        } else if (name == "set") {
            const QList<QByteArray> fields = value.split('\t');
            if (fields.size() != 3 || fields[0].isEmpty())
                return false;
            state.changes.push_back({fields[0], fields[1], fields[2]});
        }
    }
    return named && !state.changes.empty();
}

} // namespace desktop

using namespace desktop;

QByteArray readDesktopBackground(DesktopKind kind, QString* why)
{
    SavedState state;
    state.kind = kind;
    bool read = false;
    switch (kind) {
    case DesktopKind::Gnome:
    case DesktopKind::Cinnamon:
    case DesktopKind::Mate:
        read = readGSettings(state, why);
        break;
    case DesktopKind::Xfce:
        read = readXfconf(state, why);
        break;
    case DesktopKind::RootWindow:
        read = readRootWindow(state, why);
        break;
    case DesktopKind::Other:
        if (why)
            *why = QStringLiteral("the desktop draws its background itself");
        break;
    }
    return read ? writeState(state) : QByteArray();
}

namespace {

bool apply(const QByteArray& saved, bool restore)
{
    SavedState state;
    if (!parseState(saved, state))
        return false;
    switch (state.kind) {
    case DesktopKind::Gnome:
    case DesktopKind::Cinnamon:
    case DesktopKind::Mate:
        return applyGSettings(state, restore);
    case DesktopKind::Xfce:
        return applyXfconf(state, restore);
    case DesktopKind::RootWindow:
        return applyRootWindow(state, restore);
    case DesktopKind::Other:
        break;
    }
    return false;
}

} // namespace

bool clearDesktopBackground(const QByteArray& saved)
{
    return apply(saved, false);
}

bool restoreDesktopBackground(const QByteArray& saved)
{
    return apply(saved, true);
}

} // namespace platform
