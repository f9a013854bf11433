// The local address, hardware address and mask the client reports about itself.
#pragma once

bool setLocalIPAddr(const char* ip);
// buf: 16 bytes. The address stored by setLocalIPAddr, else the first address of an
// adapter that is up (loopback excluded).
bool getLocalIPAddr(char* buf);
// buf: at least 18 bytes, "AA-BB-CC-DD-EE-FF" of the adapter holding ip.
bool getMacAddr(const char* ip, char* buf);
// buf: 16 bytes.
bool getNetMaskOfIp(const char* ip, char* buf);
