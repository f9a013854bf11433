/*
 * Translates errno values and getaddrinfo() results into Winsock numbers through two independent
 * switches without state. Zero stays zero in both, so callers can pass a success through.
 */
#include "meeting/core/base/WinsockError.h"

#include <cerrno>
#include <netdb.h>

int winsockErrorOfErrno(int error)
{
    switch (error) {
    case 0:
        return 0;
    case EINTR:
        return 10004;
    case EBADF:
        return 10009;
    case EACCES:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
        return 10024;
    case EAGAIN:
    case EINPROGRESS:
        // A pending connect and an empty non-blocking read share one number here, so the result
        // does not tell them apart.
        return kWsaEWouldBlock;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
        return 10038;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return kWsaENetReset;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    case EISCONN:
        return 10056;
    case ETIMEDOUT:
        return kWsaETimedOut;
    case ECONNREFUSED:
        return kWsaEConnRefused;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    default:
        // The offset keeps the errno readable: on Linux EPIPE is 32 and comes back as 10032.
        return 10000 + error;
    }
}

int winsockErrorOfResolver(int gaiError)
{
    switch (gaiError) {
    case 0:
        return 0;
    case EAI_NONAME:
        return kWsaHostNotFound;
    case EAI_AGAIN:
        return kWsaTryAgain;
#ifdef EAI_NODATA
    // These two codes are extensions that some systems lack, so each label is compiled only where
    // its macro exists.
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
        return kWsaNoData;
    default:
        // Resolver failures without a label above, EAI_FAIL and EAI_SYSTEM among them, end here.
        return kWsaNoRecovery;
    }
}
