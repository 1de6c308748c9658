/*
 * Keeps the latest tip text in one string shared by the static methods and reports each shown tip
 * to the test recorder; Qt's own tip appears only outside test mode.
 */
#include "TesselGUIToolkit/ToolTip.h"

#include "TesselGUIToolkit/Testing.h"

#include <QToolTip>

namespace TesselGUIToolkit {

namespace {
QString g_current;
}

void CToolTip::ShowText(const QPoint& globalPos, const QString& text, QWidget* widget)
{
    g_current = text;
    Testing::detail::RecordToolTip(text, globalPos, widget);
    if (!Testing::IsTestMode())
        QToolTip::showText(globalPos, text, widget);
}

void CToolTip::HideText()
{
    g_current.clear();
    if (!Testing::IsTestMode())
        QToolTip::hideText();
}

QString CToolTip::CurrentText()
{
    return g_current;
}

} // namespace TesselGUIToolkit
