// The invite dialog's surroundings for tests: a logged-in member module without a
// server, an invitation module and an address book that record what they are asked,
// a bridge module from the shared fakes and the settings store of the test's folder.
#pragma once

#include "meeting/core/modules/VAddressBook.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/members/MemberLib.h"

#include "../../members/MemberTestData.h"
#include "support/RecordingInvite.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The address book without a web server: counts the requests; the test delivers.
class ScriptedBook : public VAddressBook {
  public:
    void getAddress() override { ++requests; }
    void getHistory() override {}
    void addMem(const VAddressBook::CONTACT_INFO&) override {}

    void deliverCut(const BookCut& cut) { emit s_addressCut(cut); }
    void deliver(QVector<ContactMap> contacts, QVector<GrpMap> groups)
    {
        contacts.resize(kAddressTypeSlots);
        groups.resize(kAddressTypeSlots);
        emit s_getAddress(contacts, groups);
    }

    int requests = 0;
};

// The member module with the server's entered and left call-backs open to the tests.
class ScriptedMembers : public MemberLib {
  public:
    using MemberLib::enteredSyncSlot;
    using MemberLib::leftSyncSlot;
    using MemberLib::MemberLib;
};

class InviteUiTest : public ProgramDirTest {
  protected:
    InviteUiTest() : lib(membertest::loggedInPeers()), store(programDir.path())
    {
        modules.members = &lib;
        modules.invite = &invite;
        modules.addressBook = &book;
        modules.store = &store;
        invitedlg::setModulesForTest(modules);
        login(1, {membertest::member(1, "Ann", Conference::HOST_AT)});
    }
    ~InviteUiTest() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        invitedlg::setModulesForTest({});
    }

    void login(short self, const Conference::MemberSeq& members,
               const Conference::StringStringMap& properties = {})
    {
        Conference::LoginResponse rsp = membertest::loginResponse(self, members);
        rsp.properties = properties;
        ASSERT_TRUE(lib.reInit(rsp));
    }

    template <typename T = QWidget> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Runs action while a timer answers the first modal window it opens with answer;
    // returns the texts of that window's labels, empty when none opened.
    static QString whileModal(const std::function<void()>& action,
                              const std::function<void(QWidget*)>& answer)
    {
        auto seen = std::make_shared<QString>();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&timer, seen, answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            timer.stop();
            for (QLabel* l : modal->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    *seen += l->text() + "\n";
            answer(modal);
        });
        timer.start(20);
        action();
        return *seen;
    }

    ScriptedMembers lib;
    RecordingInvite invite;
    ScriptedBook book;
    CAppDataSaveFileI store;
    invitedlg::TestModules modules;
};
