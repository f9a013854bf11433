// The thread that writes finished downloads to their local files (unpacking ZF7Z on the
// way) and checks each written file's size and check value against its item.
#pragma once

#include "launcher/http/Thread.h"
#include "launcher/http/TransferFile.h"
#include "launcher/update/UpdateFailure.h"

#include <map>
#include <mutex>

class CDecodeNetFileThead : public CMsgThread {
  public:
    enum DecodeState { Queued = 0, Writing = 1, Failed = 2, Done = 3 };

    // Queues the task (state 0); the post result.
    bool postDecodeFile(CTransferFile* task);
    // 2 for a task never posted.
    int getDecodeState(const CTransferFile* task) const;
    // Why a task failed (None while it has not).
    UpdateFailure getFailure(const CTransferFile* task) const;

  protected:
    void OnUsrMsg(CMsg* msg) override;

  private:
    class DecodeMsg;
    void OnDecodeFileMsg(CTransferFile* task);
    void setState(const CTransferFile* task, int state);
    void fail(const CTransferFile* task, UpdateFailureKind kind, const std::string& detail);

    mutable std::mutex m_lock;
    std::map<const CTransferFile*, int> m_states;
    std::map<const CTransferFile*, UpdateFailure> m_failures;
};
