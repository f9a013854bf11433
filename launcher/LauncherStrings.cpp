#include "launcher/LauncherStrings.h"

const char* launcherString(unsigned id)
{
    switch (id) {
    case IDS_PRODUCT_NAME:
        return "Zentor";
    case IDS_COMPANY_NAME:
        return "Zentor";
    case IDS_PORTAL_HOST:
        return "portal.zentor.example";
    case IDS_OEM_CODE:
        return "ZENTOR";
    case IDS_PRODUCT_TITLE:
        return "Zentor Meeting";
    case IDS_UPDATE_SERVERS:
        return "https://update.zentor.example;";
    case IDS_BUSINESS_TYPE:
        return "ForMeeting";
    case IDS_SEPARATOR:
        return ";";
    default:
        return nullptr;
    }
}
