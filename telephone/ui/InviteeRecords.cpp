/*
 * Looks numbers up in the invitation module and builds or reads the contact records that go with
 * them, keeping no state of its own.
 */
#include "telephone/ui/InviteeRecords.h"

#include "meeting/core/base/PhoneNumber.h"
#include "platform/TextHelpers.h"
#include "telephone/ui/ConsoleModules.h"

namespace telcon::invitee {

Conference::InvitedMember* findInvitee(const QString& number)
{
    CInvite* i = invite();
    return i ? i->findInvitee(number) : nullptr;
}

bool isInvitee(const QString& number)
{
    CInvite* i = invite();
    return i && i->isInvitee(number);
}

// An empty normalised form falls back to the number as given, so there is still something to show.
QString displayForm(const QString& number)
{
    const QString shown = normalizedPhoneNumber(number);
    return shown.isEmpty() ? number : shown;
}

// The number goes into phone in any case, and into mobile only if it passes as a mobile number.
Conference::Contact ownContact(const QString& number, const QString& name, int id, Ice::Byte type)
{
    Conference::Contact c;
    c.id = id;
    c.type = type;
    c.name = name.toStdString();
    c.mobile = isMobilePhoneNumber(number) ? number.toStdString() : std::string();
    c.phone = number.toStdString();
    return c;
}

Conference::InvitedMember invitedAs(const Conference::Contact& contact, int state)
{
    Conference::InvitedMember m;
    m.contact = contact;
    m.state = state;
    m.flag = false;
    return m;
}

QString nameOf(const Conference::Contact& c)
{
    return QString::fromStdString(c.name);
}

QString numberOf(const Conference::Contact& c)
{
    return QString::fromStdString(c.phone);
}

// Escaping comes first and wrapping second; the other way round the paragraph tags themselves
// would be escaped.
QString literalBoxText(const QString& text)
{
    return QStringLiteral("<p>%1</p>").arg(escapeRichText(text));
}

} // namespace telcon::invitee
