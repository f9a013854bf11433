// The member dialogs' surroundings for tests: a real member module filled from a login
// answer that records the requests it is asked to send, an invitation module and a
// main window that record what they are told, and a helper for modal boxes.
#pragma once

#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/members/MemberLib.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/widgetpeers/WidgetPeersRegistration.h"

#include "../MemberTestData.h"
#include "support/RecordingInvite.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// The overrides store what they were asked and do not call the base class, so a request changes
// nothing in the member table. Login and look-ups still run the real MemberLib code.
class RecordingMemberLib : public MemberLib {
  public:
    using MemberLib::MemberLib;

    void setOptionSync(int option) override { options.push_back(option); }
    void setMemberRightsSync(const std::vector<Conference::ChangedRights>& changes) override
    {
        rightChanges.push_back(changes);
    }
    void allowDemoActor(short termID, bool allow) override { answers.push_back({termID, allow}); }
    void generatePIN() override { ++pinRequests; }
    void cancelPIN() override { ++pinCancels; }
    void setPSTNNumber(const std::string& number, bool) override { registered.push_back(number); }
    void getPSTNNumber() override { ++pstnQueries; }

    std::vector<int> options;
    std::vector<std::vector<Conference::ChangedRights>> rightChanges;
    std::vector<std::pair<short, bool>> answers;
    std::vector<std::string> registered;
    int pinRequests = 0;
    int pinCancels = 0;
    int pstnQueries = 0;
};

// Stands in for the main window. Each system message is kept as "termId|text", so a notice without
// a sender reads "0|...".
class RecordingMainUi : public fullMeetUi {
  public:
    QWidget* getMainWidget() override { return &main; }
    void showSysMsg(const QString& message, uint16_t termId) override
    {
        // The message goes in with the last arg(), so a percent marker inside its text is not
        // replaced.
        messages << QString("%1|%2").arg(termId).arg(message);
    }
    void stopMeeting() override {}
    void leaveMeeting() override {}

    QWidget main;
    QStringList messages;
};

// Members are built in the order they are declared at the end of the class, after the base class
// has set up programDir, which the store's path needs. The test modules hold plain pointers to
// these members, so the destructor must take them out again.
class MemberDlgTest : public ProgramDirTest {
  protected:
    MemberDlgTest() : lib(peers()), store(programDir.path())
    {
        modules.members = &lib;
        modules.invite = &invite;
        modules.store = &store;
        memberdlg::setModulesForTest(modules);
        fullMeetUi::setInstance(&mainUi);
        // The notices reach the main window through the run's widget peers.
        registerWidgetPeers();
    }
    // The body runs before the members are destroyed, so the dialogs still find their modules
    // while they go.
    ~MemberDlgTest() override
    {
        QList<QPointer<QWidget>> windows;
        // The two excluded windows are members of the fixture, not heap objects, and must not be
        // deleted here. The list is collected first because deleting changes the set of top-level
        // widgets; the QPointers turn null for windows that went with their owner.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &mainUi.main && w != &parent)
                windows << w;
        // Deleting a window also deletes the windows it owns.
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Carries out pending deleteLater() calls now, before the module pointers are cleared.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fullMeetUi::setInstance(nullptr);
        memberdlg::setModulesForTest({});
    }

    // Static, since the constructor calls it to build lib, before that member exists.
    static MemberPeers peers() { return membertest::loggedInPeers(); }

    // May be called again within a test to replace the member table. A failed ASSERT leaves only
    // this function, not the calling test.
    void login(short self, const Conference::MemberSeq& members, int options = 0,
               const Conference::StringStringMap& properties = {})
    {
        Conference::LoginResponse rsp = membertest::loginResponse(self, members, options);
        // Replaces the whole property map of the prepared answer, also when the argument is empty.
        rsp.properties = properties;
        ASSERT_TRUE(lib.reInit(rsp));
    }

    // Works on its own copy of the member. Leaving out the rights clears those the member had.
    static Conference::Member with(Conference::Member m, int audio, std::vector<Ice::Byte> rights = {})
    {
        m.audioStatus = Conference::ASTATUS(audio);
        m.rights = std::move(rights);
        return m;
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. A wrong name or
    // type is reported under that name and gives null.
    template <typename T = QWidget> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    static QString text(QWidget* w, const char* name) { return child<QLabel>(w, name)->text(); }

    static QStringList items(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Runs action while a timer answers the first modal box it opens; returns the box's
    // message, empty when none opened.
    template <typename F> static QString answerModal(F action)
    {
        auto seen = std::make_shared<QString>();
        auto* timer = new QTimer;
        // The timer can fire only while an event loop runs, which here is the loop of the modal
        // box itself. Ticks before the box is active find no widget and try again 20 ms later.
        QObject::connect(timer, &QTimer::timeout, [timer, seen] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Joins the non-empty labels, each followed by a line break: "Tip" and "Sure?"
                // give "Tip\nSure?\n".
                for (QLabel* l : modal->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        *seen += l->text() + "\n";
                // Called by name, so it works for whatever dialog class has a reject slot.
                QMetaObject::invokeMethod(modal, "reject");
                // After one answer the polling ends, so a second box would not be answered.
                timer->stop();
            }
        });
        timer->start(20);
        action();
        delete timer;
        return *seen;
    }

    RecordingMemberLib lib;
    RecordingInvite invite;
    RecordingMainUi mainUi;
    CAppDataSaveFileI store;
    memberdlg::TestModules modules;
    QWidget parent;
};
