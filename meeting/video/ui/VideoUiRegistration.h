// Makes the video windows' controller the process's video windows and registers the
// camera settings window, before the run starts.
#pragma once

void registerVideoUi();
