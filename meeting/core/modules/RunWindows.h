// The run windows that live in feature libraries, as the application core reaches them:
// the manager run's window and the meeting run's login dialog. The feature registers
// its factory at start-up; without one the core shows its stand-in window.
#pragma once

#include "meeting/core/settings/RunFacts.h"

#include <QString>

class QWidget;

// The manager run's only top-level window.
class ManagerRunWindow {
  public:
    virtual ~ManagerRunWindow() = default;
    virtual QWidget* widget() = 0;
    // A second manager start: show, raise and activate (and refresh what is shown).
    virtual void showAndActivate() = 0;
    // Whether a start asked to stay hidden may: only when the window leaves an icon in
    // the system tray to bring it back.
    virtual bool mayStartHidden() { return false; }
};
// Made once, with the run's facts as the application built them.
using ManagerWindowFactory = ManagerRunWindow* (*)(const RunFacts& facts);
void setManagerWindowFactory(ManagerWindowFactory factory);
ManagerWindowFactory managerWindowFactory();

// What the meeting run's login dialog needs of the window that owns the meeting.
class MeetingLoginHost {
  public:
    virtual ~MeetingLoginHost() = default;
    // The main dialog: parent of the login dialog.
    virtual QWidget* mainDialog() = 0;
    virtual void showSysMsg(const QString& message) = 0;
    // The first successful login of the run: show the main window.
    virtual void showOnFirstLogin() = 0;
    // Leave the meeting as closing the main dialog does.
    virtual void closeMainDialog() = 0;
    // A failure no new attempt can cure: the exit dialog "Logining failed" with this
    // message, the save-documents row when the meeting was entered before, confirmed
    // by itself after autoConfirmMs (0: waits for the user). Ends the run when confirmed.
    virtual void showLoginFailedExit(const QString& message, bool showSaveDocuments, int autoConfirmMs) = 0;
};

// How a login dialog behaves; the meeting run's defaults.
struct MeetingLoginProfile {
    int retrySeconds = 20;
    // Hidden re-login after a drop, shown after silenceMs without success.
    bool allowSilent = true;
    int silenceMs = 60000;
    // A bridge terminal never retries.
    bool bridgeNoRetry = true;
    // A later success shows the main window again (a console without a hidden window).
    bool showOnEverySuccess = false;
    // The first login holds the other windows until it ends; a window that stays usable
    // meanwhile asks for a modeless dialog.
    bool modal = true;
    // What the texts name as logged into ("Logining in the %1..."); empty: the
    // edition's meeting word.
    QString placeWord;
};

// Starts (or joins) the login dialog: silent false shows it, true keeps it hidden.
using MeetingLoginStarter = void (*)(MeetingLoginHost* host, const MeetingLoginProfile& profile, bool silent);
void setMeetingLoginStarter(MeetingLoginStarter starter);
MeetingLoginStarter meetingLoginStarter();

// Successful meeting logins of this run: whether the meeting was ever entered.
int meetingLoginSuccessCount();
void noteMeetingLoginSuccess();

// Runs the language dialog modally over parent (the main window's language entry);
// runLanguage is the language the run shows now.
using LanguageDialogRunner = void (*)(QWidget* parent, const QString& runLanguage);
void setLanguageDialogRunner(LanguageDialogRunner runner);
LanguageDialogRunner languageDialogRunner();
