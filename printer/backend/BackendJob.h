// The print service's backend for the virtual printer ("ztprinter:/"). The service
// runs it as ztprinter <job id> <user> <title> <copies> <options> [file] (without
// arguments it lists its device). It turns a job whose title carries a conversion
// job name into page pictures in the job owner's print folder and then runs the
// program that the owner's "printer.cfg" names with "-prtfin".
//
// Started as root (mode 0700), it opens the job's data and then takes on the job
// owner's ids for good, before it parses, writes or starts anything: the print
// folder is private, and "printer.cfg" is the owner's file. Jobs of root or of
// users unknown here are refused (the service believes the name a local client
// gives). Started as anyone else, it stays who it is and serves only that user's
// jobs.
#pragma once

#include <string>

namespace printer {

// Exit codes the print service understands.
enum BackendResult { kBackendOk = 0, kBackendFailed = 1 };

int runBackend(int argc, char** argv);

// Takes on the user's ids, groups and home for good. False with the cause when the
// user is unknown, is root, or the change did not hold.
bool becomeJobOwner(const std::string& user, std::string* why);

} // namespace printer
