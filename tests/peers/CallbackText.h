// The text of a call-back's parameters in the recording members' log lines
// ("VideoCallback.notifyOpenVideo 3 ..."): line(op, args...) writes the operation and each
// argument with the text() that fits its type.
#pragma once

#include <Ice/Ice.h>

#include <ice/Control/Conference.h>
#include <ice/Control/IM.h>
#include <ice/Control/Media.h>
#include <ice/Control/Notice.h>
#include <ice/Control/Question.h>
#include <ice/Control/ScreenShare.h>
#include <ice/Control/Video.h>
#include <ice/Control/WhiteBoard.h>

#include <string>
#include <type_traits>
#include <vector>

namespace peers::calllog {

inline std::string text(bool v)
{
    return v ? "true" : "false";
}
// Written as a number, so a byte of 65 reads 65 and not A.
inline std::string text(Ice::Byte v)
{
    return std::to_string(int(v));
}
inline std::string text(Ice::Short v)
{
    return std::to_string(v);
}
// The integer overloads go up to 32 bits. A 64-bit argument would be ambiguous between them and
// bool, and would not compile until it gets an overload of its own.
inline std::string text(Ice::Int v)
{
    return std::to_string(v);
}
// Needs a real std::string: a char pointer would pick the bool overload, because a standard
// conversion beats a user-defined one, and would print true.
inline std::string text(const std::string& v)
{
    return "\"" + v + "\"";
}
// The enable_if keeps this template to enums, so a struct without its own overload fails to
// compile instead of landing here.
template <class E, class = std::enable_if_t<std::is_enum_v<E>>> std::string text(E v)
{
    return std::to_string(static_cast<int>(v));
}
inline std::string text(const Conference::TabID& v)
{
    return "{" + std::to_string(v.ownerID) + "," + std::to_string(v.index) + "}";
}
inline std::string text(const Conference::ElementID& v)
{
    return std::to_string(v.termId) + "-" + std::to_string(v.serial);
}
inline std::string text(const Conference::ElementData& v)
{
    return "{" + text(v.id) + " z=" + std::to_string(v.zValue) + "}";
}
inline std::string text(const Conference::ElementPos& v)
{
    return "{" + text(v.id) + " " + std::to_string(v.x) + "," + std::to_string(v.y) + "}";
}
// The elements follow the background's type and name, each after a space; a page without elements
// ends right after the name.
inline std::string text(const Conference::PageData& v)
{
    std::string out =
        "{page " + std::to_string(v.iPage) + " " + text(v.bakImgType) + " " + text(v.bakImgName);
    for (const Conference::ElementData& e : v.esData)
        out += " " + text(e);
    return out + "}";
}
inline std::string text(const Conference::IndicatorData& v)
{
    return "{page " + std::to_string(v.iPage) + "}";
}
inline std::string text(const Conference::WhiteBoardDescribe& v)
{
    return "{" + text(v.tid) + " " + text(v.name) + "}";
}
inline std::string text(const Conference::VideoDeviceInfo& v)
{
    return "{" + v.devName + "|" + v.devID + "}";
}
inline std::string text(const Conference::ScreenShareInfo& v)
{
    return "{state " + text(v.state) + " sharer " + text(v.sharer) + " controller " + text(v.controller) +
           "}";
}
// The bracket holds the number of entries in data, not the entries, unlike the brackets of the
// vector overload below.
inline std::string text(const Conference::MarkData& v)
{
    return "{" + text(v.termID) + " " + text(v.color) + " [" + std::to_string(v.data.size()) + "]}";
}
inline std::string text(const Conference::MediaInfo& v)
{
    return "{" + text(v.operID) + " " + text(v.state) + " " + text(v.mediaName) + "}";
}
inline std::string text(const Conference::Member& v)
{
    return "{" + text(v.termID) + " " + text(v.nickname) + "}";
}
inline std::string text(const Conference::OutIMMsgInfo& v)
{
    return "{#" + text(v.msgIndex) + " from " + text(v.senderTermID) + " " + text(v.senderName) + " to " +
           text(v.msg.targetTermID) + " " + text(v.msg.content) + "}";
}
inline std::string text(const Conference::QuesAsk& v)
{
    return "{" + text(v.typeID) + " by " + text(v.asker) + " " + text(v.content) + "}";
}
inline std::string text(const Conference::QuesDeal& v)
{
    return "{state " + text(v.state) + " dealer " + text(v.dealer) + " " + text(v.replyContent) + "}";
}
// A type 4 named Sound gives {4 "Sound"}, and {4 "Sound" deleted} once bDeleted is set.
inline std::string text(const Conference::QuesType& v)
{
    return "{" + text(v.typeID) + " " + text(v.typeName) + (v.bDeleted ? " deleted}" : "}");
}
inline std::string text(const Conference::NoticeInfo& v)
{
    return "{#" + text(v.index) + " " + text(v.content) + "}";
}
// Writes the proxy alone; the extra field, which loginToFileServer sends as loginInfo, stays out
// of the line.
inline std::string text(const Conference::FileServerInfo& v)
{
    return text(v.proxy);
}
// Overloads for element types must stand above this template: argument-dependent lookup searches
// the element's namespace, not this one, so a later overload would not be found. Three numbers
// give [1 2 3], an empty vector gives [].
template <class T> std::string text(const std::vector<T>& v)
{
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i)
        out += (i ? " " : "") + text(v[i]);
    return out + "]";
}

// The fold runs left to right, so arguments keep their order: op, a Short 3 and true give "op 3
// true". Without arguments the result is op alone. New overloads must be declared before this
// point too.
template <class... Args> std::string line(const char* op, const Args&... args)
{
    std::string out = op;
    ((out += " " + text(args)), ...);
    return out;
}

} // namespace peers::calllog
