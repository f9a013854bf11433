// Base64 coder and small text helpers shared by every module.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

// Standard Base64 (RFC 4648, "=" padding, no line breaks). Decoding keeps padding
// as zero bytes: every group of four characters gives three bytes.
int base64EncodedLength(int bytes);
int base64DecodedLength(int chars);
void base64EncodeBlock(const unsigned char in[3], char out[4]);
bool base64DecodeBlock(const char in[4], unsigned char out[3]);
int base64EncodeBuffer(const char* data, int length, char* buffer, int bufferSize);
int base64DecodeBuffer(const char* data, int length, char* buffer, int bufferSize);
bool encodeBase64(const std::string& in, std::string& out);
bool decodeBase64(const std::string& in, std::string& out);

int strToInt(const QString& text, int def);
bool strToBool(const QString& text, bool def);
bool stdStrToBool(const std::string& text, bool def);
QString secondsToTimeText(int secs);
QString utcToLocalTimeText(const QString& utc);
QString newUuidString();
QString makeRequestId();
int copyString(char* dst, const char* src, int size);

// What a log line shows in place of a secret: never the value, only its length.
QByteArray redactSecret(const QByteArray& value);

// Text from other members or from servers (nicknames, notices, messages) made safe for
// a label or document that interprets rich text: every markup character, the single
// quote included, becomes an entity, so the text shows literally and carries no link.
QString escapeRichText(const QString& text);
