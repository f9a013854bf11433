/*
 * Holds the known backends in the order they were added and picks one by running their probes down
 * that list. Registration has to come before choose(), which finds nothing in an empty list.
 */
#include "AudioBackend.h"
#include "file/FileBackend.h"
#include "pulse/PulseBackend.h"

#include <mutex>

namespace hushwell {

BackendRegistry& BackendRegistry::instance()
{
    static BackendRegistry registry;
    return registry;
}

void BackendRegistry::add(const std::string& name, Probe probe, Factory factory, Choice choice)
{
    m_entries.push_back({name, std::move(probe), std::move(factory), choice});
}

std::vector<std::string> BackendRegistry::names() const
{
    std::vector<std::string> result;
    for (const Entry& entry : m_entries)
        result.push_back(entry.name);
    return result;
}

std::shared_ptr<AudioBackend> BackendRegistry::choose(const std::string& wanted,
                                                      std::vector<std::string>& refusals) const
{
    for (const Entry& entry : m_entries) {
        // Without a name, entries marked ByNameOnly are passed over; with one, the name alone
        // decides.
        if (wanted.empty() ? entry.choice != Choice::Probed : entry.name != wanted)
            continue;
        std::string reason;
        if (entry.probe(reason)) {
            if (std::shared_ptr<AudioBackend> backend = entry.factory())
                return backend;
            // A factory that returns null counts as a refusal too, and the search goes on.
            reason = "could not be created";
        }
        refusals.push_back(entry.name + ": " + reason);
    }
    if (!wanted.empty()) {
        // No entry bore the name, provided the caller handed refusals in empty: it is only
        // appended to. A named backend that fails gets no substitute.
        if (refusals.empty())
            refusals.push_back(wanted + ": no such backend");
        return nullptr;
    }
    // No probe succeeded: the first backend waits for its devices (a sound server that
    // starts later is found by the next look at the device lists).
    for (const Entry& entry : m_entries)
        if (entry.choice == Choice::Probed)
            if (std::shared_ptr<AudioBackend> backend = entry.factory())
                return backend;
    return nullptr;
}

void registerBuiltinBackends()
{
    static std::once_flag once;
    // A second run would enter each backend twice. The order of the add() calls is the order of
    // preference.
    std::call_once(once, [] {
        BackendRegistry& registry = BackendRegistry::instance();
        registry.add("pulse", &PulseBackend::probe, [] { return std::make_shared<PulseBackend>(); });
        registry.add(
            "file", [](std::string&) { return true; },
            [] { return std::make_shared<FileBackend>(FileBackend::Options{}); },
            BackendRegistry::Choice::ByNameOnly);
    });
}

} // namespace hushwell
