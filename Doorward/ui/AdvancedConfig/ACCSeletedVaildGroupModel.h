#pragma once

#include "TesselGUIToolkit/TreeViewModel.h"

namespace Doorward {

// The card groups chosen for an authentication group, in the order they present their cards,
// with each one's swipe count.
class CACCSeletedVaildGroupModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    explicit CACCSeletedVaildGroupModel(QObject* parent = nullptr);
    ~CACCSeletedVaildGroupModel() override;
};

} // namespace Doorward
