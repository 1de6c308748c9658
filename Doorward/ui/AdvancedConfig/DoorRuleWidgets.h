#pragma once

#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/ToolPushButton.h"

#include <QCoreApplication>
#include <QIcon>

#include <string>
#include <vector>

namespace Doorward {

// A tool button of the door rule pages: icon with its text beside it, at least 80 x 23; the
// text is translated in the form's context.
inline TesselGUIToolkit::CToolPushButton* MakeDoorRuleButton(QWidget* parent, const char* context, const char* name,
                                                             const char* icon, const char* text)
{
    auto* button = new TesselGUIToolkit::CToolPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(QCoreApplication::translate(context, text));
    button->setMinimumSize(80, 23);
    return button;
}

// The items of a list written with "," after every item; the empty item after the last comma
// is no item.
inline std::vector<std::string> SplitCommaList(const std::string& text)
{
    std::vector<std::string> parts;
    Keel::StringUtil::SplitString(parts, text, ',');
    if (!parts.empty() && parts.back().empty())
        parts.pop_back();
    return parts;
}

} // namespace Doorward
