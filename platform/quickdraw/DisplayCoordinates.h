// Global coordinates at the Qt boundary: the system's global (0, 0) is the main
// display's top-left corner, Qt's is the virtual desktop's. Every point, bound
// and posted event crossing the boundary goes through these.
#pragma once

#include <QPoint>

namespace DisplayCoordinates {
QPoint PrimaryOrigin();
QPoint FromQt(QPoint qtGlobal);
QPoint ToQt(QPoint global);
}  // namespace DisplayCoordinates
