/*
 * Holds the built-in table of advanced configuration pages, from which the tab widget learns what
 * tabs can exist and how to make them. No page is created here: each entry carries a maker that
 * runs when its page is first needed, and a rights entry that passes the operator's right to the
 * page's own method. The tab widget remembers the pages it has made by their index in this table,
 * so order and size must not change while such a widget lives. Fixed entries are taken by
 * position, optional ones by stored code and client language.
 */
#include "ui/AdvancedConfig/AdvanceFunctionPages.h"

#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"
#include "ui/AdvancedConfig/AntiBackWidget.h"
#include "ui/AdvancedConfig/BlackListWidget.h"
#include "ui/AdvancedConfig/CardPasswordAuthWidget.h"
#include "ui/AdvancedConfig/CrossDeviceAntiBackWidget.h"
#include "ui/AdvancedConfig/CustomWiegandWidget.h"
#include "ui/AdvancedConfig/FirstCardWidget.h"
#include "ui/AdvancedConfig/MultiAuthWidget.h"
#include "ui/AdvancedConfig/MultiDoorInterLock.h"
#include "ui/AdvancedConfig/PhoneWhiteListWidget.h"
#include "ui/AdvancedConfig/ReaderAuthWidget.h"
#include "ui/AdvancedConfig/RelayConfigWidget.h"

#include <QtGlobal>

namespace Doorward {

namespace {
// Entries with this code get their tab in the tab widget's constructor, without a close button,
// and are skipped when stored codes are turned into tabs.
constexpr int kFixed = AdvanceFunctionPage::kFixed;
// Marks the text for translation but leaves the literal as it is; the tab widget translates it
// later with tr(). The context must stay that class's full name, namespace included, since tr()
// looks there and would otherwise show the source text.
#define TAB_TEXT(text) QT_TRANSLATE_NOOP("Doorward::CAdvanceFunctionTabWidget", text)
} // namespace

// One line per page: code, language, right rank, object name, tab text, tool tip, icons, maker,
// rights entry. Fixed tabs show in the order they stand here; optional tabs in the order of the
// stored codes.
const std::vector<AdvanceFunctionPage>& DefaultAdvanceFunctionPages()
{
    // Code 10 stands here twice: Matches gives language 1 the White List entry and any other
    // language Custom Wiegand. Lower right ranks are served first, so rank 0 gets the right before
    // the rest, and the two entries of rank 3 keep their table order because the sort is stable.
    // The class in RightEntry must be the one the maker creates, or its dynamic_cast fails and the
    // right is dropped without a message.
    static const std::vector<AdvanceFunctionPage> pages = {
        {kFixed, 0, 1, "m_pAccessCardTypeWidget", TAB_TEXT("Access Control Type"), nullptr, "DoorConfigDis.png",
         "DoorConfigSel.png", [](QWidget* p) -> QWidget* { return new CModifyControllerDeviceDialog(p); },
         RightEntry(&CModifyControllerDeviceDialog::SetConfigRight)},
        {kFixed, 0, 9, "m_pReaderAuthWidget", TAB_TEXT("Card Reader Authentication"), nullptr, "ReaderAuthDis.png",
         "ReaderAuthSel.png", [](QWidget* p) -> QWidget* { return new CReaderAuthWidget(0, 0, p); },
         RightEntry(&CReaderAuthWidget::SetConfigRight)},
        {kFixed, 0, 6, "m_pMultiAuthWidget", TAB_TEXT("Multiple Authentication"), nullptr, "MultiAuthDis.png",
         "MultiAuthSel.png", [](QWidget* p) -> QWidget* { return new CMultiAuthWidget(p); },
         RightEntry(&CMultiAuthWidget::SetEnable)},
        {3, 0, 3, "m_pFirstCardWidget", TAB_TEXT("Open Door with First Card"), nullptr, "FirstCardDis.png",
         "FirstCardSel.png", [](QWidget* p) -> QWidget* { return new CFirstCardWidget(p); },
         RightEntry(&CFirstCardWidget::SetEnable)},
        {4, 0, 2, "m_pAntiBackWidget", TAB_TEXT("Anti-passing Back"), nullptr, "AntiBackDis.png", "AntiBackSel.png",
         [](QWidget* p) -> QWidget* { return new CAntiBackWidget(p); },
         RightEntry(&CAntiBackWidget::SetOperationRight)},
        {5, 0, 3, "m_pCrossDeviceAntiBackWidget", TAB_TEXT("Cross Device Anti-passing Back"), nullptr,
         "CrossAntiBackDis.png", "CrossAntiBackSel.png",
         [](QWidget* p) -> QWidget* { return new CCrossDeviceAntiBackWidget(p); },
         RightEntry(&CCrossDeviceAntiBackWidget::SetOperationRight)},
        {6, 0, 7, "m_pMultiDoorInterLockWidget", TAB_TEXT("Multi-door Interlocking"), nullptr,
         "MultiDoorInterLockDis.png", "MultiDoorInterLockSel.png",
         [](QWidget* p) -> QWidget* { return new CMultiDoorInterLock(p); },
         RightEntry(&CMultiDoorInterLock::SetEnable)},
        {7, 0, 4, "m_pCardPasswordAuthWidget", TAB_TEXT("Authentication Password"), TAB_TEXT("Password Authentication"),
         "PasswordAuthDis.png", "PasswordAuthSel.png",
         [](QWidget* p) -> QWidget* { return new CCardPasswordAuthWidget(p); },
         RightEntry(&CCardPasswordAuthWidget::SetOperationRight)},
        {8, 0, 11, "m_pRelayWidget", TAB_TEXT("Relay Config"), nullptr, "RelaisConfigurationDis.png",
         "RelaisConfigurationSel.png", [](QWidget* p) -> QWidget* { return new CRelayConfigWidget(p); },
         RightEntry(&CRelayConfigWidget::SetConfigRight)},
        {10, -1, 10, "m_pCustomWiegandWidget", TAB_TEXT("Custom Wiegand"), nullptr, "CustomWiegandDis.png",
         "CustomWiegandSel.png", [](QWidget* p) -> QWidget* { return new CCustomWiegandWidget(p); },
         RightEntry(&CCustomWiegandWidget::SetEnable)},
        {10, 1, 8, "m_pPhoneWhiteListWidget", TAB_TEXT("White List"), nullptr, "PhoneWhiteListDis.png",
         "PhoneWhiteListSel.png", [](QWidget* p) -> QWidget* { return new CPhoneWhiteListWidget(p); },
         RightEntry(&CPhoneWhiteListWidget::SetEnable)},
        {11, 0, 0, "m_pBlackListPersonnelWidget", TAB_TEXT("Black List Personnel"), nullptr, "BlackList.png",
         "BlackListSel.png", [](QWidget* p) -> QWidget* { return new CBlackListWidget(p); },
         RightEntry(&CBlackListWidget::SetOperationRight)},
    };
    return pages;
}

} // namespace Doorward
