// Error numbers of the HTTP layer and their short names. The layer runs on libcurl but
// reports the WinHTTP numbers, because those numbers and names are what the log lines
// and the user's failure texts show ("Network is unavailable:TIMEOUT").
#pragma once

#include <cstdint>

using DWORD = uint32_t;
using WORD = uint16_t;

enum : DWORD {
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_WINHTTP_OUT_OF_HANDLES = 12001,
    ERROR_WINHTTP_TIMEOUT = 12002,
    ERROR_WINHTTP_INTERNAL_ERROR = 12004,
    ERROR_WINHTTP_INVALID_URL = 12005,
    ERROR_WINHTTP_UNRECOGNIZED_SCHEME = 12006,
    ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007,
    ERROR_WINHTTP_OPERATION_CANCELLED = 12017,
    ERROR_WINHTTP_INCORRECT_HANDLE_TYPE = 12018,
    ERROR_WINHTTP_INCORRECT_HANDLE_STATE = 12019,
    ERROR_WINHTTP_CANNOT_CONNECT = 12029,
    ERROR_WINHTTP_CONNECTION_ERROR = 12030,
    ERROR_WINHTTP_SECURE_INVALID_CA = 12045,
    ERROR_WINHTTP_CANNOT_CALL_BEFORE_OPEN = 12100,
    ERROR_WINHTTP_CANNOT_CALL_BEFORE_SEND = 12101,
    ERROR_WINHTTP_CANNOT_CALL_AFTER_SEND = 12102,
    ERROR_WINHTTP_HEADER_NOT_FOUND = 12150,
    ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152,
    ERROR_WINHTTP_INVALID_QUERY_REQUEST = 12154,
    ERROR_WINHTTP_REDIRECT_FAILED = 12156,
    ERROR_WINHTTP_SECURE_CHANNEL_ERROR = 12157,
    ERROR_WINHTTP_SECURE_FAILURE = 12175,
    ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW = 12184,
    E_HANDLE = 0x80070006u,
};

// Name of a WinHTTP error without its "ERROR_WINHTTP_" prefix; "NO_ERR" for 0 and
// "unknow" for every number outside the table.
const char* winHttpErrorName(DWORD code);
// Name of a status notification without its "WINHTTP_CALLBACK_STATUS_" prefix, "unknow" otherwise.
const char* winHttpStatusName(DWORD status);
// "API_RECEIVE_RESPONSE" .. "API_SEND_REQUEST" for 1 to 5, "unknow" otherwise.
const char* winHttpApiName(DWORD api);
// False for the failures an unreliable network explains (time-out, cancel, cannot
// connect, invalid handle): those are logged as warnings, the rest as errors.
bool isUnexpectedHttpError(DWORD code);

// The WinHTTP number that stands for a libcurl result (0 for success). One table
// for the whole layer.
DWORD winHttpErrorFromCurl(int curlCode);
