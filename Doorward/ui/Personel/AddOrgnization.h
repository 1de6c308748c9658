#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>

class QLineEdit;

namespace Doorward {

// Names a new organisation or renames one; a name must be unique among its siblings.
class CAddOrgnization : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CAddOrgnization(const std::string& strParentID, bool bModify, QWidget* parent);

    void SetName(const QString& name);
    QString GetName() const { return m_strName; }
    QLineEdit* NameEdit() const { return m_pEditOrgName; }

public slots:
    void OnClickedAdd();

private:
    QString m_strName;
    std::string m_strParentID;
    bool m_bModify = false;
    QLineEdit* m_pEditOrgName = nullptr;
};

} // namespace Doorward
