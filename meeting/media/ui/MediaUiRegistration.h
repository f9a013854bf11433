// Makes the media sharing panel available to the main window's media page.
#pragma once

void registerMediaUi();
