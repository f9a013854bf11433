// The text that carries a meeting's start parameters between the programs: the file
// "meetinfo", the launcher's command, the web server's answer and a restart's argument.
// A prefix ("ztmt" in any case, then anything up to the first ':'), then standard Base64
// of lines "-KEY=value", each ended by a line feed. The launcher and the meeting run
// both read and write it here, so that a text one accepts the other accepts too.
#pragma once

#include <QByteArray>
#include <functional>

// What a text written without a prefix of its own starts with.
inline constexpr char kDefaultMeetParamPrefix[] = "ztmt:";

// Splits a blob into its prefix (the tag and the first ':', in the case written) and the
// decoded parameter text (up to its first zero byte). A body whose length is not a
// multiple of four decodes to nothing; a group with a character outside the alphabet
// ends the decoding, the groups before it kept. False for a wrong tag, a colon before
// index 4 or none, and a text that is empty or does not begin with "-" (text then stays
// empty); the prefix is handed back whenever the tag and the colon were found.
bool decodeMeetParamText(const QByteArray& blob, QByteArray& prefix, QByteArray& text);
// The prefix, unchanged, followed by the Base64 of text up to its first zero byte: the
// prefix alone for an empty text.
QByteArray encodeMeetParamText(const QByteArray& prefix, const QByteArray& text);

// Reads the lines of a parameter text in order and hands each key and value to take.
// Lines end at a line feed (a carriage return stays part of its line); an empty line is
// skipped. The key is the text before the first "=", the value the text between it and
// the next "=" or the line's end, empty values included. Stops with false at a line
// without "=", the lines before it handed over.
bool readMeetParamLines(const QByteArray& text,
                        const std::function<void(const QByteArray& key, const QByteArray& value)>& take);
