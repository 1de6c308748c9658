#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QLineEdit;

namespace Doorward {

// The organisations of a housing estate in one step: the estate, its communities, their
// buildings and their units.
class CAddBatchOrgnization : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CAddBatchOrgnization(QWidget* parent);

    QString GetEstateName() const { return m_strEstateName; }
    int GetCommunities() const { return m_nCommunities; }
    int GetBuildings() const { return m_nBuildings; }
    int GetUnits() const { return m_nUnits; }
    QLineEdit* EstateEdit() const { return m_pEditEstateName; }
    QLineEdit* CommunityEdit() const { return m_pEditCommunity; }
    QLineEdit* BuildingEdit() const { return m_pEditBuidings; }
    QLineEdit* UnitEdit() const { return m_pEditUnits; }

public slots:
    void OnClickedAdd();

private:
    QString m_strEstateName;
    int m_nCommunities = 0;
    int m_nBuildings = 0;
    int m_nUnits = 0;
    QLineEdit* m_pEditEstateName = nullptr;
    QLineEdit* m_pEditCommunity = nullptr;
    QLineEdit* m_pEditBuidings = nullptr;
    QLineEdit* m_pEditUnits = nullptr;
};

} // namespace Doorward
