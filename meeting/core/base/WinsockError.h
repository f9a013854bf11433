// Network error numbers as the client reports them (the numbers its servers, logs
// and dialogs have always used), and the mapping from this system's errno values.
#pragma once

constexpr int kWsaENetReset = 10052;
constexpr int kWsaEWouldBlock = 10035;
constexpr int kWsaETimedOut = 10060;
constexpr int kWsaEConnRefused = 10061;
constexpr int kWsaHostNotFound = 11001;
constexpr int kWsaTryAgain = 11002;
constexpr int kWsaNoRecovery = 11003;
constexpr int kWsaNoData = 11004;

// errno of a socket call as its Winsock number; unknown values come back as 10000 + errno.
int winsockErrorOfErrno(int error);
// getaddrinfo() failure as its Winsock number.
int winsockErrorOfResolver(int gaiError);
