// The GNOME family's, Cinnamon's and MATE's background settings through GIO's GSettings
// (whatever back end the session uses: dconf, or a key file in tests). GIO comes first:
// its headers name struct members "signals", which Qt's keywords would rewrite.
#include <gio/gio.h>

#include "platform/desktop/DesktopBackends.h"

#include <memory>

namespace platform::desktop {

namespace {

struct KeyChange {
    const char* key;
    const char* cleared; // as GVariant text
};

struct SchemaChanges {
    DesktopKind kind;
    const char* schema;
    KeyChange changes[2];
};

// No picture and the desktop's own colour, unshaded. MATE has no "none" picture option:
// an empty picture file is its way to show none.
const SchemaChanges kSchemas[] = {
    {DesktopKind::Gnome,
     "org.gnome.desktop.background",
     {{"picture-options", "'none'"}, {"color-shading-type", "'solid'"}}},
    {DesktopKind::Cinnamon,
     "org.cinnamon.desktop.background",
     {{"picture-options", "'none'"}, {"color-shading-type", "'solid'"}}},
    {DesktopKind::Mate,
     "org.mate.background",
     {{"picture-filename", "''"}, {"color-shading-type", "'solid'"}}},
};

struct GObjectUnref {
    void operator()(void* p) const
    {
        if (p)
            g_object_unref(p);
    }
};
struct SchemaUnref {
    void operator()(GSettingsSchema* p) const
    {
        if (p)
            g_settings_schema_unref(p);
    }
};
struct VariantUnref {
    void operator()(GVariant* p) const
    {
        if (p)
            g_variant_unref(p);
    }
};
using SettingsPtr = std::unique_ptr<GSettings, GObjectUnref>;
using SchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// The schema when it is installed (g_settings_new ends the process for a missing one).
SchemaPtr lookUp(const char* id)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return SchemaPtr(source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr);
}

QByteArray printed(GVariant* value)
{
    gchar* text = g_variant_print(value, FALSE);
    QByteArray out(text);
    g_free(text);
    return out;
}

QByteArray currentText(GSettings* settings, const char* key)
{
    VariantPtr value(g_settings_get_value(settings, key));
    return value ? printed(value.get()) : QByteArray();
}

bool setText(GSettings* settings, const char* key, const QByteArray& text)
{
    VariantPtr current(g_settings_get_value(settings, key));
    if (!current)
        return false;
    // A reference of our own (not floating): the setter leaves it to the release.
    VariantPtr value(
        g_variant_parse(g_variant_get_type(current.get()), text.constData(), nullptr, nullptr, nullptr));
    if (!value)
        return false;
    return g_settings_set_value(settings, key, value.get());
}

} // namespace

bool readGSettings(SavedState& state, QString* why)
{
    for (const SchemaChanges& s : kSchemas) {
        if (s.kind != state.kind)
            continue;
        SchemaPtr schema = lookUp(s.schema);
        if (!schema) {
            if (why)
                *why = QStringLiteral("the settings schema %1 is not installed").arg(s.schema);
            return false;
        }
        SettingsPtr settings(g_settings_new_full(schema.get(), nullptr, nullptr));
        state.where = s.schema;
        state.changes.clear();
        for (const KeyChange& c : s.changes) {
            if (!g_settings_schema_has_key(schema.get(), c.key)) {
                if (why)
                    *why = QStringLiteral("the settings schema %1 has no key %2").arg(s.schema, c.key);
                return false;
            }
            state.changes.push_back({c.key, currentText(settings.get(), c.key), c.cleared});
        }
        return true;
    }
    if (why)
        *why = QStringLiteral("no background settings for this desktop");
    return false;
}

bool applyGSettings(const SavedState& state, bool restore)
{
    SchemaPtr schema = lookUp(state.where.constData());
    if (!schema)
        return false;
    SettingsPtr settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    bool ok = true;
    for (const Change& c : state.changes) {
        if (!g_settings_schema_has_key(schema.get(), c.key.constData())) {
            ok = false;
            continue;
        }
        if (restore && currentText(settings.get(), c.key.constData()) != c.cleared)
            continue; // the user chose another value meanwhile
        ok = setText(settings.get(), c.key.constData(), restore ? c.before : c.cleared) && ok;
    }
    // The writes leave this process before a crash or the share's first frame.
    g_settings_sync();
    return ok;
}

} // namespace platform::desktop
