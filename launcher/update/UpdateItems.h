// Items of an update description: files to download (or upload), files to delete and
// sections, with the job-string reader and the check of a file against its item.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum FingerItemKind { ItemDownload = 0, ItemDelete = 1, ItemSection = 3, ItemUpload = 4 };
enum ZipType { ZipNone = 0, ZipZlib = 1, ZipZf7z = 2, ZipUnknown = 3 };
enum CheckType { CheckNone = 0, CheckVer = 1, CheckMd5 = 2, CheckIniVer = 3, CheckUnknown = 4 };

struct SFingerItem {
    explicit SFingerItem(int kind_, std::string name_ = {}) : kind(kind_), name(std::move(name_)) {}
    virtual ~SFingerItem() = default;
    int kind;
    std::string name;
    int updateMark = 0;
};

struct SFileItem : SFingerItem {
    using SFingerItem::SFingerItem;
    int size = 0;     // before packing; negative: not compared
    int fileTime = 0; // Unix seconds, 0: keep the time of writing
    std::string remoteName;
    int zipType = ZipNone;
    int transferSize = -1;
    int checkType = CheckNone;
    std::string checkValue; // upper case
};

struct SFileTransItem : SFileItem {
    SFileTransItem(std::string name_, bool upload)
        : SFileItem(upload ? ItemUpload : ItemDownload, std::move(name_))
    {
    }
    std::string postBody;
    // Written readable by the owner only (a reply that holds the meeting key).
    bool privateFile = false;
};

struct SFingerDelItem : SFingerItem {
    explicit SFingerDelItem(std::string name_) : SFingerItem(ItemDelete, std::move(name_)) {}
    int ignoreFailure = 1;
};

struct SFingerSection : SFingerItem {
    SFingerSection(std::string name_, SFingerSection* parent_)
        : SFingerItem(ItemSection, std::move(name_)), parent(parent_)
    {
    }
    std::vector<SFingerItem*> children; // owned by the finger data
    SFingerSection* parent;
};

// The ';'-separated fields of a job string, trimmed; a trailing ';' adds no field.
std::vector<std::string> splitJobFields(const std::string& value);
// A description's file name: a relative path of plain parts ('\' counts as '/'),
// never empty, ".", "..", absolute, a drive form or holding NUL or control bytes.
// normalized gets the '/' form.
bool isSafeRelativeName(const std::string& name, std::string* normalized = nullptr);
// Joins folder (with or without trailing '/') and a safe relative name.
std::string joinPath(const std::string& folder, const std::string& name);
// True when some existing part of path below folder is a symbolic link (or path
// itself is one): such a file is never opened, replaced or deleted.
bool pathHasLink(const std::string& folder, const std::string& name);

// The check value of a local file by check type; false when it cannot be computed
// ("VER" never can: our program files carry no version resource).
bool computeCheckValue(const std::string& path, int checkType, std::string& value);
// 0 when size and check value agree, -1 size mismatch, -2 check value mismatch,
// -3 when the check value cannot be computed. localSize and localValue are filled.
int compareFileWithItem(const std::string& path, const SFileItem& item, long long* localSize,
                        std::string* localValue);
