// Conversions between file references, colon-separated full paths
// ("home:ann:Board 1", a folder ending in ":") and "file://" URLs, and the
// taking apart of URL strings. Every string or file reference answered is a
// new block of the C allocator, the caller's to free; nullptr means "does not
// apply" (or no memory). Texts are bytes, not converted between character
// sets. Strings longer than 32767 characters are refused (nullptr or false).
#pragma once

#include "Files.h"
#include "ToolboxTypes.h"

bool URLUtils_IsAbsoluteURL(const char* url);
bool URLUtils_IsRelativeURL(const char* url);
// The scheme lowered to a-z; nullptr when the URL is not absolute.
char* URLUtils_GetScheme(const char* url);
// Points into url at its first "://"; nullptr when there is none.
const char* URLUtils_GetAuthBegin(const char* url);
char* URLUtils_GetAuthority(const char* url);
char* URLUtils_GetPath(const char* url);
char* URLUtils_GetQuery(const char* url);
char* URLUtils_GetURLBasename(const char* url);

bool URLUtils_IsEncodableChar(char c);
char* URLUtils_EncodeString(const char* text);
// Each "%" followed by two hexadecimal digits becomes that byte; any other
// "%" stays as it is.
char* URLUtils_DecodeString(const char* text);
// A length byte and at most 255 characters.
unsigned char* URLUtils_ConvertCToPascalString(const char* text);

char* URLUtils_FSSpecToFullNativePath(const FSSpec* spec);
char* URLUtils_FullNativePathToURL(const char* nativePath);
char* URLUtils_FSSpecToURL(const FSSpec* spec);
// nullptr unless url begins with "file://".
char* URLUtils_URLToFullNativePath(const char* url);
// nullptr when the path's folder does not exist.
FSSpec* URLUtils_FullNativePathToFSSpec(const char* nativePath);
FSSpec* URLUtils_URLToFSSpec(const char* url);

// Opens the URL in the desktop's browser: 0, or -1 when it could not.
SInt16 URLUtils_HaveBrowserOpenURL(const char* url);
