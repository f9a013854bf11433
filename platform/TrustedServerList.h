// The servers this installation trusts beyond the edition's own hosts: "TrustedServers"
// of [CFG] in the program directory's "UserCfg.ini", ';'-separated entries
// "[scheme://]host[:port][/path]". An entry without a port trusts every port of its
// host; one written "http://..." also lets plain http go to it. The launcher's update
// run reads the list; the manager run adds the server the user chose.
#pragma once

#include <string>

// "localhost", "localhost." or an address of 127.0.0.0/8 or ::1 (bracketed or not).
bool isLoopbackHost(const std::string& host);

// Adds entry to the list in userCfgFile unless an entry of the same text (without
// regard to case) is there already. False when the file cannot be written.
bool addTrustedServer(const std::string& userCfgFile, const std::string& entry);
