#include "ui/AdvancedConfig/CardGroupModel.h"

#include "ui/AdvancedConfig/HeaderColumns.h"

namespace Doorward {

CCardGroupModel::CCardGroupModel(QObject* parent) : TesselGUIToolkit::CTreeViewModel(parent)
{
    SetHeaderColumns(*this, {{tr("Card Group Name"), 130, false},
                             {tr("Valid Period"), 300, false},
                             {tr("Card Group Members"), 180, false},
                             {tr("Detail"), 50, false}});
}

CCardGroupModel::~CCardGroupModel() = default;

} // namespace Doorward
