// Makes the question pages available to the main window's chat panel.
#pragma once

void registerQaUi();
