// Makes the net-disk panel available to the main window's net-disk page.
#pragma once

void registerFilePage();
