/*
 * Turns settings into the replies of the test control server: a request may be answered at once,
 * later, with an exception or not at all. The settings are looked up by scope when a request is
 * answered, so a test can change them between calls. One mutex guards settings, log, logins and
 * parked requests; get() takes it, so code that already holds it must not call get() or getInt().
 * Replies are sent with the mutex released.
 */
#include "ScriptState.h"

#include <sstream>

#include "../ScriptedException.h"

#include <fstream>
#include <iostream>

namespace peers {

namespace {

// Lets a std::function run as an IceUtil timer task.
class DelayedAnswer : public IceUtil::TimerTask {
  public:
    explicit DelayedAnswer(std::function<void()> run) : run_(std::move(run)) {}
    void runTimerTask() override { run_(); }

  private:
    std::function<void()> run_;
};

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    // For "  a b\r" the first kept character is at 2 and the last at 4, so 3 characters remain: "a
    // b". The carriage return is stripped for files with Windows line ends.
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

void ScriptState::loadScenario(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read scenario " + path);
    std::string line;
    std::lock_guard<std::mutex> lock(mutex_);
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        const auto eq = line.find('=');
        // A line without '=' is skipped silently.
        if (eq == std::string::npos)
            continue;
        // Split at the first '=', so "A = x=y" sets A to "x=y". A later line replaces an earlier
        // one with the same key.
        settings_[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
}

void ScriptState::configure(const Conference::StringStringMap& settings)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [key, value] : settings) {
        // An empty value removes the setting, so that get() returns its fallback again.
        if (value.empty())
            settings_.erase(key);
        else
            settings_[key] = value;
    }
}

// Also drops what the scenario file had set. Parked requests are kept.
void ScriptState::reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    settings_.clear();
    requests_.clear();
    logins_.clear();
}

std::string ScriptState::get(const std::string& key, const std::string& fallback) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = settings_.find(key);
    return it == settings_.end() ? fallback : it->second;
}

int ScriptState::getInt(const std::string& key, int fallback) const
{
    const std::string text = get(key);
    if (text.empty())
        return fallback;
    try {
        // Base 0 reads the prefix: "0x10" is 16 and "010" is 8. Text that is no number, or too
        // large, gives the fallback.
        return std::stoi(text, nullptr, 0);
    } catch (const std::exception&) {
        return fallback;
    }
}

std::map<std::string, std::string> ScriptState::below(const std::string& prefix) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::map<std::string, std::string> out;
    // The map is sorted, so keys sharing the prefix stand together and the first other key ends
    // the loop.
    for (auto it = settings_.lower_bound(prefix); it != settings_.end() && it->first.rfind(prefix, 0) == 0;
         ++it)
        out[it->first.substr(prefix.size())] = it->second;
    return out;
}

void ScriptState::record(const std::string& line)
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(line);
}

std::vector<std::string> ScriptState::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void ScriptState::answer(const std::string& scope, const AnyAmdPtr& cb, const std::function<void()>& ok)
{
    // Checked first, so it wins over a delay or an exception.
    if (getInt(scope + ".Never", 0) != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        parked_.push_back(cb);
        return;
    }
    const int delayMs = getInt(scope + ".DelayMs", 0);
    if (delayMs > 0) {
        // The handle keeps this object alive until the timer has run the task.
        ScriptStatePtr self(this);
        timer_->schedule(new DelayedAnswer([self, scope, cb, ok] { self->respond(scope, cb, ok); }),
                         IceUtil::Time::milliSeconds(delayMs));
        return;
    }
    respond(scope, cb, ok);
}

void ScriptState::later(int delayMs, const std::function<void()>& job)
{
    if (delayMs <= 0) {
        job();
        return;
    }
    timer_->schedule(new DelayedAnswer(job), IceUtil::Time::milliSeconds(delayMs));
}

void ScriptState::respond(const std::string& scope, const AnyAmdPtr& cb, const std::function<void()>& ok)
{
    // Read when the reply is due: after a delay, the settings of that moment decide. On an
    // exception ok() is not called, so none of its effects happen.
    const std::string name = get(scope + ".Exception");
    if (name.empty()) {
        ok();
        return;
    }
    auto ex = makeUserException(name, getInt(scope + ".Code", 0), get(scope + ".Description"),
                                get(scope + ".Extra1"), get(scope + ".Extra2"));
    if (ex) {
        cb->ice_exception(*ex);
    } else {
        std::cerr << "scenario names an unknown exception: " << name << std::endl;
        cb->ice_exception(Ice::UnknownException(__FILE__, __LINE__, "unknown scripted exception " + name));
    }
}

void ScriptState::answerSync(const std::string& scope)
{
    // Sleeps on the dispatching thread, since a synchronous call cannot be answered later.
    // ".Never" is not looked at.
    const int delayMs = getInt(scope + ".DelayMs", 0);
    if (delayMs > 0)
        IceUtil::ThreadControl::sleep(IceUtil::Time::milliSeconds(delayMs));
    const std::string name = get(scope + ".Exception");
    if (name.empty())
        return;
    auto ex = makeUserException(name, getInt(scope + ".Code", 0), get(scope + ".Description"),
                                get(scope + ".Extra1"), get(scope + ".Extra2"));
    if (!ex)
        throw Ice::UnknownException(__FILE__, __LINE__, "unknown scripted exception " + name);
    ex->ice_throw();
}

void ScriptState::addLogin(const Conference::LoginRequest& request, const Ice::Identity&)
{
    std::lock_guard<std::mutex> lock(mutex_);
    logins_.push_back(request);
}

int ScriptState::loginCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(logins_.size());
}

Conference::LoginRequest ScriptState::lastLogin() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Before the first login a default-constructed request is returned.
    return logins_.empty() ? Conference::LoginRequest() : logins_.back();
}

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    // Empty items are dropped: "1,,3" gives "1" and "3".
    while (std::getline(in, item, ','))
        if (!item.empty())
            out.push_back(item);
    return out;
}

std::string describeString(const std::string& s)
{
    return "\"" + s + "\"";
}

} // namespace peers
