// Feeds arbitrary bytes to the readers of the session records a client reads from the
// control server: the login answers (with their servant proxies), members, rights,
// invitations, contacts and history, both as replies and as the parameters of the
// session call-backs; the first byte picks the reader.
#include "IceFuzzSupport.h"
#include <Ice/Ice.h>

#include <ice/Control/Conference.h>

#include <cstddef>
#include <cstdint>

namespace {
using icefuzz::readOne;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return icefuzz::readPicked(data, size, [](Ice::InputStream& in, uint8_t pick) {
        switch (pick % 20) {
        case 0:
            readOne<Conference::LoginResponse>(in);
            break;
        case 1:
            readOne<Conference::SSLoginResponse>(in);
            break;
        case 2:
            readOne<Conference::MemberSeq>(in);
            break;
        case 3:
            readOne<Conference::Member>(in); // entered
            break;
        case 4:
            readOne<Conference::ContactTree>(in);
            break;
        case 5:
            readOne<Conference::Contact>(in); // getMyDetail, conferenceEnded, roomKnocked
            readOne<std::string>(in);
            break;
        case 6:
            readOne<Conference::MemberRights>(in);
            break;
        case 7:
            readOne<Conference::ChangedRights>(in); // rightChanged
            break;
        case 8:
            readOne<Conference::InvitedMembersDict>(in);
            break;
        case 9: {
            Conference::INVITE_TYPE type = Conference::INV_TYPE_PSTN; // inviteStateChanged
            in.read(type);
            readOne<Conference::InvitedMember>(in);
            break;
        }
        case 10:
            readOne<Conference::ContactIdSeq>(in);
            break;
        case 11:
            readOne<Conference::ContactIdType>(in);
            break;
        case 12:
            readOne<Conference::HistoryMembers>(in);
            break;
        case 13:
            readOne<Conference::HistoryMemberNames>(in);
            break;
        case 14:
            readOne<Conference::StringStringMap>(in); // getInfo, getUserStatus
            break;
        case 15: {
            Ice::ShortSeq active, inactive; // updateAppStatus
            in.read(active);
            in.read(inactive);
            break;
        }
        case 16:
            readOne<Conference::ModuleDict>(in);
            break;
        case 17: {
            Ice::Short operatorId = 0, termId = 0; // left
            std::string category, reason;
            in.read(operatorId);
            in.read(termId);
            in.read(category);
            in.read(reason);
            break;
        }
        case 18: {
            Ice::ObjectPrx proxy;
            in.read(proxy);
            break;
        }
        default:
            readOne<Conference::FileServerSeq>(in);
            break;
        }
    });
}
