// Calls any call-back of the video, screen-share, whiteboard, media, file-notice, chat,
// question, notice, roll-call and bridge interfaces on a chosen member, built by hand from a signature so
// that a test can also send values the generated proxies would refuse (an enumeration at its count, say).
//
// Signature codes, one argument each: b bool, y byte, h short, i int, s string, eN an
// enumeration of N values (sent as its byte, unchecked), H short list "1,2", S string
// list "a|b", Y byte list "1,2". A structure is its fields in order. "[...]" is a
// sequence of structures in one argument: elements split by ';', fields by ','; inside
// one, 0 writes an empty sequence and takes no field. Arguments left out are 0, false
// or empty. An argument "raw:<hex>" is written as those bytes in place of the value, so a
// test can send what no encoder would (a sequence count past the bytes that follow).
#include "Servants.h"

#include <ice/Control/Media.h>
#include <ice/Control/ScreenShare.h>
#include <ice/Control/Video.h>
#include <ice/Control/WhiteBoard.h>

#include <map>
#include <sstream>

namespace peers {

namespace {

// One table row: `identity` is the name under which the member published its proxy, `params` the
// blank-separated signature codes, empty for an operation without parameters.
struct Signature {
    std::string identity;
    std::string params;
};

// "Interface.operation" -> the published identity of the interface and its parameters.
const std::map<std::string, Signature>& signatures()
{
    // Pieces shared by several rows, so an edit here changes the arguments of every operation
    // built on them. kDescribe alone stands for 17 codes; notifyCreate adds " h" and so takes 18
    // arguments.
    static const char* const kTab = "h h";
    static const std::string kDescribe = "h h e2 e2 s s i i e6 e4 i i i i b b H";
    static const std::string kElement = "h h i i i i i Y";
    static const char* const kDeal = "e5 s h i h i h i";
    // Nothing ties a row to the Slice definition: the codes must follow the operation's declared
    // parameter order, or the client decodes the wrong bytes. For updateStatus, "h e5 h" with the
    // arguments 3, 5, 1 writes 03 00, then 05, then 01 00, the 5 lying one past the enumeration's
    // last value. A bracketed code must hold no blanks, since tokens() cuts at white space.
    static const std::map<std::string, std::string> raw = {
        {"VideoCallback.notifyAllowVideoWall", "b h"},
        {"VideoCallback.updateStatus", "h e5 h"},
        {"VideoCallback.notifyOpenVideo", "h"},
        {"VideoCallback.startVideoByManager", ""},
        {"VideoCallback.notifyEnableVideo", "h b h"},
        {"VideoCallback.updateFocusWindow", "e3 h"},
        {"VideoCallback.updateVLayout", "e10 h"},
        {"VideoCallback.enableUpload", "b"},
        {"VideoCallback.generateIFrame", ""},
        {"VideoCallback.notifyRefuseOpenVideo", "h"},
        {"VideoCallback.getVideoDeviceList", ""},
        {"VideoCallback.setCamera", "s s h"},
        {"VideoCallback.setCameraById", "h h h"},
        {"VideoCallback.notifyVideoPolling", "h b i"},
        {"VideoCallback.notifyPollingVideo", "h S"},
        {"VideoCallback.notifyCameraNumberNumber", "h h"},
        {"VideoCallback.notifyMultiCameras", "b h"},
        {"ScreenShareClient.notifyStartScreenShare", "s s b y h h b"},
        {"ScreenShareClient.notifyStopScreenShare", "h"},
        {"ScreenShareClient.notifyCtrlReqState", "h b"},
        {"ScreenShareClient.notifyRequestCtrlRight", "h"},
        {"ScreenShareClient.notifyCancelCtrlReq", "h"},
        {"ScreenShareClient.notifyRejectCtrlReq", "h h y"},
        {"ScreenShareClient.notifyGiveCtrlRight", "h h"},
        {"ScreenShareClient.notifyReleaseCtrlRight", "h"},
        {"ScreenShareClient.notifyCtrlMsg", "h Y"},
        {"ScreenShareClient.notifyTmpSetRemoteCtrlState", "h b"},
        {"ScreenShareClient.notifyRequestMarked", "h"},
        {"ScreenShareClient.notifyCancelMarkedReq", "h"},
        {"ScreenShareClient.notifyStartMarked", "h"},
        {"ScreenShareClient.notifyStopMarked", "h"},
        {"ScreenShareClient.notifyEnableOtherMarked", "h b"},
        {"ScreenShareClient.notifyMakeIFrame", "i"},
        {"ScreenShareClient.notifyMarkData", "h i Y"},
        {"ScreenShareClient.notifyClearAllMarks", ""},
        {"WhiteBoardCallback.notifyCreate", kDescribe + " h"},
        {"WhiteBoardCallback.notifyImportPage", std::string(kTab) + " [i,e4,s,0] h"},
        {"WhiteBoardCallback.notifyClose", std::string(kTab) + " h"},
        {"WhiteBoardCallback.notifyChangeName", std::string(kTab) + " s h"},
        {"WhiteBoardCallback.notifyChangeScale", std::string(kTab) + " e6 h"},
        {"WhiteBoardCallback.notifyChangeRotate", std::string(kTab) + " e4 h"},
        {"WhiteBoardCallback.notifySetCurrentPage", std::string(kTab) + " i i i h"},
        {"WhiteBoardCallback.notifyShowThumPage", std::string(kTab) + " b h"},
        {"WhiteBoardCallback.notifyAddElement", std::string(kTab) + " i " + kElement + " h"},
        {"WhiteBoardCallback.notifyAddElementEx", std::string(kTab) + " i [h,h,i,i,i,i,i,0] h"},
        {"WhiteBoardCallback.notifyMoveElement", std::string(kTab) + " i [h,h,i,i] h"},
        {"WhiteBoardCallback.notifyModifyElement", std::string(kTab) + " i " + kElement + " h"},
        {"WhiteBoardCallback.notifyDelElement", std::string(kTab) + " i [h,h] h"},
        {"WhiteBoardCallback.notifySetElementZPos", std::string(kTab) + " i e2 h"},
        {"WhiteBoardCallback.notifySetIndicator", std::string(kTab) + " i i i i s y h"},
        {"WhiteBoardCallback.notifySetHotspot", std::string(kTab) + " i i i h"},
        {"WhiteBoardCallback.notifySetMarkTerms", std::string(kTab) + " b H"},
        {"MediaCallback.notifyStartPlayMedia", "h e3 s"},
        {"MediaCallback.notifyStopPlayMedia", "h"},
        {"MediaCallback.notifyPausePlayMedia", "h b"},
        {"MediaCallback.notifyMakeIFrame", ""},
        {"MediaCallback.notifySubscribeMedia", "b"},
        {"FileTransferCallback.OnFileTransferFinished", "i s e2"},
        {"FileTransferCallback.OnDelFileNotify", "h i s e2"},
        {"FileTransferCallback.onEndpointChanged", "[s,s]"},
        {"IMCallback.receiveIMMsg", "i h s h s i y s i"},
        {"IMCallback.notifyIMForbidStatus", "h h b"},
        {"AnsQueCallback.askQuesNotify", "i s i h s"},
        {"AnsQueCallback.lockQuesNotify", std::string("i ") + kDeal},
        {"AnsQueCallback.replyQuesNotify", std::string("i ") + kDeal},
        {"AnsQueCallback.modifyQuesNotify", std::string("i ") + kDeal},
        {"AnsQueCallback.delQuesNotify", "i h"},
        {"AnsQueCallback.delAllQuesNotify", "h"},
        {"AnsQueCallback.publicQuesNotify", "i b h"},
        {"AnsQueCallback.quesTypeChangeNotify", "i s"},
        {"AnsQueCallback.modifyQuesTypeNotify", "h [s,s,b]"},
        {"NoticeCallback.noticeReceived", "i e3 b i i s"},
        {"NoticeCallback.noticeStoped", ""},
        {"RollCallCallback.rollCallStarted", "h"},
        {"RollCallCallback.rollCallStoped", "h"},
        {"RollCallCallback.rollCallConfirmed", "h"},
        {"MeetBridgeCallback.notifySetOutPutType", "h i h"},
        {"MeetBridgeCallback.notifyHideFloatMainVideo", "h b h"},
        {"ConferenceCallback.updateAppStatus", "H H"},
    };
    // Built once, on the first call, and only read afterwards, so concurrent requests need no
    // lock. `raw` has to stand above it because the lambda reads it.
    static const std::map<std::string, Signature> table = [] {
        std::map<std::string, Signature> out;
        // The part before the dot becomes the identity, but the full name stays the key:
        // notifyMakeIFrame exists in both ScreenShareClient (one int) and MediaCallback (no
        // parameters), and the two must not replace each other.
        for (const auto& [name, params] : raw)
            out[name] = Signature{name.substr(0, name.find('.')), params};
        return out;
    }();
    return table;
}

// Empty text gives no items, so an empty list argument is sent as a sequence of size 0. An empty
// item in the middle is kept, while a separator at the very end adds none: "1,,2" gives three
// items, "1,2," gives two.
std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> out;
    if (text.empty())
        return out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, sep))
        out.push_back(item);
    return out;
}

