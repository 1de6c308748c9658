#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>
#include <vector>

class QStandardItemModel;

namespace TesselGUIToolkit {
class CSearchLineEdit;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

// The "Household Select" dialog: the households (persons bound to an intercom device, or to a
// room behind one) with a check box each; OK returns the ticked ones in row order. A search
// text narrows the rows shown (not the ones chosen); the header's box ticks the rows shown.
class CUserSelectWnd : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    // The person's GUID on every row.
    static constexpr int kPersonIdRole = Qt::UserRole + 1;

    CUserSelectWnd(QWidget* parent, bool bShowAll);
    ~CUserSelectWnd() override;

    // The households to list when not listing all of them.
    void SetShowUser(const std::vector<std::string>& users);
    // Fills the list once, before exec().
    void LoadHousehold();
    // The ticked households, after exec() returned Accepted.
    std::vector<std::string> GetSelectedUser() const;

    QStandardItemModel* GetModel() const { return m_pModel; }
    TesselGUIToolkit::CTreeView* GetTreeView() const { return m_ptvHousehold; }
    TesselGUIToolkit::CSearchLineEdit* GetSearchEdit() const { return m_pSearchEdit; }

protected slots:
    void OnSlotOk();
    void OnSlotFilterChanged(const QString& text);
    void OnSlotHeadClicked(Qt::CheckState state);

private:
    void InitModel();

    TesselGUIToolkit::CSearchLineEdit* m_pSearchEdit = nullptr;
    TesselGUIToolkit::CTreeView* m_ptvHousehold = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    std::vector<std::string> m_vecSelectedUser;
    std::vector<std::string> m_vecShowUser;
    bool m_bShowAll = true;
};

} // namespace Doorward
