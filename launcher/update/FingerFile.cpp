#include "launcher/update/FingerFile.h"

#include "launcher/LauncherLog.h"
#include "launcher/SysUtils.h"
#include "launcher/http/TransferFile.h"
#include "launcher/update/ZTUpdateIni.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Sections reach each other through "sub" and "swch" jobs; a loop in a description
// must end the load, not the stack.
constexpr int kMaxSectionDepth = 32;

std::mutex g_noUpdateLock;
std::string g_noUpdateFiles;

int numberOrZero(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

bool parseAnnouncedSize(const std::string& text, int& size)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) {
        size = 0; // not a number: as before, a size of 0
        return true;
    }
    if (errno == ERANGE || value > CTransferFile::kMaxBytes)
        return false;
    size = value < 0 ? -1 : static_cast<int>(value);
    return true;
}

namespace {

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

void SetNoUpdateFiles(const std::string& text)
{
    std::string value = text;
    while (!value.empty() && value.back() == ';')
        value.pop_back();
    std::lock_guard<std::mutex> lock(g_noUpdateLock);
    g_noUpdateFiles = value + ";";
}

std::string GetNoUpdateFiles()
{
    std::lock_guard<std::mutex> lock(g_noUpdateLock);
    return g_noUpdateFiles;
}

void CFingerFile::clear()
{
    m_loaded = false;
    m_root = nullptr;
    m_allItems.clear();
    m_inPlace.clear();
    m_notInPlace.clear();
    m_owned.clear();
}

bool CFingerFile::InitSection(const CIniFile* description, const std::string& section)
{
    m_description = description;
    clear();
    m_oversizedItem.clear();
    m_unsafeName.clear();
    struct stat st {};
    if (!description || ::stat(description->file().c_str(), &st) != 0) {
        logDownLoadInfo("finger file notexist! (file:%s)", description ? description->file().c_str() : "");
        return false;
    }
    if (!LoadSection(section, nullptr) || !m_root) {
        clear();
        return false;
    }
    m_notInPlace.assign(m_allItems.begin(), m_allItems.end());
    CheckItems(folderOf(description->file()), m_notInPlace, &m_inPlace);
    m_loaded = true;
    return true;
}

bool CFingerFile::LoadSection(const std::string& name, SFingerSection* parent)
{
    if (name == "err") {
        logDownLoadError("DealSectionJobs failed! (sec:'err')");
        return false;
    }
    if (name == "ignore")
        return true;
    int depth = 0;
    for (SFingerSection* p = parent; p; p = p->parent)
        ++depth;
    auto section = std::make_unique<SFingerSection>(name, parent);
    if (!DealSectionJobs(name, section.get(), depth))
        return false;
    SFingerSection* raw = section.get();
    m_owned.push_back(std::move(section));
    if (parent)
        parent->children.push_back(raw);
    else
        m_root = raw;
    return true;
}

bool CFingerFile::DealSectionJobs(const std::string& name, SFingerSection* section, int depth)
{
    if (depth > kMaxSectionDepth) {
        logDownLoadError("DealSectionJobs failed! (sec:'%s' nested too deep)", name.c_str());
        return false;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!m_description->GetSection(name, pairs)) {
        logDownLoadError("Get ini data failed! (errCode:%d, file:%s section:%s)", errno,
                         m_description->file().c_str(), name.c_str());
        return false;
    }
    for (const auto& [key, value] : pairs) {
        if (key.compare(0, 4, "Job_") != 0)
            continue;
        const std::vector<std::string> fields = splitJobFields(value);
        const std::string& job = fields[0];
        bool ok = false;
        if (job == "dlfl")
            ok = ParseFileItem(value, section);
        else if (job == "rmfl")
            ok = ParseDelItem(value, section);
        else if (job == "swch")
            ok = ParseSwitch(fields, section, depth);
        else if (job == "sub")
            ok = fields.size() > 1 && ParseSub(fields[1], section, depth);
        else if (job == "ckfl")
            ok = true;
        if (!ok) {
            logDownLoadError("DealSectionJobs failed! (key:%s, value:%s)", key.c_str(), value.c_str());
            return false;
        }
    }
    return true;
}

bool CFingerFile::ParseFileItem(const std::string& value, SFingerSection* section)
{
    const std::vector<std::string> fields = splitJobFields(value);
    if (fields.size() < 9) {
        logDownLoadError("GetDataFromItemStr failed! (index=%d,str=%s)", static_cast<int>(fields.size()),
                         value.c_str());
        return false;
    }
    std::string name;
    std::string remote;
    if (!isSafeRelativeName(fields[1], &name) || !isSafeRelativeName(fields[5], &remote)) {
        m_unsafeName = isSafeRelativeName(fields[1]) ? fields[5] : fields[1];
        logDownLoadError("unsafe file name in job! (name:%s, str=%s)", m_unsafeName.c_str(), value.c_str());
        return false;
    }
    auto item = std::make_unique<SFileTransItem>(name, false);
    const std::string& transfer = fields[6];
    int transferSize = -1;
    if ((!fields[2].empty() && !parseAnnouncedSize(fields[2], item->size)) ||
        (!transfer.empty() && std::isdigit(static_cast<unsigned char>(transfer[0])) &&
         !parseAnnouncedSize(transfer, transferSize))) {
        logDownLoadError("announced size refused! (file:%s, size:%s, transfer size:%s, limit:%lld bytes)",
                         name.c_str(), fields[2].c_str(), transfer.c_str(),
                         static_cast<long long>(CTransferFile::kMaxBytes));
        m_oversizedItem = name;
        return false;
    }
    if (fields[2].empty())
        item->size = 0;
    item->fileTime = numberOrZero(fields[3]);
    const std::string& zip = fields[4];
    item->zipType = zip.empty() ? ZipNone : zip == "ZLIB" ? ZipZlib : zip == "ZF7Z" ? ZipZf7z : ZipUnknown;
    item->remoteName = remote;
    item->transferSize = transferSize;
    const std::string& check = fields[7];
    item->checkType = check.empty()     ? CheckNone
                      : check == "VER"  ? CheckVer
                      : check == "MD5"  ? CheckMd5
                      : check == "IVER" ? CheckIniVer
                                        : CheckUnknown;
    item->checkValue = upper(fields[8]);
    AddItem(std::move(item), section);
    return true;
}

bool CFingerFile::ParseDelItem(const std::string& value, SFingerSection* section)
{
    const std::vector<std::string> fields = splitJobFields(value);
    std::string name;
    if (fields.size() < 2)
        return false;
    if (!isSafeRelativeName(fields[1], &name)) {
        m_unsafeName = fields[1];
        logDownLoadError("unsafe file name in job! (name:%s, str=%s)", m_unsafeName.c_str(), value.c_str());
        return false;
    }
    auto item = std::make_unique<SFingerDelItem>(name);
    if (fields.size() > 2) {
        std::string mode = fields[2];
        mode.erase(0, mode.find_first_not_of(':') == std::string::npos ? mode.size()
                                                                       : mode.find_first_not_of(':'));
        item->ignoreFailure = mode == "err" ? 0 : 1;
    }
    AddItem(std::move(item), section);
    return true;
}

bool CFingerFile::ParseSub(const std::string& sectionName, SFingerSection* section, int depth)
{
    // The markers keep their meaning however they are reached, also as a switch case.
    if (sectionName == "err" || sectionName == "ignore")
        return LoadSection(sectionName, section);
    std::string type = m_description->GetString(sectionName, "SectionType", "", 65);
    type.erase(0, type.find_first_not_of(" \t"));
    type.erase(type.find_last_not_of(" \t") + 1);
    if (type.empty() || type == "files")
        return DealSectionJobs(sectionName, section, depth + 1);
    return depth + 1 <= kMaxSectionDepth && LoadSection(sectionName, section);
}

bool CFingerFile::ParseSwitch(const std::vector<std::string>& fields, SFingerSection* section, int depth)
{
    if (fields.size() < 3)
        return false;
    if (fields[1] == "var")
        return DealSectionJobs(fields[2], section, depth + 1);
    if (fields[1] != "ckfl")
        return false;
    struct stat st {};
    const std::string path = replaceUpdateVariables(fields[2]);
    const char found = ::stat(path.c_str(), &st) == 0 ? '1' : '0';
    for (size_t i = 2; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        if (field.empty())
            continue;
        if ((field.size() > 1 && field[0] == found && field[1] == ':') || field[0] == ':') {
            std::string selected = field.substr(field.find(':') + 1);
            selected.erase(0, selected.find_first_not_of(" \t"));
            selected.erase(selected.find_last_not_of(" \t") + 1);
            // The case names a section, read as a "sub" job naming it would be.
            return ParseSub(selected, section, depth);
        }
    }
    return true;
}

void CFingerFile::AddItem(std::unique_ptr<SFingerItem> item, SFingerSection* section)
{
    for (SFingerItem* existing : m_allItems) {
        if (existing->kind == item->kind && sameNameNoCase(existing->name, item->name)) {
            section->children.push_back(existing);
            return;
        }
    }
    SFingerItem* raw = item.get();
    m_owned.push_back(std::move(item));
    m_allItems.push_back(raw);
    section->children.push_back(raw);
}

void CFingerFile::CheckItems(const std::string& folder, std::list<SFingerItem*>& list,
                             std::list<SFingerItem*>* inPlace)
{
    for (auto it = list.begin(); it != list.end();) {
        SFingerItem* item = *it;
        if (item->kind == ItemDownload && IsFileUpToDate(folder, static_cast<const SFileItem&>(*item))) {
            if (inPlace)
                inPlace->push_back(item);
            it = list.erase(it);
            continue;
        }
        if (item->kind == ItemDelete) {
            struct stat st {};
            if (::lstat(joinPath(folder, item->name).c_str(), &st) != 0) {
                it = list.erase(it);
                continue;
            }
        }
        ++it;
    }
}

bool CFingerFile::IsFileUpToDate(const std::string& folder, const SFileItem& item)
{
    const std::string path = joinPath(folder, item.name);
    const std::string noUpdate = GetNoUpdateFiles();
    if (!noUpdate.empty() && noUpdate.find(item.name + ";") != std::string::npos) {
        logDownLoadDebug("file cfg to unupdate! (file:%s)", path.c_str());
        return true;
    }
    // A link where a file belongs is not in place: the update replaces it by a file.
    if (pathHasLink(folder, item.name)) {
        logDownLoadDebug("file notexist! (file:%s)", path.c_str());
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        logDownLoadDebug("file notexist! (file:%s)", path.c_str());
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        logDownLoadDebug("Get fileInfo failed! (file:%s)", path.c_str());
        return false;
    }
    if (static_cast<int>(static_cast<uint32_t>(st.st_size)) != item.size) {
        logDownLoadDebug("fileSize mismatch(fileSize=%d, itemSize=%d)! (file:%s)",
                         static_cast<int>(st.st_size), item.size, path.c_str());
        return false;
    }
    if (static_cast<int>(static_cast<uint32_t>(st.st_mtime)) == item.fileTime)
        return true;
    std::string value;
    if (!computeCheckValue(path, item.checkType, value)) {
        logDownLoadDebug("Calculate file check value err! (file:%s)", path.c_str());
        return false;
    }
    if (item.checkType != CheckNone && value != item.checkValue) {
        logDownLoadDebug("file checkValue mismatch(%d), (new:%s!=svr:%s)! (file:%s)", -2, value.c_str(),
                         item.checkValue.c_str(), path.c_str());
        return false;
    }
    if (item.fileTime != 0) {
        struct utimbuf times {
            item.fileTime, item.fileTime
        };
        if (::utime(path.c_str(), &times) != 0)
            logDownLoadWarn("Update FileTime failed! (err:%d, file:%s)", errno, path.c_str());
    }
    return true;
}
