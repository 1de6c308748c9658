// The plugin library is the module's code linked whole; its entry points come with CDoorward.

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include <QWidget>

#include <cstring>

// A page of the module shown alone by a host that has no tab for it: the page of that title,
// or null. The page takes the operator's configuration right as its tab would.
extern "C" Q_DECL_EXPORT QWidget* DoorwardMakeLonePage(const char* name, QWidget* parent)
{
    if (name == nullptr || std::strcmp(name, "Access Control Type") != 0)
        return nullptr;
    auto* page = static_cast<Doorward::CModifyControllerDeviceDialog*>(Doorward::MakeModifyControllerDeviceDialog(parent));
    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    page->SetConfigRight(controller && controller->CheckAcsOperRight(412, 2, page, 0));
    return page;
}
