#include "ui/AdvancedConfig/ACCSeletedVaildGroupModel.h"

#include "ui/AdvancedConfig/HeaderColumns.h"

namespace Doorward {

CACCSeletedVaildGroupModel::CACCSeletedVaildGroupModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeaderColumns(*this, {{tr("Card Group Name"), 50, false}, {tr("Count"), 120, false}});
}

CACCSeletedVaildGroupModel::~CACCSeletedVaildGroupModel() = default;

} // namespace Doorward
