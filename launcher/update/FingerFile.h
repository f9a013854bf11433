// The finger data of one update description: the tree of items of a section and the
// test of which files are already in place next to the description.
#pragma once

#include "launcher/update/UpdateItems.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class CIniFile;

class CFingerFile {
  public:
    CFingerFile() = default;
    CFingerFile(const CFingerFile&) = delete;
    CFingerFile& operator=(const CFingerFile&) = delete;
    ~CFingerFile() { clear(); }

    bool InitSection(const CIniFile* description, const std::string& section);
    void clear();
    bool loaded() const { return m_loaded; }
    SFingerSection* root() const { return m_root; }
    const std::vector<SFingerItem*>& allItems() const { return m_allItems; }
    std::list<SFingerItem*>& inPlace() { return m_inPlace; }
    std::list<SFingerItem*>& notInPlace() { return m_notInPlace; }
    // The item whose announced size made the last InitSection refuse the description
    // (above the 1 GiB a file may have, or not a number that fits); empty otherwise.
    const std::string& oversizedItem() const { return m_oversizedItem; }
    // The file name, as the description gives it, that made the last InitSection refuse
    // the description because it leads outside the program folder ("../x", "/x", "C:x");
    // empty otherwise.
    const std::string& unsafeName() const { return m_unsafeName; }

    // Moves the download items of list that are in place in folder to inPlace (when
    // given); drops delete items whose file is already gone.
    static void CheckItems(const std::string& folder, std::list<SFingerItem*>& list,
                           std::list<SFingerItem*>* inPlace);
    static bool IsFileUpToDate(const std::string& folder, const SFileItem& item);

  private:
    bool LoadSection(const std::string& name, SFingerSection* parent);
    bool DealSectionJobs(const std::string& name, SFingerSection* section, int depth);
    bool ParseFileItem(const std::string& value, SFingerSection* section);
    bool ParseDelItem(const std::string& value, SFingerSection* section);
    bool ParseSub(const std::string& sectionName, SFingerSection* section, int depth);
    bool ParseSwitch(const std::vector<std::string>& fields, SFingerSection* section, int depth);
    void AddItem(std::unique_ptr<SFingerItem> item, SFingerSection* section);

    bool m_loaded = false;
    const CIniFile* m_description = nullptr;
    SFingerSection* m_root = nullptr;
    std::vector<std::unique_ptr<SFingerItem>> m_owned;
    std::vector<SFingerItem*> m_allItems;
    std::list<SFingerItem*> m_inPlace;
    std::list<SFingerItem*> m_notInPlace;
    std::string m_oversizedItem;
    std::string m_unsafeName;
};

// An announced size of a description ("" or not a number: -1, unknown). False when it
// does not fit or exceeds the 1 GiB a file may have: nothing of that size is ever
// allocated.
bool parseAnnouncedSize(const std::string& text, int& size);

// Names never updated: stored with one trailing ';'.
void SetNoUpdateFiles(const std::string& text);
std::string GetNoUpdateFiles();
