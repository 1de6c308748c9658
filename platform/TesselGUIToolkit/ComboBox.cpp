/*
 * Appends rows to a combo box; a non-empty second text becomes the tool tip of the last row,
 * count() - 1.
 */
#include "TesselGUIToolkit/ComboBox.h"

namespace TesselGUIToolkit {

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent) {}

CComboBox::~CComboBox() = default;

void CComboBox::AddItem(const QString& text, const QString& text2, const QVariant& data)
{
    addItem(text, data);
    if (!text2.isEmpty())
        setItemData(count() - 1, text2, Qt::ToolTipRole);
}

} // namespace TesselGUIToolkit
