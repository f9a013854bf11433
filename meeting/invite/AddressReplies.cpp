#include "meeting/invite/AddressReplies.h"

#include "meeting/core/base/ModuleLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

namespace addressReplies {

namespace {

constexpr int kExcerptBytes = 100;

// The reply as an object whose "errCode" is no error: -1 and codes above 0 are errors,
// 0 and the other negative codes go on. False otherwise. The values are read where they
// are used, each as the variant it would be: the reply is never turned into variants whole
// (a tree of variants takes several times the memory of the parsed reply).
bool openReply(const QByteArray& reply, QJsonObject& object, qint64 maxBytes = kMaxReplyBytes,
               qint64 maxValues = -1, VAddressBook::BookCut* cut = nullptr)
{
    if (reply.size() > maxBytes) {
        zlog::AddrBK.error("reply of %lld bytes, over %lld: not read", static_cast<long long>(reply.size()),
                           static_cast<long long>(maxBytes));
        if (cut)
            cut->refusedBytes = reply.size();
        return false;
    }
    if (maxValues >= 0) {
        const qint64 values = jsonValueCount(reply);
        if (values > maxValues) {
            zlog::AddrBK.error("reply of %lld JSON values, over %lld: not read",
                               static_cast<long long>(values), static_cast<long long>(maxValues));
            if (cut)
                cut->refusedBytes = reply.size();
            return false;
        }
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    object = document.object();
    auto code = object.constFind(QStringLiteral("errCode"));
    if (code == object.constEnd()) {
        zlog::AddrBK.error("Decode json fail, not find errCode field.");
        return false;
    }
    bool number = false;
    const int errCode = code->toVariant().toInt(&number);
    return number && errCode != -1 && errCode <= 0;
}

QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toVariant().toString().left(kMaxTextChars);
}

// Counts what a reply put in and what it left out.
struct Taken {
    int count = 0;
    int leftOut = 0;
    // Whether one more fits; counts it either way.
    bool take(int bound)
    {
        if (count < bound) {
            ++count;
            return true;
        }
        ++leftOut;
        return false;
    }
};

int integer(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toVariant().toInt();
}

QJsonArray list(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toArray();
}

VAddressBook::CONTACT_INFO contactOf(const QJsonObject& object, bool withMobile)
{
    VAddressBook::CONTACT_INFO info;
    info.name = text(object, "name");
    info.department = text(object, "department");
    info.position = text(object, "position");
    info.phone = text(object, "phone");
    if (withMobile)
        info.mobile = text(object, "mobile");
    return info;
}

} // namespace

qint64 jsonValueCount(const QByteArray& reply)
{
    // Every value but the first follows a "[", a ":" or a "," outside the strings; the ","
    // between an object's members and an empty array count one more each, which errs on
    // the safe side.
    qint64 values = 1;
    bool inString = false;
    const char* p = reply.constData();
    const char* const end = p + reply.size();
    for (; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\')
                ++p;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == ':' || c == ',') {
            ++values;
        }
    }
    return values;
}

QByteArray logExcerpt(const QByteArray& reply)
{
    return QByteArray::number(reply.size()) + " bytes: " + reply.left(kExcerptBytes);
}

