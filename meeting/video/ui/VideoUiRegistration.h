// Makes the video windows' controller the process's video windows, before the run starts.
#pragma once

void registerVideoUi();
