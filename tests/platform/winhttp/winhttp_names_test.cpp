// Tables of the WinHTTP-shaped layer: error, status and API names, and the mapping of
// libcurl results to the numbers users see.
#include "platform/winhttp/WinHttpErrors.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace winhttpnames_test {

TEST(WinHttpNames, ErrorNamesCoverTheTableAndNothingElse)
{
    const struct {
        DWORD code;
        const char* name;
    } cases[] = {
        {0, "NO_ERR"},
        {12001, "OUT_OF_HANDLES"},
        {12002, "TIMEOUT"},
        {12003, "unknow"},
        {12008, "unknow"},
        {12017, "OPERATION_CANCELLED"},
        {12029, "CANNOT_CONNECT"},
        {12030, "CONNECTION_ERROR"},
        {12032, "RESEND_REQUEST"},
        {12151, "unknow"},
        {12175, "SECURE_FAILURE"},
        {12183, "CHUNKED_ENCODING_HEADER_SIZE_OVERFLOW"},
        {12186, "CLIENT_CERT_NO_ACCESS_PRIVATE_KEY"},
        {12187, "unknow"},
        {11001, "unknow"},
        {0xFFFFFFFFu, "unknow"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(winHttpErrorName(c.code), c.name) << c.code;
}

TEST(WinHttpNames, StatusAndApiNames)
{
    EXPECT_STREQ(winHttpStatusName(0x1), "RESOLVING_NAME");
    EXPECT_STREQ(winHttpStatusName(0x400000), "SENDREQUEST_COMPLETE");
    EXPECT_STREQ(winHttpStatusName(0x2000), "unknow");
    EXPECT_STREQ(winHttpApiName(1), "API_RECEIVE_RESPONSE");
    EXPECT_STREQ(winHttpApiName(5), "API_SEND_REQUEST");
    EXPECT_STREQ(winHttpApiName(0), "unknow");
    EXPECT_STREQ(winHttpApiName(6), "unknow");
}

TEST(WinHttpNames, OnlyNetworkFailuresAreExpected)
{
    for (DWORD code : {12002u, 12017u, 12029u, 0x80070006u})
        EXPECT_FALSE(isUnexpectedHttpError(code)) << code;
    for (DWORD code : {0u, 12030u, 12152u, 12175u, 6u})
        EXPECT_TRUE(isUnexpectedHttpError(code)) << code;
}

TEST(WinHttpNames, CurlResultsMapToWinHttpNumbers)
{
    const struct {
        CURLcode curl;
        DWORD winHttp;
    } cases[] = {
        {CURLE_OK, 0},
        {CURLE_OPERATION_TIMEDOUT, 12002},
        {CURLE_COULDNT_CONNECT, 12029},
        {CURLE_COULDNT_RESOLVE_HOST, 12007},
        {CURLE_PARTIAL_FILE, 12030},
        {CURLE_RECV_ERROR, 12030},
        {CURLE_ABORTED_BY_CALLBACK, 12017},
        {CURLE_PEER_FAILED_VERIFICATION, 12175},
        {CURLE_SSL_CONNECT_ERROR, 12157},
        {CURLE_GOT_NOTHING, 12152},
        {CURLE_UNSUPPORTED_PROTOCOL, 12006},
    };
    for (const auto& c : cases)
        EXPECT_EQ(winHttpErrorFromCurl(c.curl), c.winHttp) << c.curl;
    // Whatever libcurl adds later still reads as a failure.
    EXPECT_NE(winHttpErrorFromCurl(9999), 0u);
}

} // namespace winhttpnames_test