bool decodeAddress(const QByteArray& reply, QVector<VAddressBook::ContactMap>& contactMaps,
                   QVector<VAddressBook::GrpMap>& grpMaps, VAddressBook::BookCut* cut,
                   const BookBounds& bounds)
{
    QJsonObject object;
    if (!openReply(reply, object, bounds.replyBytes, bounds.replyValues, cut))
        return false;
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (data.isUndefined() || data.isNull())
        return false;
    QVector<VAddressBook::ContactMap> contacts(VAddressBook::kAddressTypeSlots);
    QVector<VAddressBook::GrpMap> groups(VAddressBook::kAddressTypeSlots);
    Taken contactsTaken, groupsTaken, membersTaken;
    for (const QJsonValue element : data.toArray()) {
        const QJsonObject book = element.toObject();
        const int type = integer(book, "tType");
        if (type < VAddressBook::ADDR_PUBLIC || type > VAddressBook::ADDR_REGISTERED) {
            zlog::AddrBK.error("decodeAddress type:%d fail.", type);
            return false;
        }
        for (const QJsonValue m : list(book, "mems")) {
            const QJsonObject mem = m.toObject();
            const int id = integer(mem, "memId");
            // A contact listed again replaces its entry and costs nothing more.
            if (contacts[type].contains(id) || contactsTaken.take(bounds.contacts))
                contacts[type].insert(id, contactOf(mem, true));
        }
        for (const QJsonValue g : list(book, "groups")) {
            const QJsonObject grp = g.toObject();
            const int id = integer(grp, "grpId");
            if (!groups[type].contains(id) && !groupsTaken.take(bounds.groups))
                continue;
            VAddressBook::GRP_INFO info;
            info.grpName = text(grp, "grpName");
            for (const QJsonValue m : list(grp, "mems")) {
                if (!membersTaken.take(bounds.groupMembers))
                    continue;
                const QJsonObject mem = m.toObject();
                info.mems.append(VAddressBook::MEM_REF{integer(mem, "memType"), integer(mem, "memId")});
            }
            groups[type].insert(id, info);
        }
    }
    if (contactsTaken.leftOut || groupsTaken.leftOut || membersTaken.leftOut)
        zlog::AddrBK.warning("address book holds %d contacts, %d groups and %d group members: %d, %d and %d "
                             "more left out",
                             contactsTaken.count, groupsTaken.count, membersTaken.count,
                             contactsTaken.leftOut, groupsTaken.leftOut, membersTaken.leftOut);
    if (cut) {
        cut->contacts = contactsTaken.leftOut;
        cut->groups = groupsTaken.leftOut;
        cut->groupMembers = membersTaken.leftOut;
    }
    contactMaps = contacts;
    grpMaps = groups;
    return true;
}

bool decodeHistory(const QByteArray& reply, QList<VAddressBook::MEET_HISTORY>& meetings)
{
    QJsonObject object;
    if (!openReply(reply, object))
        return false;
    const QJsonValue meetList = object.value(QStringLiteral("meetList"));
    if (meetList.isUndefined() || meetList.isNull())
        return false;
    QList<VAddressBook::MEET_HISTORY> out;
    Taken meetingsTaken, peopleTaken;
    for (const QJsonValue element : meetList.toArray()) {
        if (!meetingsTaken.take(kMaxMeetings))
            continue;
        const QJsonObject meeting = element.toObject();
        VAddressBook::MEET_HISTORY history;
        history.meetName = text(meeting, "meetName");
        history.time = text(meeting, "time");
        for (const QJsonValue c : list(meeting, "contact")) {
            if (!peopleTaken.take(kMaxMeetingPeople))
                continue;
            const QJsonObject contact = c.toObject();
            history.contacts.append(VAddressBook::MEM_REF{integer(contact, "tType"), integer(contact, "id")});
        }
        for (const QJsonValue o : list(meeting, "others"))
            if (peopleTaken.take(kMaxMeetingPeople))
                history.others.append(contactOf(o.toObject(), false));
        out.append(history);
    }
    if (meetingsTaken.leftOut || peopleTaken.leftOut)
        zlog::AddrBK.warning("meeting history holds %d meetings and %d people: %d and %d more left out",
                             meetingsTaken.count, peopleTaken.count, meetingsTaken.leftOut,
                             peopleTaken.leftOut);
    meetings = out;
    return true;
}

bool decodeAddMem(const QByteArray& reply, VAddressBook::CONTACT_INFO& info)
{
    QJsonObject object;
    if (!openReply(reply, object))
        return false;
    info = contactOf(object, false);
    info.mobile = text(object, "SMS");
    return true;
}

} // namespace addressReplies
