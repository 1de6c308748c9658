/*
 * Tests text against an inclusive range; outer spaces are ignored, and empty, non-decimal or
 * overflowing text fails through ok.
 */
#include "TesselGUIToolkit/IntValidator.h"

namespace TesselGUIToolkit {

CIntValidator::CIntValidator(int bottom, int top, QObject* parent) : QIntValidator(bottom, top, parent) {}

CIntValidator::~CIntValidator() = default;

bool CIntValidator::IsInRange(const QString& text) const
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok && value >= bottom() && value <= top();
}

} // namespace TesselGUIToolkit
