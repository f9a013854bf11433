// Makes the main meeting window the meeting run's window.
#pragma once

void registerMainWindow();
