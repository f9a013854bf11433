// The thread that writes finished downloads to their local files (unpacking ZF7Z on the
// way) and checks each written file's size and check value against its item.
#pragma once

#include "launcher/http/Thread.h"
#include "launcher/http/TransferFile.h"

#include <map>
#include <mutex>

class CDecodeNetFileThead : public CMsgThread {
  public:
    enum DecodeState { Queued = 0, Writing = 1, Failed = 2, Done = 3 };

    // Queues the task (state 0); the post result.
    bool postDecodeFile(CTransferFile* task);
    // 2 for a task never posted.
    int getDecodeState(const CTransferFile* task) const;

  protected:
    void OnUsrMsg(CMsg* msg) override;

  private:
    class DecodeMsg;
    void OnDecodeFileMsg(CTransferFile* task);
    void setState(const CTransferFile* task, int state);

    mutable std::mutex m_lock;
    std::map<const CTransferFile*, int> m_states;
};
