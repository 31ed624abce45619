// Text output to an open file (a file descriptor stands for the reference
// number): strings, numbers, tabs and carriage returns. Each answers the
// result code of the write (noErr, ioErr).
#pragma once

#include "ToolboxTypes.h"

void LoadSeg_Utilities();

OSErr WriteOutCString(int ref, const char* text);
OSErr WriteOutString(int ref, ConstStringPtr text);
OSErr WriteOutNumber(int ref, SInt32 value);  // "%d"
OSErr WriteOutChar(int ref, char c);
OSErr WriteOutNewline(int ref);  // 13
OSErr WriteOutTab(int ref);      // 9
// The text, then a carriage return (N) or a tab (T) when the text was written.
OSErr WriteOutCStringN(int ref, const char* text);
OSErr WriteOutStringN(int ref, ConstStringPtr text);
OSErr WriteOutCStringT(int ref, const char* text);
OSErr WriteOutStringT(int ref, ConstStringPtr text);
OSErr Fput(int ref, SInt32 count, const void* bytes);
OSErr Fputc(int ref, char c);
OSErr Fputs(int ref, ConstStringPtr text);
OSErr Fputi(int ref, SInt16 value);  // right-aligned in 6 characters
OSErr Fputf(int ref, double value);  // "%9.2f"
