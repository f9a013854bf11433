// Feeds arbitrary bytes to the readers of the file-server, conversion, chat, question,
// notice, roll-call and bridge records that arrive from the network, and of the
// file server's loginInfo; the first byte picks the reader.
#include "IceFuzzSupport.h"
#include <Ice/Ice.h>

#include <ice/Control/FileTransferNotify.h>
#include <ice/Control/IM.h>
#include <ice/Control/MeetBridge.h>
#include <ice/Control/Notice.h>
#include <ice/Control/Question.h>
#include <ice/Control/rollcall.h>
#include <ice/FileServer/FSClient.h>
#include <ice/FileServer/FSSync.h>

#include "tests/peers/servers/FileServerTicket.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
using icefuzz::readOne;
} // namespace

// Turns one input into one choice of reader: the first byte modulo 20 picks it and the bytes after
// it are what it reads. Remainder 19 goes to the ticket reader as text; the others go through
// readPicked, which supplies the stream and catches Ice exceptions. Empty input reaches no reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The size test must come first, as empty input has no data[0]. This branch returns before
    // readPicked, whose switch would otherwise take 19 as its default.
    if (size >= 1 && data[0] % 20 == 19) {
        peers::FileServerTicket ticket;
        // The length is passed, so zero bytes stay in the text; a one-byte input gives an empty
        // text.
        peers::readTicket(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), "key", ticket);
        return 0;
    }
    return icefuzz::readPicked(data, size, [](Ice::InputStream& in, uint8_t pick) {
        // For example, first byte 45 gives 45 % 20 = 5 and reads a PullDataRequest.
        switch (pick % 20) {
        case 0:
            readOne<FileServer::LoginRequest>(in);
            break;
        case 1:
            readOne<FileServer::UserFileInfoSeq>(in);
            break;
        case 2:
            readOne<FileServer::ListResponse>(in);
            break;
        case 3:
            readOne<FileServer::BeginPushRequest>(in);
            break;
        case 4:
            readOne<FileServer::PushDataRequest>(in);
            break;
        case 5:
            readOne<FileServer::PullDataRequest>(in);
            break;
        case 6:
            readOne<FileServer::DelRequest>(in);
            break;
        case 7:
            readOne<FileServer::SyncNotification>(in);
            break;
        case 8:
            readOne<DocConverter::DocConvertRequest>(in);
            break;
        case 9:
            readOne<DocConverter::DocConvertResponse>(in);
            // Read from where the response ended, so it is reached only if the response was read
            // without an exception.
            readOne<DocConverter::TaskState>(in);
            break;
        case 10:
            readOne<Conference::outMsgList>(in);
            break;
        case 11:
            readOne<Conference::InIMMsgInfo>(in);
            break;
        case 12:
            readOne<Conference::QuesList>(in);
            break;
        case 13:
            readOne<Conference::QuesTypeList>(in);
            break;
        case 14:
            readOne<Conference::NoticeInfo>(in);
            break;
        case 15:
            readOne<Conference::RollCallInfo>(in);
            break;
        case 16:
            readOne<Conference::BridgeInfoMap>(in);
            break;
        case 17:
            readOne<Conference::OnlineBridgeSeq>(in);
            break;
        // Only 18 arrives here, as 19 was handled above; a new record needs the modulus changed in
        // both places.
        default:
            readOne<Conference::FileServerSeq>(in);
            break;
        }
    });
}
