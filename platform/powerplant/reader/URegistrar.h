// The class registrar: view resources name their classes by four-character
// ids, and each registered class builds itself from the object stream.
#pragma once

#include <functional>
#include <type_traits>

#include "LAttachment.h"
#include "LCommander.h"
#include "LControlImp.h"
#include "LPane.h"

class LStream;

// What one object of a view resource turned out to be.
struct SReanimated {
    LPane* pane = nullptr;
    LAttachment* attachment = nullptr;
    LCommander* commander = nullptr;
    LControlImp* imp = nullptr;  // a control's implementation, owned by whoever asked for it
    bool IsEmpty() const { return pane == nullptr && attachment == nullptr && commander == nullptr && imp == nullptr; }
};

constexpr ExceptionCode err_UnknownClassID = ExceptionCode(FourCC("cls?"));

class URegistrar {
public:
    using ClassCreatorFunc = std::function<SReanimated(LStream*)>;
    static void RegisterClass(ClassIDT inClassID, ClassCreatorFunc inCreator);
    static bool IsRegistered(ClassIDT inClassID);
    // Throws LException(err_UnknownClassID) for an id nobody registered.
    static SReanimated CreateObject(ClassIDT inClassID, LStream* inStream);
    // The framework's own classes ('wind', 'dlog', 'pane', 'view', the controls of UControlRegistry, 'capt',
    // 'scrl', 'fbox', 'brda', 'cea ', 'prnt').
    static void RegisterFrameworkClasses();
};

template <class T>
struct TRegistrar {
    static void Register(ClassIDT inClassID = T::class_ID) {
        URegistrar::RegisterClass(inClassID, [](LStream* inStream) {
            T* object = new T(inStream);
            SReanimated made;
            if constexpr (std::is_base_of_v<LPane, T>) made.pane = object;
            if constexpr (std::is_base_of_v<LAttachment, T>) made.attachment = object;
            if constexpr (std::is_base_of_v<LCommander, T>) made.commander = object;
            if constexpr (std::is_base_of_v<LControlImp, T>) made.imp = object;
            return made;
        });
    }
};
