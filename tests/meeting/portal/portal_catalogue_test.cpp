// The login window's pages in simplified Chinese: every text of their translation
// contexts has a finished translation in the catalogue that ships, so no English
// sentence is left on them.
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

TEST(PortalCatalogue, EveryPortalTextIsTranslatedToChinese)
{
    const QStringList contexts = {"LoginMainDlg",    "LoginUI",           "advSetting",
                                  "netSetCombox",    "protocolSetCombox", "createNetMeet",
                                  "createPstnMeet",  "httpCmdMgr",        "logging",
                                  "loginMeetingInf", "loginOperCell",     "loginTableWidget"};
    QFile file(ZT_ZH_CATALOGUE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QMap<QString, int> texts;
    QStringList untranslated;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // In a catalogue the context's name comes before its messages and each source before its
        // translation, so both variables hold the right values when a translation is reached.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && contexts.contains(context)) {
            // The attribute is read first, because readElementText moves the reader on to the end
            // tag, which has no attributes.
            const QString type = xml.attributes().value("type").toString();
            const QString text = xml.readElementText();
            // Entries marked this way belong to texts no longer in the program. They are not
            // counted, so a context with nothing else fails below.
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            ++texts[context];
            if (type == QLatin1String("unfinished") || text.isEmpty())
                untranslated.append(context + ": " + source);
        }
    }
    // The loop also ends on malformed XML, which would leave the remaining texts unchecked.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // A renamed or missing context has no untranslated texts either and would otherwise pass
    // unnoticed.
    for (const QString& name : contexts)
        EXPECT_GT(texts.value(name), 0) << name.toStdString() << " has no texts in the catalogue";
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join('\n').toStdString();
}

} // namespace
