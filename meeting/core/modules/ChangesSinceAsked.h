// A state a module asks the server for and that the server's notifications change. The
// answer and the notifications travel apart: a notification the server sent after it took
// the answer can arrive first, and the older answer would undo it. Between asked() and the
// answer every change a notification makes is kept, and made again, in its order, on the
// state the answer gives; changes the answer already holds are made twice, so each must
// set a value rather than step one.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class State> class ChangesSinceAsked {
  public:
    using Change = std::function<void(State&)>;

    // A request left: what was told before is in its answer.
    void asked()
    {
        pending = true;
        changes.clear();
    }
    // No answer comes (the request failed, or a new login asks again).
    void forget()
    {
        pending = false;
        changes.clear();
    }
    bool isPending() const { return pending; }
    // Keeps a change a notification made on the held state, while an answer is on its way.
    void keep(Change change)
    {
        if (pending)
            changes.push_back(std::move(change));
    }
    // Makes the kept changes on the answer's state and ends the wait; the result is how
    // many were made.
    std::size_t replayOn(State& state)
    {
        std::vector<Change> made;
        made.swap(changes);
        pending = false;
        for (const Change& change : made)
            change(state);
        return made.size();
    }

  private:
    bool pending = false;
    std::vector<Change> changes;
};
