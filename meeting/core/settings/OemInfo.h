// Product information read from the launching program's resources: names, web host,
// server lists, business kind, edition code, tunnel parameters and the application
// icon. One build of the library serves every branded edition.
#pragma once

#include "platform/LauncherResources.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

// The settings the product information reads and writes, by settings id (the
// settings store's own operations).
class OemSettings {
  public:
    virtual ~OemSettings() = default;
    virtual QString getString(int id) = 0;
    virtual int getInt(int id, int def) = 0;
    virtual void setString(int id, const QString& value) = 0;
    virtual void setInt(int id, int value) = 0;
};

// The process's settings store seen as OemSettings.
OemSettings* defaultOemSettings();

enum OemEdition {
    OEM_ZENTOR = 0,
    OEM_OMBU = 1,
    OEM_WELMO = 2,
    OEM_DRAVIK = 3,
    OEM_ORSAL = 4,
    OEM_PRAXO = 5,
    OEM_TOMBAX = 6,
    OEM_EDITION_COUNT = 7
};

class OemInfo {
  public:
    enum ResourceId {
        RES_PRODUCT_NAME = 1000,
        RES_COMPANY = 1001,
        RES_WEB_HOST = 1002,
        RES_OEM_CODE = 1003,
        RES_SERVER_LIST = 1005,
        RES_BUSINESS = 1006,
        RES_TUNNEL = 1007,
        RES_APP_ICON = 128
    };
    enum SettingId { SET_LANGUAGE = 1021, SET_CFG_MEET_SVR = 1026, SET_USE_CFG_MEET_SVR = 1027 };

    // Built on first use from the launcher's table and the process's settings.
    static OemInfo& instance();

    // Reads every resource now; either argument may be null (nothing to read then).
    OemInfo(const ZtLauncherResources* resources, OemSettings* settings);

    QString productName() const { return m_productName; }
    QString oemId() const { return m_oemCode; }
    QString company() const { return m_company; }
    QString webHost() const { return m_webHost; }
    QString businessText() const { return m_businessText; }
    QString tunnelParams() const { return m_tunnelParams; }
    QString currentServer() const { return m_currentServer; }
    QIcon appIcon() const { return m_appIcon; }
    QPixmap appPixmap(int width, int height) const;

    // The text of a string resource in the current language; empty on failure.
    QString loadResString(int id) const;

    // True when the OEM code is exactly the edition code of that row.
    bool isOEM(int row) const;
    static const char* editionCode(int row);

    static QString urlPath(int id);
    // 0: the built-in server list; 1: the list in use; else current server + path.
    QString getUrl(int id) const;
    // A list of ";"-separated servers; a list without entries restores the built-in one.
    void setCfgServerList(const QString& list);

    // Picks the text of the language from a "{}"-separated translatable resource text.
    static QString chooseTranslation(const QString& text, const QString& language);

  private:
    const ZtLauncherResources* m_resources;
    OemSettings* m_settings;

    QIcon m_appIcon;
    QString m_oemCode;
    QString m_productName;
    QString m_company;
    QString m_webHost;
    QString m_serverList;
    QString m_businessText;
    QString m_serverListInUse;
    QString m_tunnelParams;
    QString m_currentServer;
};
