#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>

class QLineEdit;
class QObject;
class QValidator;

namespace Doorward {

// What an organisation's name may hold wherever it is typed: none of \ / : * ? " < > |. A "/"
// would split the name into two organisations when a person file's path is read back.
QValidator* NewOrgnizationNameValidator(QObject* parent);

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
