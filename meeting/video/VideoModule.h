// Joins the video module to the meeting run: its factory for module 7 and the services
// it reaches through the module table.
#pragma once

void registerVideoModule();
