// The scripted behaviour of the test control server: settings (from the scenario file
// and from tests), the requests it has seen, and the logins it has answered.
#pragma once

#include <Ice/Ice.h>
#include <IceUtil/Timer.h>

#include <ice/Control/Conference.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace peers {

typedef IceUtil::Handle<Ice::AMDCallback> AnyAmdPtr;

class ScriptState : public IceUtil::Shared {
  public:
    explicit ScriptState(const IceUtil::TimerPtr& timer) : timer_(timer) {}

    // Scenario files are "key=value" lines; '#' starts a comment line.
    void loadScenario(const std::string& path);
    void configure(const Conference::StringStringMap& settings);
    void reset();

    std::string get(const std::string& key, const std::string& fallback = std::string()) const;
    int getInt(const std::string& key, int fallback) const;
    // Every setting below prefix, with the prefix removed from the key.
    std::map<std::string, std::string> below(const std::string& prefix) const;

    void record(const std::string& line);
    std::vector<std::string> requests() const;

    // Answers one AMD request as the settings under "<scope>." say: ".Never" keeps it
    // unanswered, ".DelayMs" answers later, ".Exception" (with ".Code", ".Description",
    // ".Extra1", ".Extra2") refuses it; otherwise ok() sends the success reply.
    void answer(const std::string& scope, const AnyAmdPtr& cb, const std::function<void()>& ok);
    // The same for a synchronous dispatch: throws the scripted exception or returns.
    void answerSync(const std::string& scope);

    // Runs job on the timer thread after delayMs (at once, on this thread, for 0 or less).
    void later(int delayMs, const std::function<void()>& job);

    void addLogin(const Conference::LoginRequest& request, const Ice::Identity& room);
    int loginCount() const;
    Conference::LoginRequest lastLogin() const;

  private:
    void respond(const std::string& scope, const AnyAmdPtr& cb, const std::function<void()>& ok);

    IceUtil::TimerPtr timer_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> settings_;
    std::vector<std::string> requests_;
    std::vector<Conference::LoginRequest> logins_;
    // Requests scripted never to be answered stay open until the server ends.
    std::vector<AnyAmdPtr> parked_;
};
typedef IceUtil::Handle<ScriptState> ScriptStatePtr;

// Text of a request for the request log: "op arg1 arg2 ...".
std::string describeString(const std::string& s);

// The non-empty items of a comma-separated setting.
std::vector<std::string> splitList(const std::string& text);

} // namespace peers
