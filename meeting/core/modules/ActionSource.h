// The meeting's commands as QActions, seen by the shared widgets that show them (the
// synchronisation-mode button, the short member menu) without linking the run that
// owns them. The action manager of the run registers itself here when it is made.
#pragma once

#include <cstdint>

class QAction;

class ActionSource {
  public:
    virtual ~ActionSource() = default;
    // Refreshes and returns a meeting action (ids 31-79); null outside.
    virtual QAction* getAction(int id) = 0;
    // Refreshes and returns a member action (ids 0-30) for a terminal; null outside.
    virtual QAction* getMemberAction(int id, uint16_t termId) = 0;
    virtual void updateAllActions() = 0;

    // The process's source; null until the run has made its action manager.
    static ActionSource* current() { return slot(); }
    static void setCurrent(ActionSource* source) { slot() = source; }

  private:
    static ActionSource*& slot()
    {
        static ActionSource* source = nullptr;
        return source;
    }
};
