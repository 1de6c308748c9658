#pragma once

#include "TesselGUIToolkit/ToolTip.h"

#include <QWidget>

namespace Doorward {

// A form check's message: at the failing field's top-left corner, optionally with the
// keyboard focus given to the field.
inline void ShowFieldTip(QWidget* field, const QString& text, bool focus = true)
{
    if (focus)
        field->setFocus();
    TesselGUIToolkit::CToolTip::ShowText(field->mapToGlobal(QPoint(0, 0)), text, field);
}

// A label of the card forms: its translated text with ":" appended.
inline QString FormLabel(const QString& text)
{
    return text + QStringLiteral(":");
}

} // namespace Doorward
