// INI readers of the update flow. CZTUpdateIni replaces the update variables
// ("%ZTMEETDIR%", "%OEMID%", "%MEETTYPE%") in every value it reads.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CIniFile {
  public:
    CIniFile() = default;
    explicit CIniFile(std::string path) : m_path(std::move(path)) {}
    virtual ~CIniFile() = default;
    void setFile(const std::string& path) { m_path = path; }
    const std::string& file() const { return m_path; }

    std::string GetString(const std::string& section, const std::string& key, const std::string& def,
                          int maxChars) const;
    int GetInt(const std::string& section, const std::string& key) const;
    // Key and value pairs of a section in file order (a missing section is empty);
    // false when the file cannot be opened or a line has no '='.
    bool GetSection(const std::string& section,
                    std::vector<std::pair<std::string, std::string>>& pairs) const;

  protected:
    virtual std::string filter(const std::string& value) const { return value; }

  private:
    std::string m_path;
};

class CZTUpdateIni : public CIniFile {
  public:
    using CIniFile::CIniFile;

  protected:
    std::string filter(const std::string& value) const override;
};

// The process-wide variable table.
void setUpdateVariable(const std::string& name, const std::string& value);
std::string getUpdateVariable(const std::string& name);
std::string replaceUpdateVariables(const std::string& text);
void clearUpdateVariables();

// "-MEETTYPE" value, followed by "_V<INIVer>" when the description's INIVer is above 0.
std::string GetUpdateSection(const CIniFile& description);
// The updater's file name by INIVer: "ZentorPrepair" (0, 1), "<OEMID>Meeting" (2).
std::string GetUpdaterName(const CIniFile& description);
