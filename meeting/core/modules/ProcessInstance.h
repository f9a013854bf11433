// The one object of a kind that a window or module registers for the process while it
// exists, for the code that reaches it by kind: `instance()` is null until one registers.
// GUI thread only.
#pragma once

template <class T> class ProcessInstance {
  public:
    static T* instance() { return s_instance; }
    static void setInstance(T* object) { s_instance = object; }

  private:
    static inline T* s_instance = nullptr;
};
