// The settings store seen through the few settings product information reads and
// writes (language, configured server list and whether it is in use).
#pragma once

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"

class OemSettingsStore : public OemSettings {
  public:
    // The store must outlive the adapter.
    explicit OemSettingsStore(CAppDataSaveFile& store) : m_store(store) {}

    QString getString(int id) override { return m_store.getString(id); }
    int getInt(int id, int def) override { return m_store.getInt(id, def); }
    void setString(int id, const QString& value) override { m_store.setString(id, value); }
    void setInt(int id, int value) override { m_store.setInt(id, value); }

  private:
    CAppDataSaveFile& m_store;
};
