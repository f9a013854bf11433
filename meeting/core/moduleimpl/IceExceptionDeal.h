// Uniform logging of a failed server call and the user texts of server and Ice errors.
// Stateless: called from Ice threads and from the GUI thread alike; receivers of its
// signals connect queued.
#pragma once

#include <Ice/Exception.h>
#include <QObject>
#include <QString>
#include <string>

// What the handler reads of an exception of the server's family (the common
// conference error and everything derived from it).
struct ServerErrorView {
    std::string name; // the type name without the leading "::", e.g. "Conference::ConfIdError"
    int code = 0;
    std::string description;
};

// True when e belongs to the server's exception family; fills view when given.
bool viewServerError(const Ice::Exception& e, ServerErrorView* view);

class IceExceptionDeal : public QObject {
    Q_OBJECT
  public:
    enum TextFlag { ServerErrors = 1, IceErrors = 2 };

    static IceExceptionDeal& instance();

    // Logs the failure of command cmd of module moduleId. With notify set, a network
    // failure is also announced through s_iceNetworkException.
    void dealException(bool notify, const Ice::Exception& e, int moduleId, const char* cmd);
    static void dealExceptionNotify(const Ice::Exception& e, int moduleId, const char* cmd)
    {
        instance().dealException(true, e, moduleId, cmd);
    }
    static void dealExceptionQuiet(const Ice::Exception& e, int moduleId, const char* cmd)
    {
        instance().dealException(false, e, moduleId, cmd);
    }
    // For a call whose failure is otherwise only logged or answered in its own way: a
    // network failure still announces the lost connection at once (logged as by
    // dealException), anything else is left to the caller.
    static void noteCallFailure(const Ice::Exception& e, int moduleId, const char* cmd);

    // The user text of e; flags admit server errors (1) and Ice run-time errors (2).
    // False, with "Unkown error", when no text applies.
    static bool getExceptionText(QString& errInfo, const Ice::Exception& e, int flags);
    // The user text of a server error by its type name; unknown names give
    // "Unkonwn error(<name>)".
    static QString serverErrorText(const QString& name);

  signals:
    void s_iceNetworkException(QString errInfo);
    void s_iceOtherException();
};
