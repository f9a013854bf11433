// Text helpers over 8-bit strings shared by the proxy setting and the crash-report import.
#pragma once

#include <list>
#include <string>

// Finds the first label in text and the first endPattern after it, and copies what lies
// between into out (NUL-terminated). *size holds out's capacity on entry and the bytes
// needed (length + 1) on return. Returns 1 when copied, or when out is null (a size
// query); 0 when label or endPattern is not found or the capacity is too small.
int getTextBetween(const char* text, const char* label, const char* endPattern, char* out, int* size);

// Cuts text at every separator into out (its old content replaced); empty pieces are
// kept only when keepEmpty is set. Returns the number of pieces.
int splitString(std::list<std::string>& out, const std::string& text, char separator, bool keepEmpty);
