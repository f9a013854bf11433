// Video windows registered for the life of the object, for tests of the controls that
// appear only when the video windows exist. The tiles and pages themselves are empty.
#pragma once

#include "meeting/core/modules/KVideoUiControl.h"

class FakeVideoWindows : public KVideoUiControl {
  public:
    FakeVideoWindows() { setInstance(this); }
    ~FakeVideoWindows() override { setInstance(nullptr); }
    FakeVideoWindows(const FakeVideoWindows&) = delete;
    FakeVideoWindows& operator=(const FakeVideoWindows&) = delete;

    QWidget* videoTabWidget() override { return nullptr; }
    void setVideoTabFullScreen(bool) override {}
    QWidget* createVideoUI(int, QWidget*, short, signed char) override { return nullptr; }
};
