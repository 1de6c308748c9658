/*
 * Keeps one fixed table of door rule pages, each with a factory and a way to hand on the
 * operator's right, and finds a page in it by name.
 */
#include "ui/AdvancedConfig/DoorRulePages.h"

#include "ui/AdvancedConfig/PhoneWhiteListWidget.h"
#include "ui/AdvancedConfig/ReaderAuthWidget.h"

namespace Doorward {

const std::vector<AdvancedPageMaker>& DoorRulePageMakers()
{
    // The table is built at the first call and never changed, so pointers into it from
    // FindDoorRulePageMaker stay valid.
    static const std::vector<AdvancedPageMaker> makers = {
        {QStringLiteral("PhoneWhiteList"),
         [](QWidget* parent) -> QWidget* { return new CPhoneWhiteListWidget(parent); },
         [](QWidget* page, bool bRight) { static_cast<CPhoneWhiteListWidget*>(page)->SetEnable(bRight); }},
        {QStringLiteral("ReaderAuth"),
         [](QWidget* parent) -> QWidget* { return new CReaderAuthWidget(0, 0, parent); },
         [](QWidget* page, bool bRight) { static_cast<CReaderAuthWidget*>(page)->SetConfigRight(bRight); }},
    };
    return makers;
}

const AdvancedPageMaker* FindDoorRulePageMaker(const QString& name)
{
    for (const AdvancedPageMaker& maker : DoorRulePageMakers()) {
        if (maker.strName == name)
            return &maker;
    }
    return nullptr;
}

} // namespace Doorward
