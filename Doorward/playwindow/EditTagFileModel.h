#pragma once

#include "playwindow/BaseTagFileModel.h"

namespace TesselPlayWindow {

// The tag editor's model: index, name, time, edit, delete, locating.
class CEditTagFileModel : public CBaseTagFileModel {
    Q_OBJECT

public:
    CEditTagFileModel(CSearchLabelFileController* pLabelController, QObject* pParent = nullptr);
    ~CEditTagFileModel() override;

    bool DeleteRow(int iRow);
    bool ModifyName(int iRow, const std::string& strName);
};

} // namespace TesselPlayWindow
