// The edition's product data compiled into the launcher: string resources 1000-1007.
// The meeting libraries read them through the handle the launcher passes to Init.
#pragma once

enum LauncherStringId : unsigned {
    IDS_PRODUCT_NAME = 1000,
    IDS_COMPANY_NAME = 1001,
    IDS_PORTAL_HOST = 1002,
    IDS_OEM_CODE = 1003,
    IDS_PRODUCT_TITLE = 1004,
    IDS_UPDATE_SERVERS = 1005,
    IDS_BUSINESS_TYPE = 1006,
    IDS_SEPARATOR = 1007,
};

// The text of a string resource, or null when the launcher has none of that id.
const char* launcherString(unsigned id);
