// The clipboard as the system's code calls it (the Scrap Manager): flavours
// by four-character type over Qt's clipboard, mapped to MIME types by one
// table; promised flavours are rendered by the promise keeper when someone
// asks, or all at once by CallInScrapPromises (before quitting, since the
// clipboard loses lazy data when its owner exits). The scrap's identity
// changes whenever anyone changes the clipboard.
#pragma once

#include <functional>
#include <string>

#include "ToolboxTypes.h"
#include "UFlavorTable.h"

struct OpaqueScrapRef;
using ScrapRef = OpaqueScrapRef*;
using ScrapFlavorType = OSType;
using ScrapFlavorFlags = UInt32;

enum : ScrapFlavorFlags { kScrapFlavorMaskNone = 0, kScrapFlavorMaskSenderOnly = 1, kScrapFlavorMaskTranslated = 2 };
constexpr SInt32 kScrapFlavorSizeUnknown = -1;
constexpr OSStatus noTypeErr = -102;
constexpr OSStatus internalScrapErr = -4988;
constexpr OSStatus scrapFlavorNotFoundErr = -102;

OSStatus LoadScrap();
OSStatus UnloadScrap();
OSStatus ClearCurrentScrap();
OSStatus GetCurrentScrap(ScrapRef* outScrap);  // the identity of the clipboard's present contents
// inSize kScrapFlavorSizeUnknown and no data: a promise the keeper renders on request.
OSStatus PutScrapFlavor(ScrapRef inScrap, ScrapFlavorType inType, ScrapFlavorFlags inFlags, SInt32 inSize,
                        const void* inData);
OSStatus GetScrapFlavorFlags(ScrapRef inScrap, ScrapFlavorType inType, ScrapFlavorFlags* outFlags);
OSStatus GetScrapFlavorSize(ScrapRef inScrap, ScrapFlavorType inType, SInt32* outSize);
// *ioSize in: room at inData; out: bytes copied.
OSStatus GetScrapFlavorData(ScrapRef inScrap, ScrapFlavorType inType, SInt32* ioSize, void* outData);

// Renders one promised flavour (PutScrapFlavor with the data) or answers an error (-4992 when it cannot).
using ScrapPromiseKeeper = std::function<OSStatus(ScrapRef inScrap, ScrapFlavorType inType)>;
OSStatus SetScrapPromiseKeeper(ScrapRef inScrap, ScrapPromiseKeeper inKeeper);
OSStatus CallInScrapPromises();
