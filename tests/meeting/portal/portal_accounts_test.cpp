// Password digests, remembered accounts, meeting starts from portal blobs and the
// addresses and files that carry the account.
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/portal/PortalAccounts.h"

#include "platform/Process.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The expected digests are lowercase hexadecimal text of 32 characters, so two digests can be
// compared as plain strings. The Cyrillic case fixes the byte encoding: hashing the same text
// through another charset would give a different digest.
TEST(PortalAccounts, PasswordDigestIsMd5OfUtf8)
{
    const struct {
        QString text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"secret", "5eb65d433a752f20d1da4eb86c784c8a"},
        {QString(10, ' '), "41b394758330c83757856aa482c79977"},
        {QString::fromUtf8("пароль"), "e242f36f4f95f12966da8fa2efd59992"},
    };
    for (const auto& c : cases) {
        const QString digest = portal::passwordDigest(c.text);
        EXPECT_EQ(digest.size(), 32);
        EXPECT_EQ(digest, digest.toLower());
        EXPECT_EQ(digest, QString(c.digest)) << c.text.toStdString();
    }
}

// The parser splits entries at ";" and fields at ",". The first field is the name, the second the
// digest, and further fields are dropped. A missing comma or final ";" is tolerated, while an
// entry without a name is skipped: ",d0;c,d2;" yields just c.
TEST(PortalAccounts, LoginUsersParseAndFormat)
{
    const struct {
        const char* stored;
        QList<SavedAccount> accounts;
    } cases[] = {
        {"", {}},
        {"a,d1;b,;", {{"a", "d1"}, {"b", ""}}},
        {"a,d1;;b", {{"a", "d1"}, {"b", ""}}},
        {",d0;c,d2;", {{"c", "d2"}}},
        {"a,d1,extra;", {{"a", "d1"}}},
        // Separators inside a name are escaped; a "%" that starts no escape stays.
        {"a%2Cb,d1;c%3bd%25,;x%2,;", {{"a,b", "d1"}, {"c;d%", ""}, {"x%2", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(portal::parseLoginUsers(c.stored), c.accounts) << c.stored;
    // The formatter closes each entry with ";" and writes the comma even when there is no digest,
    // which is why b becomes "b,;".
    EXPECT_EQ(portal::formatLoginUsers({{"a", "d1"}, {"b", ""}}), "a,d1;b,;");
    // A name with the list's separators comes back as it was, and no other account
    // appears beside it.
    const QList<SavedAccount> odd{{"smith, john;x", "d1"}, {"50%off", ""}, {"bob", "d2"}};
    // "%" is itself escaped, as "%25". Without that, a name holding the literal characters "%2C"
    // would come back with a comma in it.
    EXPECT_EQ(portal::formatLoginUsers(odd), "smith%2C john%3Bx,d1;50%25off,;bob,d2;");
    EXPECT_EQ(portal::parseLoginUsers(portal::formatLoginUsers(odd)), odd);
}

TEST(PortalAccounts, RememberingPutsTheAccountFirstOnce)
{
    const QList<SavedAccount> stored{{"a", "da"}, {"b", ""}, {"c", "dc"}};
    // The old entry of b is removed from the middle and the new one goes to the front with its new
    // digest. The other accounts keep their order.
    EXPECT_EQ(portal::rememberAccount(stored, {"b", "db"}),
              (QList<SavedAccount>{{"b", "db"}, {"a", "da"}, {"c", "dc"}}));
    // An account passed without a digest overwrites the stored one, so "da" is gone. This is the
    // way a remembered password is forgotten while its name stays in the list.
    EXPECT_EQ(portal::rememberAccount(stored, {"a", ""}),
              (QList<SavedAccount>{{"a", ""}, {"b", ""}, {"c", "dc"}}));
    EXPECT_EQ(portal::rememberAccount({}, {"n", "dn"}), (QList<SavedAccount>{{"n", "dn"}}));
}

TEST(PortalAccounts, LongAccountListSurvivesTheStore)
{
    QTemporaryDir dir;
    CAppDataSaveFileI store(dir.path() + "/");
    QList<SavedAccount> accounts;
    // Indexes divisible by 3 get no digest, so the long list mixes both kinds of entry: 27
    // accounts without a digest and 53 with one. Those 53 digests alone take 53 * 32 = 1696
    // characters, and the 80 names take the text well past 2047.
    for (int i = 0; i < 80; ++i)
        accounts.append(
            {QString("user%1@example.org").arg(i), i % 3 ? portal::passwordDigest(QString::number(i)) : ""});
    const QString text = portal::formatLoginUsers(accounts);
    // The round trip below proves something about long values only while the text is over 2047
    // bytes, so shorter test data stops the test here instead of passing quietly.
    ASSERT_GT(text.toUtf8().size(), 2047);
    store.setString(AppData::loginUsers, text);
    EXPECT_EQ(portal::parseLoginUsers(store.getWholeString(AppData::loginUsers)), accounts);
    // The digests stay in the owner-only settings file.
    EXPECT_EQ(QFile(dir.path() + "/UserCfg.ini").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(PortalAccounts, OnlyAWellFormedBlobStartsTheLauncher)
{
    // The space in the path shows that the result is an argument list and not a command line: the
    // launcher stays one element without quoting.
    const QString launcher = "/opt/prog dir/zentor";
    EXPECT_EQ(portal::meetingStartArguments(launcher, "ztmt:QUJDRA=="),
              (QStringList{launcher, "ztmt:QUJDRA=="}));
    // The prefix may be in capitals and carry a suffix such as "x1-2", and the payload may use
    // "+", "/" and "=". The blob is passed on unchanged.
    EXPECT_EQ(portal::meetingStartArguments(launcher, "ZTMTx1-2:QUJD+/=="),
              (QStringList{launcher, "ZTMTx1-2:QUJD+/=="}));
    // An empty list is the refusal. A blob with a space, quote or line break must not get through,
    // because a "-stop" behind it could then be read as an option of the launcher.
    for (const char* hostile : {"", "ztmt:", "ztmt:QUJD RA==", "ztmt:QUJD\" -stop", "-stop", "ztmt:abc -stop",
                                "ztmt:abc\n-stop", "xxxx:QUJD", "ztmt:a'b", "ztmt:$(id)"})
        EXPECT_TRUE(portal::meetingStartArguments(launcher, hostile).isEmpty()) << hostile;
    EXPECT_TRUE(portal::meetingStartArguments("", "ztmt:QUJD").isEmpty());
}

TEST(PortalAccounts, BlobsAndAccountsAreHiddenOrEncoded)
{
    EXPECT_EQ(portal::redactBlob("ztmt:QUJDRA=="), "ztmt:<redacted>");
    // Text without the expected prefix is hidden as well, so a bare payload does not show up in
    // full.
    EXPECT_FALSE(portal::redactBlob("QUJDRA==").contains("QUJD"));
    // The span makes Qt's automatic text format treat the string as rich text, so the entities are
    // displayed as the characters they stand for.
    EXPECT_EQ(portal::literalText("<b>x</b> & 'y'"), "<span>&lt;b&gt;x&lt;/b&gt; &amp; &#39;y&#39;</span>");
}

// The account page is posted from a private file: the digest is in no address, and the
// page's values cannot break out of their attributes.
TEST(PortalAccounts, AccountPageIsAPrivatePostForm)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The address carries "&" and quotes, and the name carries quotes and angle brackets, so each
    // would end its attribute early if it were written unescaped.
    const QByteArray page =
        portal::accountPostPage("http://p/account_management?x=1&y=\"2\"", "a\"b<c>'d", "0123abcd");
    EXPECT_TRUE(page.contains(
        "<form method=\"post\" action=\"http://p/account_management?x=1&amp;y=&quot;2&quot;\">"))
        << page.constData();
    EXPECT_TRUE(page.contains("name=\"name\" value=\"a&quot;b&lt;c&gt;&#39;d\""));
    EXPECT_TRUE(page.contains("name=\"accesskey\" value=\"0123abcd\""));
    EXPECT_FALSE(page.contains("accesskey=0123abcd"));

    const QString path = portal::writePrivatePage(page);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(runtime.path() + "/"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), page);
    // Qt reports a file's own permissions both as Owner and as User bits, so both pairs are masked
    // out. Whatever is left would be an execute bit or access for group or others.
    EXPECT_EQ(file.permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions())
        << "the page is the user's alone";
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_EQ(folder.permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_NE(portal::writePrivatePage(page), path) << "each page is a new file";
    // The variable is process-wide and names a directory that is deleted with this test, so it
    // must not stay set for the next one.
    qunsetenv("XDG_RUNTIME_DIR");
}

// The browser is handed the page's file URL as it is (not "http://file:///..."), the page
// posts to the portal's address with its scheme, and the page goes with the program.
TEST(PortalAccounts, AccountPageReachesTheBrowserAsItsFileUrl)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString opened = runtime.filePath("opened.txt");
    const QString script = runtime.filePath("opener.sh");
    QFile opener(script);
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(("#!/bin/sh\necho \"$*\" >> '" + opened + "'\n").toUtf8());
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    platform::setShellOpenCommand(script);

    ASSERT_TRUE(portal::openAccountPage("127.0.0.1:8080/account_management", "ann", "0123abcd"));
    QString line;
    // The opener runs as a process of its own, so its file may be absent or incomplete at first.
    // The final line break shows that the whole line has arrived.
    ASSERT_TRUE(waitUntil([&] {
        QFile in(opened);
        line = in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
        return line.endsWith('\n');
    }));
    const QStringList pages = QDir(portal::privatePagesFolder()).entryList({"page-*.html"}, QDir::Files);
    ASSERT_EQ(pages.size(), 1);
    const QString path = portal::privatePagesFolder() + "/" + pages.first();
    EXPECT_EQ(line, "file://" + path + "\n");
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("action=\"http://127.0.0.1:8080/account_management\""));

    portal::removeOwnPages();
    EXPECT_FALSE(QFile::exists(path));
    // The open command is shared by the whole process, so the usual one is put back after the
    // script.
    platform::setShellOpenCommand("xdg-open");
    qunsetenv("XDG_RUNTIME_DIR");
}

// A killed run leaves its pages: the next one removes them, and any page past its two
// minutes, but not the fresh page of a program still running.
TEST(PortalAccounts, PagesOfEndedRunsGoAtTheNextStart)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString folder = portal::privatePagesFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // A child that has exited and been waited for gives a process id that really was in use and no
    // longer is. Without waitpid it would remain as a zombie, and its id would still look alive.
    const pid_t ended = ::fork();
    // _exit ends the child without running the exit handlers and buffered output it inherited from
    // the test program.
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    // The parent process is still running and is not this program, so its pages stand for those of
    // another live run.
    const QString running = QString::number(::getppid());
    const QStringList names{"page-" + QString::number(ended) + "-a.html", "page-" + running + "-b.html",
                            "page-" + running + "-old.html", "page-c.html"};
    for (const QString& name : names) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        // The byte is flushed first, because a later write would set the modification time to now
        // again. 121 seconds is just past the limit of 120.
        if (name.contains("-old"))
            f.setFileTime(QDateTime::currentDateTime().addSecs(-121), QFileDevice::FileModificationTime);
    }
    // The three are the page of the ended process, the old page of the running one, and
    // "page-c.html", which carries no process id.
    EXPECT_EQ(portal::removeLeftPages(), 3);
    EXPECT_EQ(QDir(folder).entryList({"page-*.html"}, QDir::Files), QStringList{names.at(1)});
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(PortalAccounts, AutostartEntryQuotesTheLauncher)
{
    const QByteArray entry = portal::autostartEntry("Zentor", "/home/u/my \"prog\"/$x/zentor");
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    // Two escapes apply one after the other: quoting the Exec argument puts a backslash before
    // each quote and "$", then the desktop file's string rule doubles that backslash. The file
    // therefore holds two backslashes before "$x".
    EXPECT_TRUE(entry.contains("\nExec=\"/home/u/my \\\\\"prog\\\\\"/\\\\$x/zentor\" -loginui\n"))
        << entry.constData();
    EXPECT_TRUE(entry.contains("\nName=Zentor\n"));
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-x");
    EXPECT_EQ(portal::autostartFile("Zentor"), "/tmp/cfg-x/autostart/Zentor.desktop");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(portal::autostartFile("Zentor"), QDir::homePath() + "/.config/autostart/Zentor.desktop");
}

} // namespace
