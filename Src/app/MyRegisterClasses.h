// The view classes the application's view resources name, registered before
// the first window is read.
#pragma once

void MyRegisterClasses();