std::vector<std::string> tokens(const std::string& params)
{
    std::vector<std::string> out;
    std::stringstream in(params);
    std::string t;
    while (in >> t)
        out.push_back(t);
    return out;
}

// Base 0 lets the prefix choose the notation: "16", "0x10" and "020" all give 16. Empty text gives
// 0, which is how a left-out argument gets its default. Trailing text as in "3x" throws, and so
// does a value beyond int (std::out_of_range); memberCallback reports both as a bad argument.
int number(const std::string& text)
{
    if (text.empty())
        return 0;
    size_t used = 0;
    const int value = std::stoi(text, &used, 0); // std::invalid_argument: a bad request
    if (used != text.size())
        throw std::invalid_argument(text);
    return value;
}

Ice::ByteSeq hexBytes(const std::string& hex)
{
    // An odd digit count would leave half a byte. Empty text passes, so the argument "raw:" writes
    // nothing at all for its value.
    if (hex.size() % 2 != 0)
        throw std::invalid_argument(hex);
    Ice::ByteSeq bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        size_t used = 0;
        const int value = std::stoi(hex.substr(i, 2), &used, 16);
        // stoi stops at the first character that is no hex digit, so for "4g" `used` is 1 and the
        // pair is refused instead of being sent as 04.
        if (used != 2)
            throw std::invalid_argument(hex);
        bytes.push_back(static_cast<Ice::Byte>(value));
    }
    return bytes;
}

