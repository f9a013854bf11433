// A launcher's resource table and a settings store for tests: each test supplies the
// product data a rebranded launcher would carry.
#pragma once

#include "meeting/core/settings/OemInfo.h"
#include "platform/LauncherResources.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstring>
#include <map>
#include <string>

// The table points back into this object, so the launcher must outlive whoever uses table().
class FakeLauncher {
  public:
    FakeLauncher()
    {
        m_table.version = ZT_LAUNCHER_RESOURCES_VERSION;
        m_table.loadString = &FakeLauncher::loadString;
        m_table.loadIcon = &FakeLauncher::loadIcon;
        // The callbacks are static functions without an object of their own; they get back to this
        // instance through the context pointer.
        m_table.context = this;
    }
    // A copied table would still carry the context of the original, so copying is ruled out.
    FakeLauncher(const FakeLauncher&) = delete;
    FakeLauncher& operator=(const FakeLauncher&) = delete;

    const ZtLauncherResources* table() const { return &m_table; }
    void setString(unsigned int id, const std::string& text) { m_strings[id] = text; }
    // An icon of one size, as the launcher's picture of it.
    void addIcon(int sizePx, QRgb colour)
    {
        QImage image(sizePx, sizePx, QImage::Format_ARGB32);
        image.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Icons are found by their edge length, and adding the same size again replaces the
        // earlier one.
        m_icons[sizePx] = png;
    }
    void setProduct(const std::string& oemCode, const std::string& business)
    {
        setString(OemInfo::RES_OEM_CODE, oemCode);
        setString(OemInfo::RES_BUSINESS, business);
    }

  private:
    static int loadString(const ZtLauncherResources* self, unsigned int id, char* buffer, int bufferSize)
    {
        const auto* launcher = static_cast<const FakeLauncher*>(self->context);
        auto it = launcher->m_strings.find(id);
        // Missing and empty texts both report 0. A buffer without room for the terminator is left
        // untouched.
        if (it == launcher->m_strings.end() || it->second.empty() || bufferSize <= 0)
            return 0;
        // Keeps one byte for the terminator: "ZENTOR" in a buffer of 4 is cut to "ZEN" plus the
        // zero, and 3 is returned.
        const int bytes = std::min(static_cast<int>(it->second.size()), bufferSize - 1);
        std::memcpy(buffer, it->second.data(), bytes);
        buffer[bytes] = '\0';
        return bytes;
    }
    static int loadIcon(const ZtLauncherResources* self, unsigned int id, int sizePx,
                        const unsigned char** data, size_t* size)
    {
        const auto* launcher = static_cast<const FakeLauncher*>(self->context);
        auto it = launcher->m_icons.find(sizePx);
        if (id != OemInfo::RES_APP_ICON || it == launcher->m_icons.end())
            return 0;
        *data = reinterpret_cast<const unsigned char*>(it->second.constData());
        *size = static_cast<size_t>(it->second.size());
        // The caller gets a pointer into m_icons, not a copy. It stays valid until an icon of that
        // size is added again or the launcher goes.
        return 1;
    }

    ZtLauncherResources m_table{};
    std::map<unsigned int, std::string> m_strings;
    std::map<int, QByteArray> m_icons;
};

class MemorySettings : public OemSettings {
  public:
    // Looks before indexing, because operator[] would create the entry and has() would then report
    // a value nobody set.
    QString getString(int id) override { return m_values.count(id) ? m_values[id] : QString(); }
    int getInt(int id, int def) override
    {
        // An empty text counts as no value, whereas text that is not a number gives 0 and not the
        // default.
        if (!m_values.count(id) || m_values[id].isEmpty())
            return def;
        return m_values[id].toInt();
    }
    void setString(int id, const QString& value) override { m_values[id] = value; }
    void setInt(int id, int value) override { m_values[id] = QString::number(value); }
    bool has(int id) const { return m_values.count(id) != 0; }

  private:
    std::map<int, QString> m_values;
};
