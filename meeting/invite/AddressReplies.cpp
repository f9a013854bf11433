#include "meeting/invite/AddressReplies.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/http/HttpLink.h"

#include <QVariantList>
#include <QVariantMap>

namespace addressReplies {

namespace {

constexpr int kExcerptBytes = 100;

// The reply as an object whose "errCode" is no error: -1 and codes above 0 are errors,
// 0 and the other negative codes go on. False otherwise.
bool openReply(const QByteArray& reply, QVariantMap& object)
{
    const QVariant json = CoverStringToJson(reply);
    if (!json.isValid() || json.isNull() || json.typeId() != QMetaType::QVariantMap)
        return false;
    object = json.toMap();
    auto code = object.constFind(QStringLiteral("errCode"));
    if (code == object.constEnd()) {
        zlog::AddrBK.error("Decode json fail, not find errCode field.");
        return false;
    }
    bool number = false;
    const int errCode = code->toInt(&number);
    return number && errCode != -1 && errCode <= 0;
}

QString text(const QVariantMap& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

int integer(const QVariantMap& object, const char* key)
{
    return object.value(QLatin1String(key)).toInt();
}

QVariantList list(const QVariantMap& object, const char* key)
{
    return object.value(QLatin1String(key)).toList();
}

VAddressBook::CONTACT_INFO contactOf(const QVariantMap& object, bool withMobile)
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

QByteArray logExcerpt(const QByteArray& reply)
{
    return QByteArray::number(reply.size()) + " bytes: " + reply.left(kExcerptBytes);
}

bool decodeAddress(const QByteArray& reply, QVector<VAddressBook::ContactMap>& contactMaps,
                   QVector<VAddressBook::GrpMap>& grpMaps)
{
    QVariantMap object;
    if (!openReply(reply, object))
        return false;
    const QVariant data = object.value(QStringLiteral("data"));
    if (!data.isValid() || data.isNull())
        return false;
    QVector<VAddressBook::ContactMap> contacts(VAddressBook::kAddressTypeSlots);
    QVector<VAddressBook::GrpMap> groups(VAddressBook::kAddressTypeSlots);
    for (const QVariant& element : data.toList()) {
        const QVariantMap book = element.toMap();
        const int type = integer(book, "tType");
        if (type < VAddressBook::ADDR_PUBLIC || type > VAddressBook::ADDR_REGISTERED) {
            zlog::AddrBK.error("decodeAddress type:%d fail.", type);
            return false;
        }
        for (const QVariant& m : list(book, "mems")) {
            const QVariantMap mem = m.toMap();
            contacts[type].insert(integer(mem, "memId"), contactOf(mem, true));
        }
        for (const QVariant& g : list(book, "groups")) {
            const QVariantMap grp = g.toMap();
            VAddressBook::GRP_INFO info;
            info.grpName = text(grp, "grpName");
            for (const QVariant& m : list(grp, "mems")) {
                const QVariantMap mem = m.toMap();
                info.mems.append(VAddressBook::MEM_REF{integer(mem, "memType"), integer(mem, "memId")});
            }
            groups[type].insert(integer(grp, "grpId"), info);
        }
    }
    contactMaps = contacts;
    grpMaps = groups;
    return true;
}

bool decodeHistory(const QByteArray& reply, QList<VAddressBook::MEET_HISTORY>& meetings)
{
    QVariantMap object;
    if (!openReply(reply, object))
        return false;
    const QVariant meetList = object.value(QStringLiteral("meetList"));
    if (!meetList.isValid() || meetList.isNull())
        return false;
    QList<VAddressBook::MEET_HISTORY> out;
    for (const QVariant& element : meetList.toList()) {
        const QVariantMap meeting = element.toMap();
        VAddressBook::MEET_HISTORY history;
        history.meetName = text(meeting, "meetName");
        history.time = text(meeting, "time");
        for (const QVariant& c : list(meeting, "contact")) {
            const QVariantMap contact = c.toMap();
            history.contacts.append(VAddressBook::MEM_REF{integer(contact, "tType"), integer(contact, "id")});
        }
        for (const QVariant& o : list(meeting, "others"))
            history.others.append(contactOf(o.toMap(), false));
        out.append(history);
    }
    meetings = out;
    return true;
}

bool decodeAddMem(const QByteArray& reply, VAddressBook::CONTACT_INFO& info)
{
    QVariantMap object;
    if (!openReply(reply, object))
        return false;
    info = contactOf(object, false);
    info.mobile = text(object, "SMS");
    return true;
}

} // namespace addressReplies
