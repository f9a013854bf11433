// Stops a voice engine and takes its call-back away as a test's scope ends, before the
// call-back and the modules that the engine's threads call into go.
#pragma once

template <class Engine> class StopEngineFirst {
  public:
    explicit StopEngineFirst(Engine& engine) : m_engine(engine) {}
    StopEngineFirst(const StopEngineFirst&) = delete;
    StopEngineFirst& operator=(const StopEngineFirst&) = delete;
    ~StopEngineFirst()
    {
        m_engine.stop();
        m_engine.setCallBack(nullptr);
    }

  private:
    Engine& m_engine;
};
