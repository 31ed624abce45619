/*
 * Hands 16-bit colour components to Qt's dialog and back unscaled, so no precision is lost in
 * conversion.
 */
#include "ColorPicker.h"

#include <QColorDialog>

bool GetColor(const RGBColor& inColor, RGBColor& outColor) {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgba64(inColor.red, inColor.green, inColor.blue));
    if (!chosen.isValid()) return false;
    const QRgba64 c = chosen.rgba64();
    outColor = RGBColor{c.red(), c.green(), c.blue()};
    return true;
}
