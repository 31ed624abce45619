// The board dialogs from the program's own view resources, with the stand-in
// user of the dialog tests.
#pragma once

#include "AppTestSupport.h"
#include "DialogUserTestSupport.h"
#include "LApplication.h"
#include "LMoreControls.h"
#include "MyRegisterClasses.h"

namespace BoardDialogTest {

inline QApplication& DialogQt() { return AppTest::Qt(); }

using namespace DialogUser;

// Registers the program's classes, the dialog class T recording the dialog it makes.
template <class T>
void RegisterRecording() {
    MyRegisterClasses();
    RecordDialogs<T>();
    UViewResources::SetFolder("");
}

}  // namespace BoardDialogTest