// Writes one value of type code from text; returns whether it took an argument.
bool writeValue(Ice::OutputStream& out, const std::string& code, const std::string& text)
{
    // Tested before "raw:" because the text offered here belongs to the next code; returning false
    // makes the caller offer it again.
    if (code == "0") {
        out.writeSize(0);
        return false;
    }
    // Works for a whole sequence as well as for one field inside an element. The bytes go out
    // without a size in front, so raw bytes for a string or list must bring their own: "raw:0161"
    // in place of an s is the string "a".
    if (text.rfind("raw:", 0) == 0) {
        out.writeBlob(hexBytes(text.substr(4)));
        return true;
    }
    if (code == "b") {
        // Takes numbers only: 0 or empty is false, any other number is true, and the word "true"
        // is refused by number().
        out.write(number(text) != 0);
    } else if (code == "y" || code[0] == 'e') {
        // The count after the 'e' is not looked at here; it only documents the range. A single
        // byte is how Ice encodes enumerations this small. The cast keeps the low eight bits, so
        // 300 goes out as 44.
        out.write(static_cast<Ice::Byte>(number(text)));
    } else if (code == "h") {
        out.write(static_cast<Ice::Short>(number(text)));
    } else if (code == "i") {
        out.write(static_cast<Ice::Int>(number(text)));
    } else if (code == "s") {
        out.write(text);
    } else if (code == "H") {
        Ice::ShortSeq v;
        for (const std::string& s : split(text, ','))
            v.push_back(static_cast<Ice::Short>(number(s)));
        out.write(v);
    } else if (code == "S") {
        out.write(split(text, '|'));
    } else if (code == "Y") {
        Ice::ByteSeq v;
        for (const std::string& s : split(text, ','))
            v.push_back(static_cast<Ice::Byte>(number(s)));
        out.write(v);
    } else if (code.front() == '[' && code.back() == ']') {
        // For "[i,e4,s,0]" the fields are i, e4, s and 0. The text "1,2,a;2,0,b" then writes the
        // size 2, the element 1, 2, "a", empty sequence, and the element 2, 0, "b", empty
        // sequence. Since ';' and ',' always split, a string field in here cannot contain them,
        // except as raw bytes.
        const std::vector<std::string> fields = split(code.substr(1, code.size() - 2), ',');
        const std::vector<std::string> elements = split(text, ';');
        out.writeSize(static_cast<Ice::Int>(elements.size()));
        // Each element counts its own values from the start, so a short one is filled up with
        // defaults and does not borrow from its neighbour. Empty text means no elements, whereas
        // ";" is one element made of defaults only.
        for (const std::string& element : elements) {
            const std::vector<std::string> values = split(element, ',');
            size_t next = 0;
            for (const std::string& f : fields)
                if (writeValue(out, f, next < values.size() ? values[next] : std::string()))
                    ++next;
        }
    } else {
        // Reached by a code the table misspells; the caller sees it as a bad argument although the
        // arguments may be fine.
        throw std::invalid_argument(code);
    }
    return true;
}

} // namespace

