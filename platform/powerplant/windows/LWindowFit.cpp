#include "LWindowFit.h"

#include <algorithm>

namespace {

// The start of a span of inLength that ends inside [inFrom, inTo] where it can, and starts inside it always.
int StartWithin(int inStart, int inLength, int inFrom, int inTo) {
    return std::max(inFrom, std::min(inStart, inTo - inLength));
}

}  // namespace

QRect LWindowFit::FitInside(const QRect& inWhole, const QMargins& inFrame, const QRect& inArea, const QSize& inMinimum,
                            bool inResizable, bool inMovable) {
    if (inArea.contains(inWhole.marginsAdded(inFrame))) return inWhole;
    QSize size = inWhole.size();
    if (inResizable) size = size.boundedTo(inArea.marginsRemoved(inFrame).size()).expandedTo(inMinimum);
    QRect fitted(inWhole.topLeft(), size);
    if (!inMovable) return fitted;
    const QRect framed = fitted.marginsAdded(inFrame);
    const int left = StartWithin(framed.left(), framed.width(), inArea.left(), inArea.left() + inArea.width());
    const int top = StartWithin(framed.top(), framed.height(), inArea.top(), inArea.top() + inArea.height());
    fitted.moveTopLeft(QPoint(left + inFrame.left(), top + inFrame.top()));
    return fitted;
}
