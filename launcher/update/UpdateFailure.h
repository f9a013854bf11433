// Why an update run failed, in a form the user and the server's operator can act on:
// the kind of failure, the file or host it concerns and a detail for the log. The run
// keeps its first failure; the log line, the uploaded error report and the window's
// text are all made from it.
#pragma once

#include <string>
#include <utility>

enum class UpdateFailureKind {
    None = 0,
    Network,            // no answer, or answers that kept being refused
    NotFound,           // the server has no such file
    MissingDescription, // the server has no description of the version asked for
    SizeMismatch,       // the server's size disagrees with the description's
    OversizedFile,      // the description announces a file above the 1 GiB limit
    BadAnswer,          // a range or length that disagrees with the request
    CheckValue,         // the written file's check value or size is not the description's
    DamagedPackage,     // a packed file that does not unpack
    DiskFull,           // a file could not be written: no space left
    WriteFailed,        // a file could not be written for another reason
    CertificateRefused, // the server's certificate was not accepted
    UntrustedHost,      // a server outside the trusted list
    PlainHttp,          // plain http to a host that is not this computer
    RedirectRefused,    // the server sent the request elsewhere
    UnsafeName,         // the description names a file outside the program folder
    ProxyLogin,         // the proxy refused the stored login, or none is stored
    ConnectionRefused,  // nothing listens at the server's host and port
    CutShort,           // answers that kept ending before the length they announced
    Stalled,            // a transfer whose progress stood still until the window ended it
    ProxyUnreachable,   // the proxy of the settings could not be reached
};

struct UpdateFailure {
    UpdateFailure() = default;
    UpdateFailure(UpdateFailureKind kind_, std::string subject_, std::string detail_ = std::string(),
                  std::string cause_ = std::string())
        : kind(kind_), subject(std::move(subject_)), detail(std::move(detail_)), cause(std::move(cause_))
    {
    }

    UpdateFailureKind kind = UpdateFailureKind::None;
    // The file or the host the failure concerns (what the window names).
    std::string subject;
    // Numbers and names for the log and the operator's report.
    std::string detail;
    // What exactly went wrong, in a few words the window shows with the kind's text
    // ("its body ran past the range it announced", "connection refused"); may be empty.
    std::string cause;

    bool failed() const { return kind != UpdateFailureKind::None; }
    // "<reason> (file or host: <subject>; <detail>)", in English, for the log.
    std::string logText() const;
    // The text the window shows, in the language chosen for the update run.
    std::string userText() const;
};

// The short English name of a kind ("size mismatch", "disk full", ...).
const char* updateFailureName(UpdateFailureKind kind);
// The proxy "cfgProxy" of "UserCfg.ini" in programDir names, "host:port"; empty when none.
std::string storedProxyAddress(const std::string& programDir);
// The kind of failure a file system error number stands for when a file is written.
UpdateFailureKind writeFailureKind(int errorNumber);
// The kind a transfer error of the HTTP layer stands for (certificate, network).
UpdateFailureKind transferErrorKind(unsigned long winHttpError);
