// Makes the member panel available to the main window's right bar.
#pragma once

void registerMemberPanel();