// Looks up the signature, encodes the arguments by hand, calls the client synchronously and
// returns its answer as text. A refusal by the client is a normal result, "exception <type id>",
// whereas CallbackFailed means the call could not be made or got no usable reply. The request log
// gets its line only once the call was tried: an unknown operation, a missing proxy or a bad
// argument throws before any record is made.
std::string ScriptI::memberCallback(Ice::Short termID, const std::string& operation,
                                    const Ice::StringSeq& args, const Ice::Current&)
{
    auto sig = signatures().find(operation);
    if (sig == signatures().end())
        throw ZtPeers::CallbackFailed("unknown call-back " + operation);
    const Ice::ObjectPrx client = meeting_->callback(termID, sig->second.identity);
    if (!client)
        throw ZtPeers::CallbackFailed("member " + std::to_string(termID) + " published no " +
                                      sig->second.identity);

    std::vector<Ice::Byte> inParams, outParams;
    try {
        Ice::OutputStream out(client->ice_getCommunicator(), client->ice_getEncodingVersion());
        // ice_invoke expects the parameters as a complete encapsulation, so startEncapsulation and
        // endEncapsulation must enclose all values, even when the operation has none. Taking the
        // encoding version from the proxy keeps the bytes in a form that its client was published
        // with.
        out.startEncapsulation(client->ice_getEncodingVersion(), Ice::DefaultFormat);
        // `next` moves only when a code used up its argument, so it can lag behind the codes.
        // Missing arguments become empty text and surplus ones are ignored.
        size_t next = 0;
        for (const std::string& code : tokens(sig->second.params))
            if (writeValue(out, code, next < args.size() ? args[next] : std::string()))
                ++next;
        out.endEncapsulation();
        out.finished(inParams);
    } catch (const std::exception&) {
        throw ZtPeers::CallbackFailed("bad argument for " + operation);
    }

    // The wire carries the bare operation name: "VideoCallback.setCamera" is invoked as
    // "setCamera" on the proxy already chosen by identity.
    const std::string op = operation.substr(operation.find('.') + 1);
    std::string answer;
    // What the client said when it refused the call (the run time's own text), for the
    // request log.
    std::string refusal;
    // The clock starts after the encoding, so the logged time covers the round trip and the
    // client's own handling. A monotonic clock keeps a change of the system time out of it.
    const IceUtil::Time start = IceUtil::Time::now(IceUtil::Time::Monotonic);
    try {
        // False means that the client raised a user exception, which then lies encoded in
        // outParams. throwException decodes and throws it; only its type id goes into the answer,
        // not its fields.
        if (!client->ice_invoke(op, Ice::Normal, inParams, outParams)) {
            Ice::InputStream in(client->ice_getCommunicator(), client->ice_getEncodingVersion(), outParams);
            in.startEncapsulation();
            try {
                in.throwException();
            } catch (const Ice::UserException& ex) {
                answer = "exception " + std::string(ex.ice_id());
            }
        } else if (operation == "VideoCallback.getVideoDeviceList") {
            Ice::InputStream in(client->ice_getCommunicator(), client->ice_getEncodingVersion(), outParams);
            in.startEncapsulation();
            Conference::VideoDeviceList list;
            in.read(list);
            // Gives "name|id" pairs joined by ';', as in "cam1|id1;cam2|id2". This is the one
            // operation whose result is decoded; the others answer with empty text on success.
            for (const Conference::VideoDeviceInfo& d : list)
                answer += (answer.empty() ? "" : ";") + d.devName + "|" + d.devID;
        }
    } catch (const Ice::RequestFailedException& ex) {
        // This handler and the next must stay ahead of LocalException, their base class. In both
        // cases the client did reply, for example that it has no such object or operation, so the
        // test gets an answer and no CallbackFailed.
        answer = "exception " + std::string(ex.ice_id());
    } catch (const Ice::UnknownException& ex) {
        answer = "exception " + std::string(ex.ice_id());
        refusal = ex.unknown;
    } catch (const Ice::LocalException& ex) {
        std::ostringstream why;
        why << ex;
        // Recorded before the throw, since the normal record further down is not reached.
        script_->record(
            requestLine("memberCallback", termID, operation, joinArgs(args), std::string("no answer")));
        throw ZtPeers::CallbackFailed(why.str());
    }
    const long long tookMs = (IceUtil::Time::now(IceUtil::Time::Monotonic) - start).toMilliSeconds();
    std::string line = requestLine("memberCallback", termID, operation, joinArgs(args), answer);
    line += " took=" + std::to_string(tookMs) + "ms";
    // Goes last because it is free text that may contain blanks, which would blur the fields after
    // it.
    if (!refusal.empty())
        line += " refusal=" + refusal;
    script_->record(line);
    return answer;
}

} // namespace peers
