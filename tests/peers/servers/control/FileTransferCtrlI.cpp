// Shared-file notices as the control server relays them, and the meeting's file servers
// in the login response, each with the member's loginInfo: its meeting, terminal and
// host flag signed with the key the file servers share, so a file server can tell the
// owner and the hosts apart.
#include "ControlInterfaces.h"
#include "RuleServant.h"
#include "tests/peers/servers/FileServerTicket.h"

#include <ice/Control/FileTransferNotify.h>
#include <ice/FileServer/FSCommon.h>

#include <algorithm>

namespace peers {

namespace {

// The subject's owner: the member whose file a request names.
constexpr unsigned kOwner = kCreator;

// Each row's name must be spelled exactly as the handlers pass it to serveAbout and audience,
// because rules are found by comparing text. The fact bits are alternatives: a host who is not the
// owner passes for delFileNotify, but not for fileTransferFinished, whose row asks for kOwner
// alone.
const Rule kFileTransferRules[] = {
    // A member reports its own uploads; the others hear of them.
    {"fileTransferFinished", kOwner, Audience::All, "a member reports its own uploads only"},
    {"delFileNotify", kOwner | kHost, Audience::All, "only the owner or a host deletes a shared file"},
};

// Shared files are not remembered between calls, so there is no data beside the mutex. It is still
// needed because RuleServant takes one, and one per meeting serves all its members.
struct FileTransferState {
    std::mutex mutex;
};
typedef std::shared_ptr<FileTransferState> FileTransferStatePtr;

const char* const kFileTransferCallback = "FileTransferCallback";
using Conference::FileTransferCallbackPrx;

// The length 3 is passed explicitly because the set ends in a NUL character, which a plain C
// string would drop. "a.txt" passes and "../a.txt" fails on its slash; "." and ".." contain no
// separator, so they are compared by themselves.
bool isBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

class FileTransferSessionI : public Conference::FileTransferSession, public RuleServant {
  public:
    // The base is built before s_, so the mutex has to come from the parameter and not from s_.
    // Keeping the pointer in s_ then keeps that mutex alive as long as the servant.
    FileTransferSessionI(const MeetingPtr& meeting, short self, const FileTransferStatePtr& state)
        : RuleServant(meeting, self, "FileTransferSession", std::begin(kFileTransferRules),
                      std::end(kFileTransferRules), state->mutex),
          s_(state)
    {
    }

#define ZT_CB(op) const Conference::AMD_FileTransferSession_##op##Ptr& cb
    void fileTransferFinished_async(ZT_CB(fileTransferFinished), Ice::Int ownerId,
                                    const std::string& fileName, FileServer::FileType fileType,
                                    const Ice::Current&) override
    {
        // ownerId is compared as a full int, with self_ widened to it, so 65537 does not pass for
        // terminal 1 as it would after a cast to short.
        serveAbout(
            this, "fileTransferFinished", cb, [this, ownerId] { return ownerId == self_ ? kOwner : 0u; },
            [this, cb, ownerId, fileName, fileType](Outbox& out) {
                if (!isBareName(fileName))
                    throw conflict("a file name is a bare name");
                std::vector<short> others = audience("fileTransferFinished", 0, 0);
                // The uploader is taken out of the audience, so it gets the reply to its call but
                // no notice of its own upload.
                others.erase(std::remove(others.begin(), others.end(), self_), others.end());
                notify<FileTransferCallbackPrx>(
                    out, others, kFileTransferCallback,
                    [ownerId, fileName, fileType](const FileTransferCallbackPrx& p) {
                        p->begin_OnFileTransferFinished(ownerId, fileName, fileType);
                    });
                return done(cb);
            },
            ownerId, fileName, fileType);
    }
    void delFileNotify_async(ZT_CB(delFileNotify), Ice::Int ownerId, const std::string& fileName,
                             FileServer::FileType fileType, const Ice::Current&) override
    {
        serveAbout(
            this, "delFileNotify", cb, [this, ownerId] { return ownerId == self_ ? kOwner : 0u; },
            [this, cb, ownerId, fileName, fileType](Outbox& out) {
                if (!isBareName(fileName))
                    throw conflict("a file name is a bare name");
                // The caller stays in this audience, and the notice names it apart from the owner,
                // since a host may delete another member's file.
                const short by = self_;
                notify<FileTransferCallbackPrx>(
                    out, audience("delFileNotify", 0, 0), kFileTransferCallback,
                    [by, ownerId, fileName, fileType](const FileTransferCallbackPrx& p) {
                        p->begin_OnDelFileNotify(by, ownerId, fileName, fileType);
                    });
                return done(cb);
            },
            ownerId, fileName, fileType);
    }
#undef ZT_CB

  private:
    FileTransferStatePtr s_;
};

} // namespace

void addFileTransferInterface(Meeting& meeting, const std::vector<std::string>& fileServers,
                              const std::string& key)
{
    MeetingPtr m(&meeting);
    FileTransferStatePtr state = std::make_shared<FileTransferState>();
    meeting.addInterface(
        "FileTransferSession",
        [m, state](short termID) { return new FileTransferSessionI(m, termID, state); },
        [m, fileServers, key](Conference::LoginResponse& rsp, short termID) {
            // Without a key nothing can be signed, so the response keeps whatever file servers it
            // already had. With a key the list is replaced, even by an empty one when fileServers
            // is empty.
            if (key.empty())
                return;
            FileServerTicket ticket;
            ticket.meetID = m->script()->lastLogin().meetID;
            ticket.termID = termID;
            // The role is the one held at this login, so Meeting::enter must have stored the actor
            // before the response is filled.
            ticket.host = (m->roleFacts(termID) & kHost) != 0;
            rsp.fileServers.clear();
            for (const std::string& proxy : fileServers)
                rsp.fileServers.push_back(Conference::FileServerInfo{proxy, signTicket(ticket, key)});
        });
}

} // namespace peers
