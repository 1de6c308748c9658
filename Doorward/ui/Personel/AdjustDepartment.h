#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QModelIndex>

#include <string>

class QAbstractItemModel;

namespace TesselGUIToolkit {
class CMultilevelComboBox;
}

namespace Doorward {

// Chooses the organisation that selected persons move to.
class CAdjustDepartment : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CAdjustDepartment(QWidget* parent);

    void SetModel(QAbstractItemModel* model);
    void SetCurrentIndex(const QModelIndex& index);
    std::string GetOrgID() const { return m_strOrgID; }
    TesselGUIToolkit::CMultilevelComboBox* Combo() const { return m_pComboxDepartment; }

public slots:
    void OnClickOk();

private:
    TesselGUIToolkit::CMultilevelComboBox* m_pComboxDepartment = nullptr;
    std::string m_strOrgID;
};

} // namespace Doorward
