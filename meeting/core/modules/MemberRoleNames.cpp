#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <QCoreApplication>

QString getActorName(char actor)
{
    const UIBusinessMgr& words = UIBusinessMgr::instance();
    switch (actor) {
    case Conference::NORMAL_AT:
        return words.attendeeText();
    case Conference::DEMO_AT:
        return words.presenterText();
    case Conference::HOST_AT:
        return words.hostText();
    case Conference::PSTN_HOST_AT:
        return QCoreApplication::translate("CMemberMgr", "Telephone %1").arg(words.hostText());
    case Conference::ASSISTANT_AT:
        return words.assistantText();
    default:
        return QString();
    }
}

QString getActorNames(uint actor, const QString& separator)
{
    QString names;
    if (actor & Conference::HOST_AT)
        names += getActorName(Conference::HOST_AT) + separator;
    if (actor & Conference::DEMO_AT)
        names += getActorName(Conference::DEMO_AT) + separator;
    if (actor & Conference::PSTN_HOST_AT)
        names += getActorName(Conference::PSTN_HOST_AT) + separator;
    // The assistant role is not named beside a host or presenter role it adds nothing to.
    if ((actor & Conference::ASSISTANT_AT) && !(actor & (Conference::HOST_AT | Conference::DEMO_AT)))
        names += getActorName(Conference::ASSISTANT_AT) + separator;
    if (!separator.isEmpty() && names.endsWith(separator))
        names.chop(separator.size());
    return names;
}
