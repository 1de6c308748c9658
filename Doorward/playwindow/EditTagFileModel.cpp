/*
 * Gives the shared tag model a fixed set of columns and passes deleting and renaming on to the
 * label controller.
 */
#include "playwindow/EditTagFileModel.h"

#include "playwindow/SearchLabelFileController.h"

namespace TesselPlayWindow {

CEditTagFileModel::CEditTagFileModel(CSearchLabelFileController* pLabelController, QObject* pParent)
    : CBaseTagFileModel({2, 4, 5, 10, 11, 12}, pLabelController, nullptr, pParent)
{
}

CEditTagFileModel::~CEditTagFileModel() = default;

bool CEditTagFileModel::DeleteRow(int iRow)
{
    // The row serves directly as the label's index; without a controller the answer is false.
    return LabelController() && LabelController()->DeleteLabel(static_cast<uint>(iRow));
}

bool CEditTagFileModel::ModifyName(int iRow, const std::string& strName)
{
    return LabelController() && LabelController()->ModifyLabel(static_cast<uint>(iRow), strName);
}

} // namespace TesselPlayWindow
