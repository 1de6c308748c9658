#include "logical/AdvancedConfig/GantryConfigDocument.h"

#include "Gantry/Gantry.h"

#include <tinyxml.h>

#include <cstring>

namespace Doorward {

TiXmlElement* AddTinyXmlChild(TiXmlElement* parent, const char* name)
{
    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
}

TiXmlElement* InitConfigCmdTinyXmlDoc(TiXmlDocument& doc, const char* configCmd)
{
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* table = static_cast<TiXmlElement*>(doc.LinkEndChild(new TiXmlElement("table")));
    TiXmlElement* head = AddTinyXmlChild(table, "head");
    head->SetAttribute("version", "1.0");
    head->SetAttribute("charset", "utf-8");
    AddTinyXmlChild(table, "params")->SetAttribute("configCmd", configCmd);
    return AddTinyXmlChild(table, "data");
}

std::string PrintTinyXmlDoc(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    return printer.Str();
}

bool SendGantryConfig(const std::string& deviceGuid, const std::string& text)
{
    if (deviceGuid.size() >= sizeof(Gantry::struGantryDevTarget::szDevId))
        return false;
    Gantry::struGantryDevTarget target;
    std::memset(&target, 0, sizeof(target));
    std::memcpy(target.szDevId, deviceGuid.data(), deviceGuid.size());
    return Gantry::Gantry_SetDevConfig(target, text.c_str()) == 0;
}

} // namespace Doorward
