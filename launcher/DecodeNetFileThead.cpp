#include "launcher/DecodeNetFileThead.h"

#include "launcher/LauncherLog.h"
#include "launcher/SysUtils.h"
#include "launcher/Zf7z.h"
#include "launcher/update/UpdateItems.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

class CDecodeNetFileThead::DecodeMsg : public CMsg {
  public:
    explicit DecodeMsg(CTransferFile* task) : CMsg(0), m_task(task) {}
    CTransferFile* task() const { return m_task; }

  private:
    CTransferFile* m_task;
};

bool CDecodeNetFileThead::postDecodeFile(CTransferFile* task)
{
    setState(task, Queued);
    return PostUsrMsg(new DecodeMsg(task));
}

int CDecodeNetFileThead::getDecodeState(const CTransferFile* task) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_states.find(task);
    return it == m_states.end() ? Failed : it->second;
}

void CDecodeNetFileThead::setState(const CTransferFile* task, int state)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_states[task] = state;
}

UpdateFailure CDecodeNetFileThead::getFailure(const CTransferFile* task) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_failures.find(task);
    return it == m_failures.end() ? UpdateFailure{} : it->second;
}

void CDecodeNetFileThead::fail(const CTransferFile* task, UpdateFailureKind kind, const std::string& detail)
{
    const UpdateFailure failure{kind, task->item ? task->item->name : std::string(), detail};
    logDownLoadError("File[%d] not taken: %s", task->fileId, failure.logText().c_str());
    std::lock_guard<std::mutex> lock(m_lock);
    m_failures[task] = failure;
    m_states[task] = Failed;
}

void CDecodeNetFileThead::OnUsrMsg(CMsg* msg)
{
    if (msg->id() == 0) {
        OnDecodeFileMsg(static_cast<DecodeMsg*>(msg)->task());
        return;
    }
    logDownLoadError("CDecodeNetFileThead unknow msg:%d", msg->id());
}

void CDecodeNetFileThead::OnDecodeFileMsg(CTransferFile* task)
{
    if (!task || !task->item) {
        logDownLoadError("OnDecodeFileMsg pFile is NULL!");
        return;
    }
    setState(task, Writing);
    const SFileTransItem& item = *task->item;
    logDownLoadDebug("creating local file:%s", item.name.c_str());

    // The file is written beside its place and renamed over it only once it checks
    // out, so a bad download never replaces a good file already staged there.
    const std::string partPath = task->localPath + ".part";
    bool ok = false;
    long long code = 0;
    int writeError = 0;
    errno = 0;
    if (item.zipType == ZipNone) {
        ok = item.privateFile ? writePrivateFile(partPath, task->content)
                              : writePlainFile(partPath, task->content);
        code = errno;
        writeError = ok ? 0 : errno;
    } else if (item.zipType == ZipZf7z) {
        code = zf7zUnpackToFile(task->content, partPath, item.size >= 0 ? item.size : -1);
        writeError = code == -7 || code == -8 ? errno : 0;
        ok = code > 0;
    } else {
        code = 87;
    }
    // Written (or not): the download's bytes are not needed any more.
    std::string().swap(task->content);
    if (ok && !item.privateFile) {
        // The description says nothing of modes: a program must stay startable.
        char head[4] = {};
        FILE* written = std::fopen(partPath.c_str(), "rb");
        const size_t n = written ? std::fread(head, 1, sizeof head, written) : 0;
        if (written)
            std::fclose(written);
        ::chmod(partPath.c_str(), downloadedFileMode(std::string(head, n)));
    }
    if (!ok) {
        logDownLoadError("CreateLocalFile failed(err:%d)! zipType:%d, fileid:%d, file:%s",
                         static_cast<int>(code), item.zipType, task->fileId, task->localPath.c_str());
        ::unlink(partPath.c_str());
        if (writeError != 0)
            fail(task, writeFailureKind(writeError),
                 std::string("error ") + std::to_string(writeError) + ", " + std::strerror(writeError));
        else if (item.zipType == ZipZf7z)
            fail(task, UpdateFailureKind::DamagedPackage, "unpack result " + std::to_string(code));
        else
            fail(task, UpdateFailureKind::WriteFailed, "pack type " + std::to_string(item.zipType));
        return;
    }
    if (item.fileTime != 0) {
        struct utimbuf times {
            item.fileTime, item.fileTime
        };
        if (::utime(partPath.c_str(), &times) != 0)
            logDownLoadWarn("Set LocalFile MTime failed! fileid:%d, file:%s", task->fileId,
                            task->localPath.c_str());
    }
    long long localSize = 0;
    std::string value;
    const int result = compareFileWithItem(partPath, item, &localSize, &value);
    if (result == -3) {
        logDownLoadError("Calculate CheckValue failed! fileid:%d, file:%s", task->fileId,
                         task->localPath.c_str());
        ok = false;
    } else if (result != 0) {
        logDownLoadError(
            "download check failed(%d)! size:%d, calculateValue=%s,(cfgSize:%d, cfgCheckValue:%s). "
            "fileid:%d, file:%s",
            result, static_cast<int>(localSize), value.c_str(), item.size, item.checkValue.c_str(),
            task->fileId, task->localPath.c_str());
        ok = false;
    } else {
        logDownLoadDebug("download check success! fileid:%d, size:%d, checkValue=%s,  file:%s", task->fileId,
                         static_cast<int>(localSize), value.c_str(), task->localPath.c_str());
    }
    if (ok && std::rename(partPath.c_str(), task->localPath.c_str()) != 0) {
        const int renameError = errno;
        logDownLoadError("CreateLocalFile failed(err:%d)! zipType:%d, fileid:%d, file:%s", renameError,
                         item.zipType, task->fileId, task->localPath.c_str());
        ::unlink(partPath.c_str());
        fail(task, writeFailureKind(renameError), "rename error " + std::to_string(renameError));
        return;
    }
    if (!ok) {
        ::unlink(partPath.c_str());
        if (result == -1)
            fail(task, UpdateFailureKind::CheckValue,
                 "size " + std::to_string(localSize) + ", described " + std::to_string(item.size));
        else if (result == -2)
            fail(task, UpdateFailureKind::CheckValue,
                 "check value " + value + ", described " + item.checkValue);
        else
            fail(task, UpdateFailureKind::WriteFailed, "check value not computed");
        return;
    }
    setState(task, Done);
}
