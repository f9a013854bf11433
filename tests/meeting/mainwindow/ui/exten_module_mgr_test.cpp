// The extension module manager against a stand-in printer manager program: the check's
// exit codes, the installation's busy window and results, a second request while one
// runs, and no elevated run of a program that is not root's alone.
#include "meeting/mainwindow/ui/CExtenModuleMgr.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <gtest/gtest.h>

namespace {

struct Result {
    int type;
    bool ok;
    QString text;
};

// Every stub writes into the same programDir, so runs() shows the starts of all stubs made in one
// test, in order. The results of collect() pile up the same way and are read by position.
class ExtenModuleTest : public ProgramDirTest {
  protected:
    // A printer manager that notes each start and ends with the given code.
    QString stub(int exitCode)
    {
        const QString path = programDir.file("Spoolhand");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The shell opens runs.txt for appending, so a second stub in the same test adds to the
        // record. Started with -check, the script from stub(3) adds the line "-check" and ends
        // with 3.
        file.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit %2\n")
                       .arg(programDir.file("runs.txt"))
                       .arg(exitCode)
                       .toUtf8());
        file.close();
        // setPermissions replaces the whole set: the owner may run the script, and group and
        // others get nothing. The elevation test adds a single bit to exactly this state.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // A missing runs.txt reads as empty text, so "" means that the stub was not started at all.
    QString runs() const
    {
        QFile file(programDir.file("runs.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void collect(CExtenModuleMgr& mgr)
    {
        // With qApp as receiver, a result emitted from another thread is queued to the main
        // thread, so the tests have to process posted events before they look at results.
        QObject::connect(&mgr, &ExtenModuleMgr::s_installModuleRslt, qApp,
                         [this](int type, bool ok, QString text) {
                             results.append({type, ok, text});
                         });
    }

    QList<Result> results;
};

TEST_F(ExtenModuleTest, CheckRunsThePrinterManagerAndReadsItsExitCode)
{
    LogCapture log(programDir.path());
    struct Case {
        int exitCode;
        bool usable;
    };
    // stub() overwrites the program for the second code but leaves runs.txt alone, which is why
    // both checks can be counted after the loop.
    for (const Case& c : {Case{0, true}, Case{3, false}}) {
        SCOPED_TRACE(c.exitCode);
        CExtenModuleMgr mgr(stub(c.exitCode));
        EXPECT_EQ(mgr.CheckModuleUsable(0), c.usable);
    }
    EXPECT_EQ(runs(), "-check\n-check\n");
    EXPECT_EQ(log.count("runCheckCmd return:3!"), 1);

    // A program that does not exist gives false for the known type 0. Type 5 is refused as unknown
    // and logged, and neither call adds a line to runs.txt.
    CExtenModuleMgr missing(programDir.file("absent/Spoolhand"));
    EXPECT_FALSE(missing.CheckModuleUsable(0));
    EXPECT_FALSE(missing.CheckModuleUsable(5));
    EXPECT_EQ(log.count("Unknow checkModule(5)!"), 1);
    EXPECT_EQ(runs(), "-check\n-check\n");
}

TEST_F(ExtenModuleTest, SetupIsNotElevatedForAProgramOthersCouldChange)
{
    LogCapture log(programDir.path());
    // Others may change it, whoever owns it.
    const QString program = stub(0);
    // The group's write bit is the only difference from what stub() set. The script would end with
    // 0 if it ran, so a failed result can only come from the refusal.
    QFile::setPermissions(program,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteGroup);
    CExtenModuleMgr mgr(program);
    collect(mgr);
    mgr.InstallModule(0, "Install a virtual printer");
    QProgressDialog* busy = nullptr;
    // The busy window has to exist as soon as InstallModule returns, before any result is
    // delivered. It is found by its object name among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ExtenModuleProgress")
            busy = qobject_cast<QProgressDialog*>(w);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->windowTitle(), "Install a virtual printer");
    EXPECT_EQ(busy->labelText(), "Install a virtual printer...");
    QPointer<QProgressDialog> guard(busy);
    ASSERT_TRUE(waitUntil([&] {
        // The first call delivers queued signals. Deletions are asked for by their own type,
        // because a plain sendPostedEvents can leave them pending.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return results.size() == 1 && guard.isNull();
    }));
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].text, "Install a virtual printer failed!");
    EXPECT_EQ(runs(), "") << "not run at all";
    EXPECT_EQ(log.count("runSetupCmd refused"), 1);
    // The counterpart of the refusal above: an empty text means there is nothing against running
    // the program elevated.
    EXPECT_TRUE(CExtenModuleMgr::elevationRefusal("/bin/sh").isEmpty())
        << "root's own program in root's folder";
}

TEST_F(ExtenModuleTest, OneInstallationAtATimeAndUnknownModulesFail)
{
    CExtenModuleMgr mgr(stub(0));
    collect(mgr);
    // A second request arriving while the first is under way.
    QObject::connect(
        &mgr, &CExtenModuleMgr::s_StartInstallModule, &mgr,
        [&mgr](EX_MODULE_DEF type, QString) {
            // Answers only the start of type 1, so the nested request for type 0 cannot set off
            // another one. The direct connection runs it inside the emission, while the first job
            // still counts as under way.
            if (type == 1)
                mgr.InstallModule(0, "Second job");
        },
        Qt::DirectConnection);
    mgr.InstallModule(1, "First job");
    ASSERT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents();
        return results.size() == 2;
    }));
    // The refusal of the nested request comes first, because the first job has not ended yet. Its
    // text names the running job, not the refused one.
    EXPECT_EQ(results[0].type, 0);
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].text, "currently doing First job, Please operate later!");
    EXPECT_EQ(results[1].type, 1);
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].text, "First job failed!");
    EXPECT_EQ(runs(), "");
}

} // namespace
